#include "fit/circular_starts.h"

#include "orbit/checked.h"
#include "orbit/errors.h"
#include "orbit/vectors.h"

#include <cmath>

namespace {

// Radii searched for circular starts, Earth radii: from 60 km above the surface to twice the
// geostationary radius, in equal ratios.
const double LOWEST_RADIUS = 1.01;
const double HIGHEST_RADIUS = 13.2;
const int RADIUS_STEPS = 120;
const int BISECTIONS = 50;

// Unit line of sight of a point's measured angles, equatorial.
Vec3 LineOfSightOf(const PassPoint& point) {
    const double c1 = std::cos(point.angle1), s1 = std::sin(point.angle1);
    const double c2 = std::cos(point.angle2), s2 = std::sin(point.angle2);
    if (point.kind == AngleKind::RightAscensionDeclination)
        return {{c2 * c1, c2 * s1, s2}};
    // Azimuth from north through east in the horizon frame south, east, zenith.
    return MatVecMul(point.sez, {{-c1 * c2, s1 * c2, s2}});
}

// Where the line of sight from the site meets the sphere of `radius`, Earth radii: the far
// root, the satellite being above the site. Raises 5 when it does not meet it.
Vec3 OnSphere(const PassPoint& point, const Vec3& los, double radius) {
    const Vec3 site = VecScale(point.siteVector, -1.0);
    const double b = VecDot(site, los);
    const double range = -b + CheckedSqrt(b * b - VecDot(site, site) + radius * radius);
    return {{At(site, 1) + range * At(los, 1), At(site, 2) + range * At(los, 2),
             At(site, 3) + range * At(los, 3)}};
}

// Angle swept between the two sightings at `radius` less what a circular orbit of that radius
// sweeps in the time between them, radians. Raises 5 when a sight line misses the sphere.
double SweepMismatch(const PassPoint& first, const Vec3& los1, const PassPoint& last,
                     const Vec3& los3, double radius) {
    const Vec3 p1 = OnSphere(first, los1, radius), p3 = OnSphere(last, los3, radius);
    const double swept = std::atan2(VecNorm(VecCross(p1, p3)), VecDot(p1, p3));
    return swept - KE / std::pow(radius, 1.5) * (last.minutes - first.minutes);
}

// The circular orbit of `radius` through the two sightings, at minutes = 0.
ElementSet CircleThrough(const PassPoint& first, const Vec3& los1, const PassPoint& last,
                         const Vec3& los3, double radius) {
    const Vec3 p1 = OnSphere(first, los1, radius), p3 = OnSphere(last, los3, radius);
    const Vec3 w = VecScale(VecCross(p1, p3), CheckedDivide(1.0, VecNorm(VecCross(p1, p3))));
    ElementSet e;
    e.meanMotion = KE / std::pow(radius, 1.5);
    e.inclination = AngleOf(At(w, 3), std::hypot(At(w, 1), At(w, 2)));
    e.raan = AngleOf(-At(w, 2), At(w, 1));
    const Vec3 node{{std::cos(e.raan), std::sin(e.raan), 0.0}};
    const double u1 = AngleOf(VecDot(p1, node), VecDot(p1, VecCross(w, node)));
    e.meanAnomaly = WrapAngle(u1 - e.meanMotion * first.minutes, TWO_PI);
    return e;
}

} // namespace

int CircularStarts(std::span<const PassPoint> points, std::span<ElementSet> starts) {
    const PassPoint* first = nullptr;
    const PassPoint* last = nullptr;
    for (const PassPoint& p : points) {
        if (!p.used)
            continue;
        if (first == nullptr || p.minutes < first->minutes)
            first = &p;
        if (last == nullptr || p.minutes > last->minutes)
            last = &p;
    }
    if (first == nullptr || !(last->minutes > first->minutes))
        return 0;
    const Vec3 los1 = LineOfSightOf(*first), los3 = LineOfSightOf(*last);
    int found = 0;
    const double ratio = std::pow(HIGHEST_RADIUS / LOWEST_RADIUS, 1.0 / RADIUS_STEPS);
    double low = LOWEST_RADIUS;
    bool lowValid = false;
    double lowMismatch = 0;
    for (int k = 0; k <= RADIUS_STEPS && found < static_cast<int>(starts.size()); ++k) {
        const double high = LOWEST_RADIUS * std::pow(ratio, k);
        try {
            const double mismatch = SweepMismatch(*first, los1, *last, los3, high);
            if (lowValid && (mismatch > 0.0) != (lowMismatch > 0.0)) {
                // Bisection between the radii whose mismatches differ in sign.
                double a = low, b = high, fa = lowMismatch;
                for (int i = 0; i < BISECTIONS; ++i) {
                    const double mid = 0.5 * (a + b);
                    const double fm = SweepMismatch(*first, los1, *last, los3, mid);
                    if ((fm > 0.0) == (fa > 0.0)) {
                        a = mid;
                        fa = fm;
                    } else {
                        b = mid;
                    }
                }
                starts[static_cast<std::size_t>(found++)] =
                    CircleThrough(*first, los1, *last, los3, 0.5 * (a + b));
            }
            low = high;
            lowMismatch = mismatch;
            lowValid = true;
        } catch (const RuntimeError&) {
            lowValid = false; // this radius is below the site's sight lines
        }
    }
    return found;
}
