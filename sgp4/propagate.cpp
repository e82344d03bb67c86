// SGP4/SDP4 at a time: secular gravity and drag, the deep-space terms, the long-period
// periodics, Kepler's equation in the equinoctial form, and the short-period periodics.

#include "sgp4/constants.h"
#include "sgp4/steps.h"

#include <cmath>

namespace {

// The drag factors of the semi-major axis, eccentricity and mean longitude at a time.
struct DragFactors {
    double tempa = 1; // a / a0'' is tempa^2
    double tempe = 0; // subtracted from e
    double templ = 0; // times n0'', added to the mean anomaly
};

// The mean elements `t` minutes after the epoch from the secular rates of J2, J4 and drag.
MeanState SecularState(const NearEarthTerms& n, double t, DragFactors& drag) {
    const double xmdf = n.meanAnomaly + n.meanAnomalyRate * t;
    const double argpdf = n.argPerigee + n.argPerigeeRate * t;
    const double t2 = t * t;
    MeanState s;
    s.meanMotion = n.meanMotion;
    s.eccentricity = n.eccentricity;
    s.inclination = n.inclination;
    s.raan = n.raan + n.raanRate * t + n.raanDrag * t2;
    s.argPerigee = argpdf;
    s.meanAnomaly = xmdf;
    drag.tempa = 1.0 - n.c1 * t;
    drag.tempe = n.bstar * n.c4 * t;
    drag.templ = n.t2cof * t2;
    if (!n.simplified) {
        const double delomg = n.omgcof * t;
        const double delmtemp = 1.0 + n.eta * std::cos(xmdf);
        const double delm = n.xmcof * (delmtemp * delmtemp * delmtemp - n.delmo);
        const double temp = delomg + delm;
        s.meanAnomaly = xmdf + temp;
        s.argPerigee = argpdf - temp;
        const double t3 = t2 * t;
        const double t4 = t3 * t;
        drag.tempa = drag.tempa - n.d2 * t2 - n.d3 * t3 - n.d4 * t4;
        drag.tempe = drag.tempe + n.bstar * n.c5 * (std::sin(s.meanAnomaly) - n.sinmao);
        drag.templ = drag.templ + n.t3cof * t3 + t4 * (n.t4cof + t * n.t5cof);
    }
    return s;
}

// Applies the drag factors: the semi-major axis `am` (Earth radii) and the mean motion it
// implies, the eccentricity, and the angles reduced to one revolution.
ModelError ApplyDrag(const ModelRecord& record, const DragFactors& drag, MeanState& s, double& am) {
    if (!(s.meanMotion > 0.0))
        return ModelError::MeanMotionNotPositive;
    const double aFactor =
        record.sdp4 ? std::pow(XKE / s.meanMotion, 2.0 / 3.0) : record.nearEarth.aFactor;
    am = aFactor * drag.tempa * drag.tempa;
    s.meanMotion = XKE / std::pow(am, 1.5);
    s.eccentricity -= drag.tempe;
    if (!(s.eccentricity < 1.0 && s.eccentricity >= -0.001))
        return ModelError::EccentricityOutOfRange;
    if (s.eccentricity < 1.0e-6) // kept from zero for the divisions below
        s.eccentricity = 1.0e-6;
    s.meanAnomaly += record.nearEarth.meanMotion * drag.templ;
    const double xlm = std::fmod(s.meanAnomaly + s.argPerigee + s.raan, MODEL_TWO_PI);
    s.raan = std::fmod(s.raan, MODEL_TWO_PI);
    s.argPerigee = std::fmod(s.argPerigee, MODEL_TWO_PI);
    s.meanAnomaly = std::fmod(xlm - s.argPerigee - s.raan, MODEL_TWO_PI);
    return ModelError::None;
}

// The orbit's state in the equinoctial elements of Kepler's equation.
struct KeplerSolution {
    double sinE = 0, cosE = 0; // of the eccentric longitude E + perigee
    double axnl = 0, aynl = 0; // e cos w, e sin w with the long-period term
};

// Solves Kepler's equation for the eccentric longitude, U = E + axnl sin E - aynl cos E, by
// Newton's method, each step limited to 0.95 radians, to 1e-12 or ten steps.
KeplerSolution SolveKeplerEquinoctial(double u, double axnl, double aynl) {
    KeplerSolution k{0, 0, axnl, aynl};
    double eo1 = u;
    double tem5 = 9999.9;
    for (int step = 1; std::fabs(tem5) >= 1.0e-12 && step <= 10; ++step) {
        k.sinE = std::sin(eo1);
        k.cosE = std::cos(eo1);
        tem5 = 1.0 - k.cosE * axnl - k.sinE * aynl;
        tem5 = (u - aynl * k.cosE + axnl * k.sinE - eo1) / tem5;
        if (std::fabs(tem5) >= 0.95)
            tem5 = tem5 > 0.0 ? 0.95 : -0.95;
        eo1 = eo1 + tem5;
    }
    return k;
}

// The inclination-dependent terms of the short-period periodics.
struct InclinationTerms {
    double sinI = 0, cosI = 0;
    double con41 = 0, x1mth2 = 0, x7thm1 = 0;
};

// Position and velocity from the solution of Kepler's equation with the short-period
// periodics of J2; the error when the semi-latus rectum is negative or the orbit inside the
// Earth.
ModelError ShortPeriodState(const KeplerSolution& k, double am, double nm, double node,
                            double inclination, const InclinationTerms& it, TemeState& state) {
    const double ecose = k.axnl * k.cosE + k.aynl * k.sinE;
    const double esine = k.axnl * k.sinE - k.aynl * k.cosE;
    const double el2 = k.axnl * k.axnl + k.aynl * k.aynl;
    const double pl = am * (1.0 - el2);
    if (pl < 0.0)
        return ModelError::SemiLatusRectumNegative;
    const double rl = am * (1.0 - ecose);
    const double rdotl = std::sqrt(am) * esine / rl;
    const double rvdotl = std::sqrt(pl) / rl;
    const double betal = std::sqrt(1.0 - el2);
    const double temp = esine / (1.0 + betal);
    const double sinu = am / rl * (k.sinE - k.aynl - k.axnl * temp);
    const double cosu = am / rl * (k.cosE - k.axnl + k.aynl * temp);
    double su = std::atan2(sinu, cosu);
    const double sin2u = (cosu + cosu) * sinu;
    const double cos2u = 1.0 - 2.0 * sinu * sinu;
    const double temp1 = 0.5 * J2 / pl;
    const double temp2 = temp1 / pl;
    const double mrt =
        rl * (1.0 - 1.5 * temp2 * betal * it.con41) + 0.5 * temp1 * it.x1mth2 * cos2u;
    su = su - 0.25 * temp2 * it.x7thm1 * sin2u;
    const double xnode = node + 1.5 * temp2 * it.cosI * sin2u;
    const double xinc = inclination + 1.5 * temp2 * it.cosI * it.sinI * cos2u;
    const double mvt = rdotl - nm * temp1 * it.x1mth2 * sin2u / XKE;
    const double rvdot = rvdotl + nm * temp1 * (it.x1mth2 * cos2u + 1.5 * it.con41) / XKE;

    const double sinsu = std::sin(su), cossu = std::cos(su);
    const double snod = std::sin(xnode), cnod = std::cos(xnode);
    const double sini = std::sin(xinc), cosi = std::cos(xinc);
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
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(result.position[i]) || !std::isfinite(result.velocity[i]))
            return ModelError::NotFinite;
    state = result;
    return mrt < 1.0 ? ModelError::Decayed : ModelError::None;
}

// The lunar-solar periodics of an SDP4 orbit, a negative inclination turned over, and the
// inclination terms of the periodic inclination.
ModelError DeepSpacePeriodics(const ModelRecord& record, double t, MeanState& s,
                              InclinationTerms& it, double& aycof, double& xlcof) {
    AddLunarSolarPeriodics(record.deepSpace.lunarSolar, t, s);
    if (s.inclination < 0.0) {
        s.inclination = -s.inclination;
        s.raan = s.raan + MODEL_PI;
        s.argPerigee = s.argPerigee - MODEL_PI;
    }
    if (s.eccentricity < 0.0 || s.eccentricity > 1.0)
        return ModelError::PerturbedEccentricityOutOfRange;
    it.sinI = std::sin(s.inclination);
    it.cosI = std::cos(s.inclination);
    LongPeriodCoefficients(it.sinI, it.cosI, aycof, xlcof);
    const double cosisq = it.cosI * it.cosI;
    it.con41 = 3.0 * cosisq - 1.0;
    it.x1mth2 = 1.0 - cosisq;
    it.x7thm1 = 7.0 * cosisq - 1.0;
    return ModelError::None;
}

} // namespace

ModelError Propagate(const ModelRecord& record, double minutesSinceEpoch, TemeState& state) {
    const NearEarthTerms& near = record.nearEarth;
    const double t = minutesSinceEpoch;
    if (!std::isfinite(t))
        return ModelError::NotFinite;
    DragFactors drag;
    MeanState s = SecularState(near, t, drag);
    if (record.sdp4)
        AddDeepSpaceSecular(record, t, s);
    double am = 0;
    ModelError error = ApplyDrag(record, drag, s, am);
    if (error != ModelError::None)
        return error;

    InclinationTerms it{near.sinInclination, near.cosInclination, near.con41, near.x1mth2,
                        near.x7thm1};
    double aycof = near.aycof;
    double xlcof = near.xlcof;
    if (record.sdp4) {
        error = DeepSpacePeriodics(record, t, s, it, aycof, xlcof);
        if (error != ModelError::None)
            return error;
    }
    // Long-period periodics of J3, then Kepler's equation in the equinoctial elements.
    const double axnl = s.eccentricity * std::cos(s.argPerigee);
    const double temp = 1.0 / (am * (1.0 - s.eccentricity * s.eccentricity));
    const double aynl = s.eccentricity * std::sin(s.argPerigee) + temp * aycof;
    const double xl = s.meanAnomaly + s.argPerigee + s.raan + temp * xlcof * axnl;
    const double u = std::fmod(xl - s.raan, MODEL_TWO_PI);
    const KeplerSolution k = SolveKeplerEquinoctial(u, axnl, aynl);
    return ShortPeriodState(k, am, s.meanMotion, s.raan, s.inclination, it, state);
}
