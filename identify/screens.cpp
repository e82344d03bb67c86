#include "identify/screens.h"

#include "orbit/units.h"
#include "orbit/vectors.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace {

// The Earth radius of the model's lengths (WGS-72), km.
const double MODEL_EARTH_RADIUS_KM = 6378.135;
// Radial margin beyond perigee and apogee: the short-period terms (a few km to tens of km) and a
// month of decay of a low orbit.
const double RADIUS_MARGIN_KM = 50.0;
const double RADIUS_MARGIN_SHARE = 0.02;
// What the mean plane leaves out of the osculating one (the short-period and lunar-solar
// terms), radians, and of a set's plane error beyond the cross-track limit.
const double PLANE_SLACK = 0.2 * DEG_TO_RAD;
const double PLANE_SLACK_KM = 10.0;
// The tolerances are root mean squares over the points, so one point may stray further.
const double LIMIT_FACTOR = 3.0;
// What the secular phase leaves out: a minute, and a share of a revolution for the resonance
// and the higher drag terms over the sets' ages.
const double PHASE_SLACK_SECONDS = 60.0;
const double PHASE_SLACK_SHARE = 0.01;

// The mean orbit of a set at a time: its secular drift only.
struct MeanOrbit {
    double raan = 0;        // radians
    double argPerigee = 0;  // radians
    double meanAnomaly = 0; // radians
    double inclination = 0; // radians
    double eccentricity = 0;
    double meanMotion = 0; // radians per minute, with the secular rates
    double lowRadius = 0;  // perigee and apogee radii with their margins, km
    double highRadius = 0;
};

MeanOrbit MeanOrbitAt(const ModelRecord& set, double minutes) {
    const NearEarthTerms& n = set.nearEarth;
    double raanRate = n.raanRate, argPerigeeRate = n.argPerigeeRate;
    double meanAnomalyRate = n.meanAnomalyRate, inclinationRate = 0;
    if (set.sdp4) {
        const DeepSpaceRates& rates = set.deepSpace.rates;
        raanRate += rates.raan;
        argPerigeeRate += rates.argPerigee;
        meanAnomalyRate += rates.meanAnomaly;
        inclinationRate = rates.inclination;
    }
    const double t = minutes;
    MeanOrbit orbit;
    orbit.raan = n.raan + raanRate * t + n.raanDrag * t * t;
    orbit.argPerigee = n.argPerigee + argPerigeeRate * t;
    // Drag's first term speeds the mean longitude up by n t2cof t^2.
    orbit.meanAnomaly = n.meanAnomaly + meanAnomalyRate * t + n.meanMotion * n.t2cof * t * t;
    orbit.inclination = n.inclination + inclinationRate * t;
    orbit.eccentricity = std::clamp(n.eccentricity, 0.0, 0.99);
    orbit.meanMotion = meanAnomalyRate;
    const double a = n.aFactor * MODEL_EARTH_RADIUS_KM;
    const double margin = RADIUS_MARGIN_KM + RADIUS_MARGIN_SHARE * a;
    orbit.lowRadius = a * (1.0 - orbit.eccentricity) - margin;
    orbit.highRadius = a * (1.0 + orbit.eccentricity) + margin;
    return orbit;
}

// The orbit plane: the node's direction, the direction 90 degrees on in the plane, the normal.
struct Plane {
    Vec3 node, ahead, normal;
};

Plane PlaneOf(const MeanOrbit& orbit) {
    const double cn = std::cos(orbit.raan), sn = std::sin(orbit.raan);
    const double ci = std::cos(orbit.inclination), si = std::sin(orbit.inclination);
    return {{{cn, sn, 0.0}}, {{-ci * sn, ci * cn, si}}, {{si * sn, -si * cn, ci}}};
}

// Distance along the line from its site to where the geocentric radius is `radius` km (0 when
// the site is already that far out).
double DistanceToRadius(const SightLine& line, double radius) {
    const double b = VecDot(line.site, line.direction);
    const double siteSquared = VecDot(line.site, line.site);
    if (radius * radius <= siteSquared)
        return 0.0;
    return -b + std::sqrt(b * b - siteSquared + radius * radius);
}

// The part [from, to] (km along the line) of the line's stretch within the orbit's radii that
// lies within `limits` of the plane; false when there is none.
bool NearPlane(const SightLine& line, const MeanOrbit& orbit, const Plane& plane,
               const ScreenLimits& limits, double& from, double& to) {
    from = DistanceToRadius(line, std::max(orbit.lowRadius, 0.0));
    to = DistanceToRadius(line, orbit.highRadius);
    const double angle = std::min(LIMIT_FACTOR * limits.crossDegrees * DEG_TO_RAD, HALF_PI);
    const double reach = to * std::sin(angle) + orbit.highRadius * PLANE_SLACK + PLANE_SLACK_KM;
    // Height above the plane along the line: height0 + slope * distance.
    const double height0 = VecDot(plane.normal, line.site);
    const double slope = VecDot(plane.normal, line.direction);
    if (slope == 0.0)
        return std::fabs(height0) <= reach;
    double enter = (-reach - height0) / slope, leave = (reach - height0) / slope;
    if (enter > leave)
        std::swap(enter, leave);
    from = std::max(from, enter);
    to = std::min(to, leave);
    return from <= to;
}

// Mean anomaly, radians, of the point `distance` km along the line, placed in the plane.
double MeanAnomalyAt(const SightLine& line, double distance, const MeanOrbit& orbit,
                     const Plane& plane) {
    const Vec3 point = VecSub(line.site, VecScale(line.direction, -distance));
    const double latitudeArgument =
        std::atan2(VecDot(point, plane.ahead), VecDot(point, plane.node));
    const double trueAnomaly = latitudeArgument - orbit.argPerigee;
    const double e = orbit.eccentricity;
    const double eccentricAnomaly =
        std::atan2(std::sqrt(1.0 - e * e) * std::sin(trueAnomaly), e + std::cos(trueAnomaly));
    return eccentricAnomaly - e * std::sin(eccentricAnomaly);
}

} // namespace

bool MayCross(const ModelRecord& set, std::span<const SightLine> lines, const ScreenLimits& limits,
              double& offsetSeconds) {
    const SightLine& middle = lines[lines.size() / 2];
    const MeanElements& elements = set.elements;
    double from = 0, to = 0;
    for (const SightLine& line : lines) {
        const MeanOrbit orbit =
            MeanOrbitAt(set, MinutesFrom(elements.epochJd, elements.epochFraction, line.instant));
        if (!NearPlane(line, orbit, PlaneOf(orbit), limits, from, to))
            return false;
    }
    // The middle line's stretch near the plane, as mean anomalies the object must reach.
    const MeanOrbit orbit =
        MeanOrbitAt(set, MinutesFrom(elements.epochJd, elements.epochFraction, middle.instant));
    const Plane plane = PlaneOf(orbit);
    std::ignore = NearPlane(middle, orbit, plane, limits, from, to); // true: tested above
    // Mean anomalies the object must gain to reach each end of the stretch, the short way round
    // from the first end to the other.
    const double atFrom = MeanAnomalyAt(middle, from, orbit, plane);
    const double gainFrom = std::remainder(atFrom - orbit.meanAnomaly, TWO_PI);
    const double gainTo =
        gainFrom + std::remainder(MeanAnomalyAt(middle, to, orbit, plane) - atFrom, TWO_PI);
    const double least = std::min(gainFrom, gainTo), most = std::max(gainFrom, gainTo);
    const double nearest = least > 0 ? least : most < 0 ? most : 0.0;
    offsetSeconds = nearest / orbit.meanMotion * SECONDS_PER_MINUTE;
    const double periodSeconds = TWO_PI / orbit.meanMotion * SECONDS_PER_MINUTE;
    const double slack = PHASE_SLACK_SECONDS + PHASE_SLACK_SHARE * periodSeconds;
    return std::fabs(offsetSeconds) <= LIMIT_FACTOR * limits.alongSeconds + slack;
}
