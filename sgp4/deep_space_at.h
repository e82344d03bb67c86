#pragma once

// The deep-space terms of SDP4 at a time: the sun's and moon's secular rates with the resonance
// (the report's dspace), and the lunar-solar long-period periodics (its dpper), applied to the
// mean elements directly above 0.2 radians of inclination and through the Lyddane form below,
// where the node and perigee are ill-defined. Inline, and included by the propagator alone:
// called in its hot path, they keep their values in registers instead of passing them
// through memory across calls (deep-space calls 6 % faster).

#include "sgp4/angles.h"
#include "sgp4/constants.h"
#include "sgp4/steps.h"

#include <cmath>

// Adds the sun's and moon's secular rates `minutes` after the epoch to `state`, and, near a
// resonance, integrates the mean motion and the resonance angle from the epoch, setting the
// mean motion and the mean anomaly (the report's dspace).
[[gnu::always_inline]] inline void AddDeepSpaceSecular(const ModelRecord& record, double minutes,
                                                       MeanState& state) {
    const DeepSpaceTerms& deep = record.deepSpace;
    state.eccentricity += deep.rates.eccentricity * minutes;
    state.inclination += deep.rates.inclination * minutes;
    state.argPerigee += deep.rates.argPerigee * minutes;
    state.raan += deep.rates.raan * minutes;
    state.meanAnomaly += deep.rates.meanAnomaly * minutes;
    if (deep.resonance.kind == Resonance::None)
        return;
    const double theta = ReducedAngle(deep.siderealTime + minutes * EARTH_ROTATION);
    const ResonanceState s = IntegrateResonance(record.nearEarth, deep.resonance, minutes);
    const double ft = minutes - s.atime;
    state.meanMotion = s.xni + s.xndt * ft + s.xnddt * ft * ft * 0.5;
    const double xl = s.xli + s.xldot * ft + s.xndt * ft * ft * 0.5;
    if (deep.resonance.kind == Resonance::HalfDay)
        state.meanAnomaly = xl - 2.0 * state.raan + 2.0 * theta;
    else
        state.meanAnomaly = xl - state.raan - state.argPerigee + theta;
}

// The periodics of the sun and the moon `minutes` after the epoch, side by side: each body's
// mean anomaly, advancing at its rate, gives its true anomaly f to first order in its
// eccentricity; the sums of the two bodies' terms.
struct BodyPeriodics {
    double e = 0, i = 0, l = 0, gh = 0, h = 0;
};

[[gnu::always_inline]] inline BodyPeriodics Periodics(const LunarSolarTerms& terms,
                                                      double minutes) {
    const BodyPeriodicTerms& s = terms.sun;
    const BodyPeriodicTerms& m = terms.moon;
    const DoublePair zm = DoublePair{s.meanAnomaly, m.meanAnomaly} +
                          DoublePair{SUN_MEAN_MOTION, MOON_MEAN_MOTION} * minutes;
    const SinCosPair anomaly = SinCosOfPair(zm);
    // f = M + 2 e sin M: a turn below 2 x 0.0549 radians.
    const DoublePair delta =
        DoublePair{2.0 * SUN_ECCENTRICITY, 2.0 * MOON_ECCENTRICITY} * anomaly.sin;
    SinCosPair f;
    if (std::fabs(delta[0]) <= SMALL_ANGLE && std::fabs(delta[1]) <= SMALL_ANGLE) {
        f = TurnedBySmallPair(anomaly, delta);
    } else {
        const SinCosPair turned = SinCosOfPair(zm + delta);
        f = turned;
    }
    const DoublePair sinzf = f.sin;
    const DoublePair f2 = 0.5 * sinzf * sinzf - 0.25;
    const DoublePair f3 = -0.5 * sinzf * f.cos;
    const DoublePair e = DoublePair{s.e2, m.e2} * f2 + DoublePair{s.e3, m.e3} * f3;
    const DoublePair i = DoublePair{s.i2, m.i2} * f2 + DoublePair{s.i3, m.i3} * f3;
    const DoublePair l =
        DoublePair{s.l2, m.l2} * f2 + DoublePair{s.l3, m.l3} * f3 + DoublePair{s.l4, m.l4} * sinzf;
    const DoublePair gh = DoublePair{s.gh2, m.gh2} * f2 + DoublePair{s.gh3, m.gh3} * f3 +
                          DoublePair{s.gh4, m.gh4} * sinzf;
    const DoublePair h = DoublePair{s.h2, m.h2} * f2 + DoublePair{s.h3, m.h3} * f3;
    return {e[0] + e[1], i[0] + i[1], l[0] + l[1], gh[0] + gh[1], h[0] + h[1]};
}

// The node turned by the Lyddane form: atan2(alfdp, betdp) of the reference, where alfdp and
// betdp are sin i (sin node, cos node) turned by the node's and inclination's periodics. In the
// node's own frame they are ph across and sin i + pinc cos i along, so the turn is their
// angle, small while sin i stays positive and well above ph: its arctangent's series then (to
// z^9, the rest below 1e-22 for |z| <= 0.01), else the reference's atan2 and its choice of
// the turn nearest the node.
inline double LyddaneNode(const BodyPeriodics& p, const SinCos& i, const SinCos& o, double nodep) {
    const double along = i.sin + p.i * i.cos;
    if (along > 0.0 && std::fabs(p.h) <= 0.01 * along) {
        const double z = p.h / along;
        const double z2 = z * z;
        return nodep + z * (1.0 - z2 * (1.0 / 3.0 - z2 * (0.2 - z2 * (1.0 / 7.0 - z2 / 9.0))));
    }
    const double alfdp = i.sin * o.sin + (p.h * o.cos + p.i * i.cos * o.sin);
    const double betdp = i.sin * o.cos + (-p.h * o.sin + p.i * i.cos * o.cos);
    double node = std::atan2(alfdp, betdp);
    if (std::fabs(nodep - node) > MODEL_PI)
        node = node < nodep ? node + MODEL_TWO_PI : node - MODEL_TWO_PI;
    return node;
}

// The Lyddane form for low inclinations: the node and perigee periodics go through the
// components sin i sin node and sin i cos node, and the node keeps its revolution count.
// Returns the sine and cosine of the new node, turned from the old one's.
inline SinCos ApplyLyddane(const BodyPeriodics& p, const SinCos& i, MeanState& s) {
    const SinCos o = SinCosOf(s.raan);
    const double nodep = ReducedAngle(s.raan);
    const double xls = s.meanAnomaly + s.argPerigee + p.l + p.gh + (i.cos - p.i * i.sin) * nodep;
    const double node = LyddaneNode(p, i, o, nodep);
    s.raan = node;
    s.meanAnomaly += p.l;
    s.argPerigee = xls - s.meanAnomaly - i.cos * node;
    return Turned(o, nodep, node - nodep);
}

// The sines and cosines of the inclination and the node after the lunar-solar periodics.
struct PeriodicSines {
    SinCos inclination;
    SinCos node;
};

// Adds the lunar-solar long-period periodics `minutes` after the epoch to `state` (the report's
// dpper, with the Lyddane modification below 0.2 radians of inclination); returns the sines
// and cosines of the new inclination and node.
[[gnu::always_inline]] inline PeriodicSines AddLunarSolarPeriodics(const LunarSolarTerms& terms,
                                                                   const NearEarthTerms& near,
                                                                   double minutes,
                                                                   MeanState& state) {
    const BodyPeriodics p = Periodics(terms, minutes);
    state.inclination += p.i;
    state.eccentricity += p.e;
    // The inclination moves little from the epoch's: its sine and cosine are turned.
    const SinCos i = Turned({near.sinInclination, near.cosInclination}, near.inclination,
                            state.inclination - near.inclination);
    if (state.inclination >= 0.2) {
        const double ph = p.h / i.sin;
        state.argPerigee += p.gh - i.cos * ph;
        state.raan += ph;
        state.meanAnomaly += p.l;
        return {i, SinCosOf(state.raan)};
    }
    return {i, ApplyLyddane(p, i, state)};
}
