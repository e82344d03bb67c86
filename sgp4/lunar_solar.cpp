// The lunar-solar long-period periodics of SDP4 (the report's dpper). They are applied to the
// mean elements directly above 0.2 radians of inclination, and through the Lyddane form below,
// where the node and perigee are ill-defined.

#include "sgp4/angles.h"
#include "sgp4/constants.h"
#include "sgp4/steps.h"

#include <cmath>

namespace {

// The periodics of one body `minutes` after the epoch: its mean anomaly, advancing at `rate`
// radians per minute, gives its true anomaly f to first order in its eccentricity `ze`.
struct BodyPeriodics {
    double e = 0, i = 0, l = 0, gh = 0, h = 0;
};

BodyPeriodics Periodics(const BodyPeriodicTerms& t, double rate, double ze, double minutes) {
    const double zm = t.meanAnomaly + rate * minutes;
    const SinCos m = SinCosOf(zm);
    const SinCos f = Turned(m, zm, 2.0 * ze * m.sin); // f = M + 2 e sin M
    const double sinzf = f.sin;
    const double f2 = 0.5 * sinzf * sinzf - 0.25;
    const double f3 = -0.5 * sinzf * f.cos;
    return {t.e2 * f2 + t.e3 * f3, t.i2 * f2 + t.i3 * f3, t.l2 * f2 + t.l3 * f3 + t.l4 * sinzf,
            t.gh2 * f2 + t.gh3 * f3 + t.gh4 * sinzf, t.h2 * f2 + t.h3 * f3};
}

// The Lyddane form for low inclinations: the node and perigee periodics go through the
// components sin i sin node and sin i cos node, and the node keeps its revolution count.
SinCos ApplyLyddane(const BodyPeriodics& p, MeanState& s) {
    const SinCos i = SinCosOf(s.inclination);
    const SinCos o = SinCosOf(s.raan);
    const double sinip = i.sin, cosip = i.cos, sinop = o.sin, cosop = o.cos;
    const double alfdp = sinip * sinop + (p.h * cosop + p.i * cosip * sinop);
    const double betdp = sinip * cosop + (-p.h * sinop + p.i * cosip * cosop);
    const double nodep = ReducedAngle(s.raan);
    const double xls = s.meanAnomaly + s.argPerigee + p.l + p.gh + (cosip - p.i * sinip) * nodep;
    double node = std::atan2(alfdp, betdp);
    if (std::fabs(nodep - node) > MODEL_PI)
        node = node < nodep ? node + MODEL_TWO_PI : node - MODEL_TWO_PI;
    s.raan = node;
    s.meanAnomaly += p.l;
    s.argPerigee = xls - s.meanAnomaly - cosip * node;
    return i;
}

} // namespace

SinCos AddLunarSolarPeriodics(const LunarSolarTerms& terms, double minutes, MeanState& state) {
    const BodyPeriodics sun = Periodics(terms.sun, SUN_MEAN_MOTION, SUN_ECCENTRICITY, minutes);
    const BodyPeriodics moon = Periodics(terms.moon, MOON_MEAN_MOTION, MOON_ECCENTRICITY, minutes);
    const BodyPeriodics p{sun.e + moon.e, sun.i + moon.i, sun.l + moon.l, sun.gh + moon.gh,
                          sun.h + moon.h};
    state.inclination += p.i;
    state.eccentricity += p.e;
    if (state.inclination >= 0.2) {
        const SinCos i = SinCosOf(state.inclination);
        const double ph = p.h / i.sin;
        state.argPerigee += p.gh - i.cos * ph;
        state.raan += ph;
        state.meanAnomaly += p.l;
        return i;
    }
    return ApplyLyddane(p, state);
}
