// SGP4/SDP4 at a time: secular gravity and drag, the deep-space terms, the long-period
// periodics, Kepler's equation in the equinoctial form, and the short-period periodics.

#include "sgp4/angles.h"
#include "sgp4/constants.h"
#include "sgp4/deep_space_at.h"
#include "sgp4/steps.h"

#include <cmath>

namespace {

// The steps below are each inlined into both propagators (as always_inline: the compiler would
// call them, for their size), so that they are scheduled together: 7 % faster near the Earth.

// The drag factors of the semi-major axis, eccentricity and mean longitude at a time.
struct DragFactors {
    double tempa = 1; // a / a0'' is tempa^2
    double tempe = 0; // subtracted from e
    double templ = 0; // times n0'', added to the mean anomaly
    double shift = 0; // added to the mean anomaly and taken from the perigee (delomg + delm)
    // sin and cos of the shift, for the perigee, when at most SMALL_ANGLE
    SinCos shiftRotation;
    bool smallShift = true;
};

// The drag factors `t` minutes after the epoch, to t^2 for simplified orbits, else to t^5 with
// the perigee's and mean anomaly's drag terms; `mdf` is sin and cos of the mean anomaly
// `xmdf` without drag, used by the latter only. The mean anomaly and the perigee turn by the
// same shift, either way: its series is summed once.
[[gnu::always_inline]] inline DragFactors DragAt(const NearEarthTerms& n, double t, double xmdf,
                                                 const SinCos& mdf) {
    const double t2 = t * t;
    DragFactors d;
    d.tempa = 1.0 - n.c1 * t;
    d.tempe = n.bstar * n.c4 * t;
    d.templ = n.t2cof * t2;
    if (n.simplified)
        return d;
    const double delmtemp = 1.0 + n.eta * mdf.cos;
    const double delm = n.xmcof * (delmtemp * delmtemp * delmtemp - n.delmo);
    d.shift = n.omgcof * t + delm;
    d.smallShift = std::fabs(d.shift) <= SMALL_ANGLE;
    if (d.smallShift)
        d.shiftRotation = SmallRotation(d.shift);
    const SinCos mdfTurned = d.smallShift ? SumOf(mdf, d.shiftRotation) : SinCosOf(xmdf + d.shift);
    const double t3 = t2 * t;
    const double t4 = t3 * t;
    d.tempa = d.tempa - n.d2 * t2 - n.d3 * t3 - n.d4 * t4;
    d.tempe = d.tempe + n.bstar * n.c5 * (mdfTurned.sin - n.sinmao);
    d.templ = d.templ + n.t3cof * t3 + t4 * (n.t4cof + t * n.t5cof);
    return d;
}

// The semi-major axis `am` (Earth radii) under drag from `aFactor` = (XKE / n)^(2/3), its
// square root, the mean motion `nm` it implies and the eccentricity `em` less drag's term,
// kept from zero for the divisions that follow; the error when the mean motion is not
// positive or e outside the range.
[[gnu::always_inline]] inline ModelError DraggedElements(double aFactor, const DragFactors& drag,
                                                         double& am, double& sqrtAm, double& nm,
                                                         double& em) {
    if (!(nm > 0.0))
        return ModelError::MeanMotionNotPositive;
    am = aFactor * drag.tempa * drag.tempa;
    sqrtAm = std::sqrt(am);
    nm = XKE / (am * sqrtAm);
    em -= drag.tempe;
    if (!(em < 1.0 && em >= -0.001))
        return ModelError::EccentricityOutOfRange;
    if (em < 1.0e-6)
        em = 1.0e-6;
    return ModelError::None;
}

// (XKE / nm)^(2/3), Earth radii, for the mean motion `nm` the deep-space terms give, from the
// epoch's (XKE / n0'')^(2/3). Off a resonance nm is n0''; near one it stays within parts in
// 10^4 of it for years, and (nm / n0'')^(-2/3) = (1 + x)^(-2/3) is its binomial series to x^5,
// the rest below 1e-18 for |x| <= 1e-3: a few multiplications for the cube root.
[[gnu::always_inline]] inline double AxisFactor(const NearEarthTerms& n, double nm) {
    const double x = (nm - n.meanMotion) * n.xnoi;
    if (!(std::fabs(x) <= 1.0e-3)) {
        const double ratio = XKE / nm;
        return std::cbrt(ratio * ratio);
    }
    const double series =
        1.0 + x * (-2.0 / 3.0 + x * (5.0 / 9.0 + x * (-40.0 / 81.0 +
                                                      x * (110.0 / 243.0 + x * (-308.0 / 729.0)))));
    return n.aFactor * series;
}

// The orbit's shape in the equinoctial elements, and what the short-period periodics need of
// it: all known before Kepler's equation is solved, so that these square roots and divisions
// overlap with the iteration.
struct OrbitShape {
    double axnl = 0, aynl = 0; // e cos w, e sin w with the long-period term
    double am = 0;             // semi-major axis, Earth radii
    double el2 = 0;            // e^2
    double pl = 0;             // semi-latus rectum, Earth radii
    double plInverse = 0;
    double betal = 0;       // sqrt(1 - e^2)
    double betalFactor = 0; // 1 / (1 + betal)
    double sqrtAm = 0, sqrtPl = 0;
};

// The shape of an orbit of semi-major axis `am` (and its square root `sqrtAm`); the error when
// its semi-latus rectum is negative.
[[gnu::always_inline]] inline ModelError ShapeOf(double axnl, double aynl, double am, double sqrtAm,
                                                 OrbitShape& shape) {
    shape.axnl = axnl;
    shape.aynl = aynl;
    shape.am = am;
    shape.el2 = axnl * axnl + aynl * aynl;
    shape.pl = am * (1.0 - shape.el2);
    if (shape.pl < 0.0)
        return ModelError::SemiLatusRectumNegative;
    shape.plInverse = 1.0 / shape.pl;
    shape.betal = std::sqrt(1.0 - shape.el2);
    shape.betalFactor = 1.0 / (1.0 + shape.betal);
    shape.sqrtAm = sqrtAm;
    shape.sqrtPl = sqrtAm * shape.betal; // pl = am (1 - e^2)
    return ModelError::None;
}

// Solves Kepler's equation in the equinoctial elements for the eccentric longitude E,
// U = E - axnl sin E + aynl cos E with U = u0 + du, whose part u0 has the sine and cosine
// `sinCosU0`, as the reference does with Newton's method: steps limited to 0.95 radians,
// until a step below 1e-12 or ten steps, the sine and cosine those of E before that last
// step. Below e = 0.1 the start is E to second order in e and du, u0 + (du + g) (1 + g'), with
// g = axnl sin u0 - aynl cos u0 and g' its derivative, which one Newton step ends; above, the
// start is U and the steps are Halley's, which take the curvature g of the equation into
// account (Newton's while a step is large against it), and take about three steps where
// Newton's take four or five. A step after which the next must be below 1e-13 ends the
// iteration, as the next would change nothing: Newton's next step is at most e / (2 (1 - e))
// times the square of this one, Halley's e / (6 (1 - e)) + e^2 / (4 (1 - e)^2) times its cube
// (twice these, for margin).
[[gnu::always_inline]] inline SinCos SolveKeplerEquinoctial(double u0, const SinCos& sinCosU0,
                                                            double du, const OrbitShape& shape) {
    const double axnl = shape.axnl;
    const double aynl = shape.aynl;
    const double e = std::sqrt(shape.el2);
    const double ratio = e / (1.0 - e);
    const bool halley = !(shape.el2 < 0.01);
    const double u = u0 + du;
    double eo1 = u;
    SinCos sc = sinCosU0;
    if (halley || !(std::fabs(du) <= 0.1)) {
        sc = du == 0.0 ? sinCosU0 : Turned(sinCosU0, u0, du);
    } else {
        const double g = axnl * sinCosU0.sin - aynl * sinCosU0.cos;
        const double start = (du + g) * (1.0 + axnl * sinCosU0.cos + aynl * sinCosU0.sin);
        sc = Turned(sinCosU0, u0, start);
        eo1 = u0 + start;
    }
    for (int step = 1;; ++step) {
        const double g = axnl * sc.sin - aynl * sc.cos;
        const double residual = u + g - eo1;
        const double slope = 1.0 - sc.cos * axnl - sc.sin * aynl;
        // (0.5 g) residual is (0.5 residual) g to the bit (halving is exact but for subnormal
        // numbers, far below these), and waits on one product less after the residual.
        const double halfG = 0.5 * g;
        double tem5 = halley && std::fabs(g * residual) <= slope * slope
                          ? residual * slope / (slope * slope + halfG * residual)
                          : residual / slope;
        if (std::fabs(tem5) >= 0.95)
            tem5 = tem5 > 0.0 ? 0.95 : -0.95;
        if (!(std::fabs(tem5) >= 1.0e-12) || step == 10)
            break;
        sc = Turned(sc, eo1, tem5);
        eo1 = eo1 + tem5;
        const double next =
            halley ? (ratio * (1.0 / 3.0) + ratio * ratio * 0.5) * std::fabs(tem5) : ratio;
        if (next * tem5 * tem5 < 1.0e-13 && step < 9)
            break;
    }
    return sc;
}

// The inclination-dependent terms of the short-period periodics.
struct InclinationTerms {
    double sinI = 0, cosI = 0;
    double con41 = 0, x1mth2 = 0, x7thm1 = 0;
};

// Position and velocity from the eccentric longitude E (its sine and cosine) with the
// short-period periodics of J2; Decayed when the orbit is inside the Earth.
[[gnu::always_inline]] inline ModelError
ShortPeriodState(const SinCos& e, const OrbitShape& shape, double nm, double node,
                 const SinCos& sinCosNode, double inclination, const InclinationTerms& it,
                 TemeState& state) {
    const double axnl = shape.axnl;
    const double aynl = shape.aynl;
    const double ecose = axnl * e.cos + aynl * e.sin;
    const double esine = axnl * e.sin - aynl * e.cos;
    const double rl = shape.am * (1.0 - ecose);
    const double rlInverse = 1.0 / rl;
    const double rdotl = shape.sqrtAm * esine * rlInverse;
    const double rvdotl = shape.sqrtPl * rlInverse;
    const double temp = esine * shape.betalFactor;
    const double amOverRl = shape.am * rlInverse;
    const double sinu = amOverRl * (e.sin - aynl - axnl * temp);
    const double cosu = amOverRl * (e.cos - axnl + aynl * temp);
    const double sin2u = (cosu + cosu) * sinu;
    const double cos2u = 1.0 - 2.0 * sinu * sinu;
    const double temp1 = 0.5 * J2 * shape.plInverse;
    const double temp2 = temp1 * shape.plInverse;
    const double mrt =
        rl * (1.0 - 1.5 * temp2 * shape.betal * it.con41) + 0.5 * temp1 * it.x1mth2 * cos2u;
    // The short-period corrections of the argument of latitude, node and inclination are
    // small: they turn the sines and cosines already known.
    const double dsu = -0.25 * temp2 * it.x7thm1 * sin2u;
    const SinCos u = std::fabs(dsu) <= SMALL_ANGLE ? TurnedBySmall({sinu, cosu}, dsu)
                                                   : SinCosOf(std::atan2(sinu, cosu) + dsu);
    const SinCos xnode = Turned(sinCosNode, node, 1.5 * temp2 * it.cosI * sin2u);
    const SinCos xinc =
        Turned({it.sinI, it.cosI}, inclination, 1.5 * temp2 * it.cosI * it.sinI * cos2u);
    const double mvt = rdotl - nm * temp1 * it.x1mth2 * sin2u * (1.0 / XKE);
    const double rvdot = rvdotl + nm * temp1 * (it.x1mth2 * cos2u + 1.5 * it.con41) * (1.0 / XKE);

    const double sinsu = u.sin, cossu = u.cos;
    const double snod = xnode.sin, cnod = xnode.cos;
    const double sini = xinc.sin, cosi = xinc.cos;
    const double xmx = -snod * cosi;
    const double xmy = cnod * cosi;
    const double ux = xmx * sinsu + cnod * cossu;
    const double uy = xmy * sinsu + snod * cossu;
    const double uz = sini * sinsu;
    const double vx = xmx * cossu - cnod * sinsu;
    const double vy = xmy * cossu - snod * sinsu;
    const double vz = sini * cossu;
    const double mr = mrt * EARTH_RADIUS_KM;
    const TemeState result{{mr * ux, mr * uy, mr * uz},
                           {(mvt * ux + rvdot * vx) * KM_PER_SECOND,
                            (mvt * uy + rvdot * vy) * KM_PER_SECOND,
                            (mvt * uz + rvdot * vz) * KM_PER_SECOND}};
    // x - x is 0 for a finite x and NaN otherwise: one test for the six numbers.
    double finite = 0.0;
    for (int i = 0; i < 3; ++i)
        finite +=
            (result.position[i] - result.position[i]) + (result.velocity[i] - result.velocity[i]);
    if (finite != 0.0)
        return ModelError::NotFinite;
    state = result;
    return mrt < 1.0 ? ModelError::Decayed : ModelError::None;
}

// The angles of an SDP4 orbit after the lunar-solar periodics, as the rest of the model needs
// them: the inclination's terms, the sines and cosines of the node and perigee, and the J3
// long-period coefficients at the periodic inclination.
struct PeriodicAngles {
    InclinationTerms it;
    SinCos node, perigee;
    double aycof = 0, xlcof = 0;
};

// The lunar-solar periodics of an SDP4 orbit, a negative inclination turned over, and its
// angles.
[[gnu::always_inline]] inline ModelError DeepSpacePeriodics(const ModelRecord& record, double t,
                                                            MeanState& s, PeriodicAngles& angles) {
    PeriodicSines sines =
        AddLunarSolarPeriodics(record.deepSpace.lunarSolar, record.nearEarth, t, s);
    if (s.inclination < 0.0) {
        s.inclination = -s.inclination;
        sines.inclination.sin = -sines.inclination.sin;
        s.raan = s.raan + MODEL_PI;
        sines.node = {-sines.node.sin, -sines.node.cos};
        s.argPerigee = s.argPerigee - MODEL_PI;
    }
    if (s.eccentricity < 0.0 || s.eccentricity > 1.0)
        return ModelError::PerturbedEccentricityOutOfRange;
    angles.node = sines.node;
    angles.perigee = SinCosOf(s.argPerigee);
    InclinationTerms& it = angles.it;
    it.sinI = sines.inclination.sin;
    it.cosI = sines.inclination.cos;
    LongPeriodCoefficients(it.sinI, it.cosI, angles.aycof, angles.xlcof);
    const double cosisq = it.cosI * it.cosI;
    it.con41 = 3.0 * cosisq - 1.0;
    it.x1mth2 = 1.0 - cosisq;
    it.x7thm1 = 7.0 * cosisq - 1.0;
    return ModelError::None;
}

// SGP4 near the Earth: the sines and cosines of the three secular angles, which do not depend
// on each other, are all the new ones; the drag and periodic corrections turn them.
ModelError PropagateNearEarth(const ModelRecord& record, double t, TemeState& state) {
    const NearEarthTerms& n = record.nearEarth;
    const double xmdf = n.meanAnomaly + n.meanAnomalyRate * t;
    const double argpdf = n.argPerigee + n.argPerigeeRate * t;
    const double node = n.raan + n.raanRate * t + n.raanDrag * t * t;
    // The mean anomaly's and the perigee's in the two lanes of one pass, the same bits.
    const SinCosPair anglePair = SinCosOfPair(DoublePair{xmdf, argpdf});
    const SinCos mdf{anglePair.sin[0], anglePair.cos[0]};
    const SinCos pdf{anglePair.sin[1], anglePair.cos[1]};
    const SinCos sinCosNode = SinCosOf(node);
    const DragFactors drag = DragAt(n, t, xmdf, mdf);
    double am = 0;
    double nm = n.meanMotion;
    double em = n.eccentricity;
    double sqrtAm = 0;
    const ModelError error = DraggedElements(n.aFactor, drag, am, sqrtAm, nm, em);
    if (error != ModelError::None)
        return error;
    // Long-period periodics of J3: a_xN, a_yN and U = M + w + the mean-longitude term.
    const SinCos perigee =
        drag.smallShift ? DifferenceOf(pdf, drag.shiftRotation) : SinCosOf(argpdf - drag.shift);
    const double axnl = em * perigee.cos;
    const double temp = 1.0 / (am * (1.0 - em * em));
    const double aynl = em * perigee.sin + temp * n.aycof;
    const double u0 = ReducedAngle(xmdf + argpdf); // the drag shift cancels in M + w
    const double du = n.meanMotion * drag.templ + temp * n.xlcof * axnl;
    OrbitShape shape;
    if (ShapeOf(axnl, aynl, am, sqrtAm, shape) != ModelError::None)
        return ModelError::SemiLatusRectumNegative;
    const SinCos e = SolveKeplerEquinoctial(u0, SumOf(mdf, pdf), du, shape);
    const InclinationTerms it{n.sinInclination, n.cosInclination, n.con41, n.x1mth2, n.x7thm1};
    return ShortPeriodState(e, shape, nm, node, sinCosNode, n.inclination, it, state);
}

// SDP4: the deep-space secular terms, drag to t^2, the lunar-solar periodics.
ModelError PropagateDeepSpace(const ModelRecord& record, double t, TemeState& state) {
    const NearEarthTerms& n = record.nearEarth;
    MeanState s;
    s.meanMotion = n.meanMotion;
    s.eccentricity = n.eccentricity;
    s.inclination = n.inclination;
    s.raan = n.raan + n.raanRate * t + n.raanDrag * t * t;
    s.argPerigee = n.argPerigee + n.argPerigeeRate * t;
    s.meanAnomaly = n.meanAnomaly + n.meanAnomalyRate * t;
    const DragFactors drag = DragAt(n, t, s.meanAnomaly, SinCos{}); // simplified: no sines
    AddDeepSpaceSecular(record, t, s);
    double am = 0;
    double sqrtAm = 0;
    ModelError error = DraggedElements(AxisFactor(n, s.meanMotion), drag, am, sqrtAm, s.meanMotion,
                                       s.eccentricity);
    if (error != ModelError::None)
        return error;
    // The reference reduces the angles to a turn here; only the Lyddane node needs it (and
    // takes it), the sines do not, and U is reduced below, so they are left as they are.
    s.meanAnomaly += n.meanMotion * drag.templ;
    PeriodicAngles angles;
    error = DeepSpacePeriodics(record, t, s, angles);
    if (error != ModelError::None)
        return error;
    // Long-period periodics of J3, then Kepler's equation in the equinoctial elements.
    const double axnl = s.eccentricity * angles.perigee.cos;
    const double temp = 1.0 / (am * (1.0 - s.eccentricity * s.eccentricity));
    const double aynl = s.eccentricity * angles.perigee.sin + temp * angles.aycof;
    const double xl = s.meanAnomaly + s.argPerigee + s.raan + temp * angles.xlcof * axnl;
    const double u = ReducedAngle(xl - s.raan);
    OrbitShape shape;
    if (ShapeOf(axnl, aynl, am, sqrtAm, shape) != ModelError::None)
        return ModelError::SemiLatusRectumNegative;
    const SinCos e = SolveKeplerEquinoctial(u, SinCosOf(u), 0.0, shape);
    return ShortPeriodState(e, shape, s.meanMotion, s.raan, angles.node, s.inclination, angles.it,
                            state);
}

} // namespace

ModelError Propagate(const ModelRecord& record, double minutesSinceEpoch, TemeState& state) {
    if (!std::isfinite(minutesSinceEpoch))
        return ModelError::NotFinite;
    if (record.sdp4)
        return PropagateDeepSpace(record, minutesSinceEpoch, state);
    return PropagateNearEarth(record, minutesSinceEpoch, state);
}
