#include "fit/pass_point.h"

#include "orbit/checked.h"
#include "orbit/errors.h"
#include "orbit/propagation.h"
#include "orbit/vectors.h"

#include <algorithm>
#include <cmath>

namespace {

// Horizon components (south, east, zenith) of an equatorial vector: sez is a rotation, so its
// transpose takes equatorial vectors back to the horizon frame.
Vec3 ToHorizon(const Mat3& sez, const Vec3& v) {
    Vec3 horizon;
    for (int j = 1; j <= 3; ++j)
        At(horizon, j) =
            At(sez, 1, j) * At(v, 1) + At(sez, 2, j) * At(v, 2) + At(sez, 3, j) * At(v, 3);
    return horizon;
}

} // namespace

PointResidual ResidualOf(const PassPoint& point, const ElementSet& elements) {
    return ResidualOf(point, PrepareKeplerOrbit(elements));
}

PointResidual ResidualOf(const PassPoint& point, const KeplerOrbit& orbit) {
    return ResidualOfPosition(point, PositionOnOrbit(orbit, point.minutes));
}

PointResidual ResidualOfPosition(const PassPoint& point, const Vec3& position) {
    // The site vector points from the site to the Earth's centre: adding it to the geocentric
    // position gives the direction from the site to the satellite.
    Vec3 toSatellite;
    for (int i = 1; i <= 3; ++i)
        At(toSatellite, i) = At(position, i) + At(point.siteVector, i);
    if (point.kind == AngleKind::AzimuthElevation)
        toSatellite = ToHorizon(point.sez, toSatellite);
    const double x = At(toSatellite, 1), y = At(toSatellite, 2), z = At(toSatellite, 3);
    const double horizontal = std::sqrt(x * x + y * y); // no overflow: both are finite radii
    if (horizontal == 0.0 && z == 0.0)
        throw RuntimeError{ERR_DIVISION_BY_ZERO}; // the satellite at the site: no direction
    // Azimuth counts from north (minus south) through east; right ascension from x toward y.
    const double first = point.kind == AngleKind::AzimuthElevation ? AngleOf(-x, y) : AngleOf(x, y);
    const double second = std::atan2(z, horizontal);
    PointResidual residual;
    // Differences of the first angle are taken the short way round, within -PI..PI, and scaled
    // by the cosine of the measured second angle to become arcs on the sky.
    residual.d1 = Finite(std::remainder(point.angle1 - first, TWO_PI) * std::cos(point.angle2));
    residual.d2 = Finite(point.angle2 - second);
    return residual;
}

double WeightOf(const PassPoint& point) {
    return CheckedDivide(1.0, point.sigma * point.sigma);
}

int UsedCount(std::span<const PassPoint> points) {
    return static_cast<int>(
        std::count_if(points.begin(), points.end(), [](const PassPoint& p) { return p.used; }));
}

TrackResidual TrackResidualOf(const PointResidual& r, const PointResidual& later, double seconds) {
    const double rate1 = (r.d1 - later.d1) / seconds; // radians a second on the sky
    const double rate2 = (r.d2 - later.d2) / seconds;
    const double speed = std::hypot(rate1, rate2);
    TrackResidual split;
    if (!(speed > 0.0)) {
        split.cross = std::hypot(r.d1, r.d2);
        return split;
    }
    split.alongSeconds = (r.d1 * rate1 + r.d2 * rate2) / (speed * speed);
    split.cross = (rate1 * r.d2 - rate2 * r.d1) / speed;
    return split;
}
