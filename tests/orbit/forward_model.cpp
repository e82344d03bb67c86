/*
 * Predicts what a ground site would see of a known two-body orbit, so that tests can feed the
 * solver observations whose true answer they hold. Observe places the site by sidereal time and
 * the satellite by PositionAt, then turns the difference into a pair of angles. PositionAt and
 * TrueAnomalyAt both rest on the same solution of Kepler's equation. Lengths are in Earth radii,
 * and angles are in radians inside the calculation but in degrees in TrueOrbit and Observation.
 */
#include "forward_model.h"

#include <cmath>
#include <numbers>

namespace {

const double TAU = 2.0 * std::numbers::pi;
const double RADIANS = std::numbers::pi / 180.0;
// Mean motion, radians per minute, of an orbit of one Earth radius: sqrt(mu / R^3) * 60 with
// mu = 398600.5 km^3/s^2 and R = 6378.14 km.
const double UNIT_MEAN_MOTION = std::sqrt(398600.5 / (6378.14 * 6378.14 * 6378.14)) * 60.0;

// Axis 1 turns about x and any other value about z. A positive angle is anticlockwise: 90 degrees
// about z takes (1, 0, 0) to (0, 1, 0).
Vec3 Rotate(const Vec3& v, int axis, double angle) {
    const double c = std::cos(angle), s = std::sin(angle);
    const double x = v.v[0], y = v.v[1], z = v.v[2];
    if (axis == 1)
        return {{x, c * y - s * z, s * y + c * z}};
    return {{c * x - s * y, s * x + c * y, z}};
}

// Eccentric anomaly, radians, `minutes` after the epoch, by Newton's method on Kepler's equation.
double EccentricAnomalyAt(const TrueOrbit& orbit, double minutes) {
    const double n = orbit.meanMotion * TAU / 1440.0; // radians per minute
    const double e = orbit.eccentricity;
    const double m = orbit.meanAnomaly * RADIANS + n * minutes;
    double anomaly = m;
    // A fixed number of steps replaces a tolerance test. The divisor stays positive only for
    // eccentricities below 1, so the orbit must be an ellipse.
    for (int i = 0; i < 50; ++i)
        anomaly -= (anomaly - e * std::sin(anomaly) - m) / (1.0 - e * std::cos(anomaly));
    return anomaly;
}

} // namespace

ElementSet ElementsOf(const TrueOrbit& orbit) {
    ElementSet e;
    e.meanMotion = orbit.meanMotion * TAU / 1440.0;
    e.eccentricity = orbit.eccentricity;
    e.inclination = orbit.inclination * RADIANS;
    e.raan = orbit.raan * RADIANS;
    e.argPerigee = orbit.argPerigee * RADIANS;
    e.meanAnomaly = orbit.meanAnomaly * RADIANS;
    return e;
}

double SemiMajorAxis(const TrueOrbit& orbit) {
    const double n = orbit.meanMotion * TAU / 1440.0; // radians per minute
    // Kepler's third law relative to an orbit of one Earth radius: at one eighth of its mean
    // motion, the squared ratio is 64 and the axis is 4. The mean motion must not be 0.
    return std::cbrt(std::pow(UNIT_MEAN_MOTION / n, 2.0));
}

double TrueAnomalyAt(const TrueOrbit& orbit, double minutes) {
    const double e = orbit.eccentricity;
    const double anomaly = EccentricAnomalyAt(orbit, minutes);
    // Both arguments are the true sine and cosine times the same positive factor, so atan2 finds
    // the right quadrant without dividing by the radius.
    return std::atan2(std::sqrt(1.0 - e * e) * std::sin(anomaly), std::cos(anomaly) - e);
}

Vec3 PositionAt(const TrueOrbit& orbit, double minutes) {
    const double a = SemiMajorAxis(orbit);
    const double e = orbit.eccentricity;
    const double anomaly = EccentricAnomalyAt(orbit, minutes);
    const Vec3 perifocal{
        {a * (std::cos(anomaly) - e), a * std::sqrt(1.0 - e * e) * std::sin(anomaly), 0.0}};
    // The order matters: perigee within the orbit plane, then the tilt about x, then the node
    // about z. Swapping any two would give a different orbit.
    return Rotate(
        Rotate(Rotate(perifocal, 3, orbit.argPerigee * RADIANS), 1, orbit.inclination * RADIANS), 3,
        orbit.raan * RADIANS);
}

double SiderealAngle(int32_t julianDayNumber, double dayFraction) {
    // Mean sidereal time of the IAU 1982 expression written in degrees of the day count.
    const double d = (julianDayNumber - 2451545) + dayFraction;
    const double t = d / 36525.0;
    const double degrees =
        280.46061837 + 360.98564736629 * d + 0.000387933 * t * t - t * t * t / 38710000.0;
    // fmod keeps the sign, so dates before day 2451545 can give a negative angle. Sines and
    // cosines are unaffected.
    return std::fmod(degrees, 360.0) * RADIANS;
}

// The minutes place the satellite and the Julian date turns the Earth. Nothing here ties them
// together, so the caller must pass matching values. The height estimate is also left for the
// caller to fill in.
Observation Observe(const TrueOrbit& orbit, double minutes, int32_t julianDayNumber,
                    double dayFraction, double latitude, double longitude, double altitude,
                    int16_t azElForm) {
    const double phi = latitude * RADIANS;
    const double theta = SiderealAngle(julianDayNumber, dayFraction) + longitude * RADIANS;
    // Site on the reference ellipsoid (flattening 1/298.257), Earth radii.
    const double e2 = 0.006694384999587949, polar = 0.9966471868221031;
    // Scales the site for the flattening: 1 at the equator and slightly more towards the poles.
    const double c = 1.0 / std::sqrt(1.0 - e2 * std::sin(phi) * std::sin(phi));
    // Altitude comes in metres.
    const double h = altitude / 6378140.0;
    const double horizontal = (c + h) * std::cos(phi);
    const Vec3 site{{horizontal * std::cos(theta), horizontal * std::sin(theta),
                     (polar * polar * c + h) * std::sin(phi)}};
    const Vec3 satellite = PositionAt(orbit, minutes);
    const double dx = satellite.v[0] - site.v[0], dy = satellite.v[1] - site.v[1],
                 dz = satellite.v[2] - site.v[2];
    const double range = std::sqrt(dx * dx + dy * dy + dz * dz);
    Observation o;
    o.latitude = latitude;
    o.longitude = longitude;
    o.altitude = altitude;
    o.julianDayNumber = julianDayNumber;
    o.dayFraction = dayFraction;
    o.azElForm = azElForm;
    if (azElForm == 0) {
        // atan2 gives -180 to 180; adding 360 before the remainder moves it to 0 to 360, so -90
        // becomes 270.
        o.azimuthOrRightAscension = std::fmod(std::atan2(dy, dx) / RADIANS + 360.0, 360.0);
        o.elevationOrDeclination = std::asin(dz / range) / RADIANS;
        return o;
    }
    // The difference vector is resolved along the site's south, east and up directions.
    const double south = dx * std::sin(phi) * std::cos(theta) +
                         dy * std::sin(phi) * std::sin(theta) - dz * std::cos(phi);
    const double east = -dx * std::sin(theta) + dy * std::cos(theta);
    const double up = dx * std::cos(phi) * std::cos(theta) + dy * std::cos(phi) * std::sin(theta) +
                      dz * std::sin(phi);
    // Negating south measures azimuth from north through east: a satellite due east has south 0
    // and east positive, which gives 90.
    o.azimuthOrRightAscension = std::fmod(std::atan2(east, -south) / RADIANS + 360.0, 360.0);
    o.elevationOrDeclination = std::asin(up / range) / RADIANS;
    return o;
}

double AngleDifference(double a, double b) {
    const double d = std::fmod(std::fabs(a - b), 360.0);
    // Takes the short way round: 350 and 10 differ by 340, which becomes 20.
    return d > 180.0 ? 360.0 - d : d;
}
