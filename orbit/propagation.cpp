#include "orbit/propagation.h"

#include "orbit/checked.h"
#include "orbit/errors.h"
#include "orbit/vectors.h"

#include <cmath>

namespace {

// Newton's method stops on a step below this, radians: a few ulps of an angle near 2*PI.
const double KEPLER_TOLERANCE = 1e-15;
// Newton's error after a step of size s is at most C s^2 with C = e / (2 (1 - e)) (the ratio of
// the second derivative to twice the first): once a step is below this times (1 - e), the next
// error is below 5e-16 and the iterate just formed is the root to rounding.
const double KEPLER_LAST_STEP = 3e-8;
// Newton from the starting guess below needs a handful of steps even near e = 1; the bracket
// keeps every step inside the root's interval, so the cap is only a guard.
const int KEPLER_ITERATIONS = 100;

void RequireElliptic(double eccentricity) {
    if (!(eccentricity >= 0.0 && eccentricity < 1.0))
        throw RuntimeError{ERR_INVALID_ARGUMENT};
}

// Rotation of the perifocal frame (x toward perigee, z along the angular momentum) into the
// equatorial frame: R3(-raan) R1(-inclination) R3(-argPerigee), row by row; the inclination by
// its cosine and sine. Inlined, as SetOrientation is, into every orbit turned for a point (a
// fit turns one for every point and trial): the entries no caller reads are then not formed.
[[gnu::always_inline]] inline Mat3 PerifocalToEquatorial(double raan, double ci, double si,
                                                         double argPerigee) {
    const double co = std::cos(raan), so = std::sin(raan);
    const double cw = std::cos(argPerigee), sw = std::sin(argPerigee);
    return {{co * cw - so * sw * ci, -co * sw - so * cw * ci, so * si, so * cw + co * sw * ci,
             -so * sw + co * cw * ci, -co * si, sw * si, cw * si, ci}};
}

// The perigee and along-motion unit vectors of `orbit` from its rotation; raises 6 when one is
// not finite.
[[gnu::always_inline]] inline void SetOrientation(const Mat3& rotation, KeplerOrbit& orbit) {
    for (int i = 1; i <= 3; ++i) {
        At(orbit.toPerigee, i) = Finite(At(rotation, i, 1));
        At(orbit.alongMotion, i) = Finite(At(rotation, i, 2));
    }
}

Vec3 Unit(const Vec3& v) {
    return VecScale(v, CheckedDivide(1.0, VecNorm(v)));
}

// Angle of `v` in the plane spanned by the unit vectors `first` and `second`, 0 to 2*PI.
double AngleInPlane(const Vec3& v, const Vec3& first, const Vec3& second) {
    return AngleOf(VecDot(v, first), VecDot(v, second));
}

} // namespace

double SolveKepler(double meanAnomaly, double eccentricity) {
    RequireElliptic(eccentricity);
    RequireFinite(meanAnomaly);
    // Solve for the mean anomaly brought into -PI..PI, then add the whole turns back.
    const double turns = std::round(meanAnomaly / TWO_PI);
    const double m = meanAnomaly - turns * TWO_PI;
    const double e = eccentricity;
    // On a circle E = M: the guess below is m itself, inside its bracket, and Newton's first
    // step is zero, so the iteration would end there with this very sum (the circular fits ask
    // it most). A zero m is left to the loop, which may give it the other sign.
    if (e == 0.0 && m != 0.0 && m >= -PI && m <= PI)
        return Finite(m + turns * TWO_PI);
    // f(E) = E - e sin E - m rises monotonically and changes sign between 0 and +-PI.
    double low = m < 0.0 ? -PI : 0.0;
    double high = m < 0.0 ? 0.0 : PI;
    // E = M + e sin M to first order in e; towards e = 1, M -+ e, from which Newton converges.
    double anomaly = e < 0.8 ? m + e * std::sin(m) : (m < 0.0 ? m - e : m + e);
    if (anomaly < low || anomaly > high)
        anomaly = 0.5 * (low + high);
    const double lastStep = KEPLER_LAST_STEP * (1.0 - e);
    for (int i = 0; i < KEPLER_ITERATIONS; ++i) {
        const double f = anomaly - e * std::sin(anomaly) - m;
        if (f < 0.0)
            low = anomaly;
        else
            high = anomaly;
        // 1 - e cos E >= 1 - e > 0: the derivative never vanishes on an ellipse.
        double next = anomaly - f / (1.0 - e * std::cos(anomaly));
        // A Newton step out of the bracket: bisect instead (a zero step is the root itself).
        if (!((next > low && next < high) || next == anomaly))
            next = 0.5 * (low + high);
        const double step = next - anomaly;
        anomaly = next;
        if (std::fabs(step) <= lastStep || high - low <= KEPLER_TOLERANCE)
            break;
    }
    return Finite(anomaly + turns * TWO_PI);
}

namespace {

// Axis, shape and the plane's tilt of `elements`, and its mean anomaly: all of a KeplerOrbit
// but the orientation. Inlined into both callers (PrepareKeplerOrbit is on the path of every
// fit).
[[gnu::always_inline]] inline KeplerOrbit ShapeOf(const ElementSet& elements) {
    RequireElliptic(elements.eccentricity);
    const double n = elements.meanMotion;
    if (!(n > 0.0))
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    KeplerOrbit orbit;
    // Kepler's third law in canonical units: n^2 a^3 = KE^2.
    const double ratio = CheckedDivide(KE, n);
    orbit.semiMajorAxis = Finite(std::cbrt(ratio * ratio)); // (KE / n)^(2/3), ratio > 0
    orbit.eccentricity = elements.eccentricity;
    orbit.meanMotion = n;
    orbit.meanAnomaly = Finite(elements.meanAnomaly);
    orbit.root = std::sqrt(1.0 - orbit.eccentricity * orbit.eccentricity);
    orbit.cosInclination = std::cos(elements.inclination);
    orbit.sinInclination = std::sin(elements.inclination);
    return orbit;
}

} // namespace

KeplerOrbit PrepareKeplerShape(const ElementSet& elements) {
    KeplerOrbit orbit = ShapeOf(elements);
    // The orientation's cosines and sines, bounded, and their products are finite exactly when
    // the node, the perigee and the tilt are: the error PrepareKeplerOrbit raises, at its turn.
    RequireFinite(elements.raan);
    RequireFinite(elements.argPerigee);
    RequireFinite(orbit.cosInclination);
    RequireFinite(orbit.sinInclination);
    return orbit;
}

KeplerOrbit PrepareKeplerOrbit(const ElementSet& elements) {
    KeplerOrbit orbit = ShapeOf(elements);
    SetOrientation(PerifocalToEquatorial(elements.raan, orbit.cosInclination, orbit.sinInclination,
                                         elements.argPerigee),
                   orbit);
    return orbit;
}

KeplerOrbit TurnedKeplerOrbit(const KeplerOrbit& shape, const OrbitAngles& angles) {
    KeplerOrbit orbit = shape;
    orbit.meanAnomaly = Finite(angles.meanAnomaly);
    SetOrientation(PerifocalToEquatorial(angles.raan, shape.cosInclination, shape.sinInclination,
                                         angles.argPerigee),
                   orbit);
    return orbit;
}

StateVector StateAt(const KeplerOrbit& orbit, double minutes) {
    const double n = orbit.meanMotion;
    const double a = orbit.semiMajorAxis;
    const double e = orbit.eccentricity;
    const double m = Finite(std::remainder(Finite(orbit.meanAnomaly + n * minutes), TWO_PI));
    const double anomaly = SolveKepler(m, e);
    const double cosE = std::cos(anomaly), sinE = std::sin(anomaly);
    // Rate of the eccentric anomaly: dE/dt = n / (1 - e cos E).
    const double rate = n / (1.0 - e * cosE);
    const double x = a * (cosE - e), y = a * orbit.root * sinE;
    const double vx = -a * sinE * rate, vy = a * orbit.root * cosE * rate;
    StateVector state;
    for (int i = 1; i <= 3; ++i) {
        At(state.position, i) = Finite(x * At(orbit.toPerigee, i) + y * At(orbit.alongMotion, i));
        At(state.velocity, i) = Finite(vx * At(orbit.toPerigee, i) + vy * At(orbit.alongMotion, i));
    }
    return state;
}

Vec3 PositionOnOrbit(const KeplerOrbit& orbit, double minutes) {
    // SolveKepler takes whole turns off the mean anomaly itself.
    const double anomaly =
        SolveKepler(Finite(orbit.meanAnomaly + orbit.meanMotion * minutes), orbit.eccentricity);
    const double x = orbit.semiMajorAxis * (std::cos(anomaly) - orbit.eccentricity);
    const double y = orbit.semiMajorAxis * orbit.root * std::sin(anomaly);
    Vec3 position;
    for (int i = 1; i <= 3; ++i)
        At(position, i) = Finite(x * At(orbit.toPerigee, i) + y * At(orbit.alongMotion, i));
    return position;
}

StateVector PropagateTwoBody(const ElementSet& elements, double minutes) {
    return StateAt(PrepareKeplerOrbit(elements), minutes);
}

ElementSet ElementsFromState(const StateVector& state) {
    const Vec3& r = state.position;
    const Vec3& v = state.velocity;
    const double mu = KE * KE; // Earth radii^3 per minute^2
    const double radius = VecNorm(r);
    const Vec3 h = VecCross(r, v);
    const double hNorm = VecNorm(h);
    if (!(radius > 0.0 && hNorm > 0.0))
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    const double speedSquared = VecDot(v, v);
    // Specific energy v^2/2 - mu/r is negative on an ellipse only.
    const double energy = Finite(0.5 * speedSquared - mu / radius);
    if (!(energy < 0.0))
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    const double a = -mu / (2.0 * energy);
    ElementSet elements;
    elements.meanMotion = Finite(KE / (a * std::sqrt(a))); // a > 0 on an ellipse
    // Eccentricity vector ((v^2 - mu/r) r - (r . v) v) / mu points to the perigee.
    const Vec3 eVector = VecScale(
        VecSub(VecScale(r, speedSquared - mu / radius), VecScale(v, VecDot(r, v))), 1.0 / mu);
    const double e = VecNorm(eVector);
    if (!(e < 1.0))
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    elements.eccentricity = e;
    const double hxy = std::hypot(At(h, 1), At(h, 2));
    elements.inclination = AngleOf(At(h, 3), hxy);
    // The ascending node lies along z x h; an equatorial orbit takes the x axis as its node.
    elements.raan = hxy > 0.0 ? AngleOf(-At(h, 2), At(h, 1)) : 0.0;
    const Vec3 node{{std::cos(elements.raan), std::sin(elements.raan), 0.0}};
    const Vec3 inPlane = VecCross(Unit(h), node);    // 90 degrees along the motion from the node
    const double u = AngleInPlane(r, node, inPlane); // argument of latitude
    // A circular orbit has no perigee: put it at the node, so that the anomaly is u.
    elements.argPerigee = e > 0.0 ? AngleInPlane(eVector, node, inPlane) : 0.0;
    const double nu = u - elements.argPerigee; // true anomaly
    const double eccentric =
        AngleOf(e + std::cos(nu), std::sqrt(1.0 - e * e) * std::sin(nu)); // 1 + e cos nu > 0
    double meanAnomaly = Finite(eccentric - e * std::sin(eccentric));
    if (meanAnomaly < 0.0)
        meanAnomaly += TWO_PI;
    elements.meanAnomaly = meanAnomaly;
    return elements;
}
