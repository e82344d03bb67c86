// The resonance integration of SDP4 (the report's dspace): near a geopotential resonance the
// mean motion and resonance angle integrated from the epoch in steps of 720 minutes
// (Euler-Maclaurin, second order), and the states kept for a span of times.

#include "sgp4/angles.h"
#include "sgp4/constants.h"
#include "sgp4/steps.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

const double STEP = 720.0;                 // integration step, minutes
const double HALF_STEP_SQUARED = 259200.0; // STEP^2 / 2
const double MAX_KEPT_STEPS = 65536.0;     // states StoreResonanceStates keeps: 90 years

// The phases of the tesseral terms, as sines and cosines: the derivatives take the sines and
// cosines of sums of the resonance angle, the perigee and these, by the sum formulas.
struct Phases {
    SinCos fasx2, fasx4Twice, fasx6Thrice; // one-day: 0.13130908, 2 x 2.8843198, 3 x 0.37448087
    SinCos g22, g32, g44, g52, g54;        // half-day
};

const Phases PHASES = {SinCosOf(0.13130908), SinCosOf(2.0 * 2.8843198), SinCosOf(3.0 * 0.37448087),
                       SinCosOf(5.7686396),  SinCosOf(0.95240898),      SinCosOf(1.8014998),
                       SinCosOf(1.0508330),  SinCosOf(4.4108898)};

// Derivatives for a one-day orbit: the (2,2), (3,1) and (3,3) tesseral terms, of the phases
// xli - fasx2, 2 (xli - fasx4) and 3 (xli - fasx6).
void OneDayDerivatives(const ResonanceTerms& r, ResonanceState& s) {
    const SinCos li = SinCosOf(s.xli);
    const SinCos li2 = DoubleOf(li);
    const SinCos a1 = DifferenceOf(li, PHASES.fasx2);
    const SinCos a2 = DifferenceOf(li2, PHASES.fasx4Twice);
    const SinCos a3 = DifferenceOf(SumOf(li2, li), PHASES.fasx6Thrice);
    s.xndt = r.del1 * a1.sin + r.del2 * a2.sin + r.del3 * a3.sin;
    s.xldot = s.xni + r.xfact;
    s.xnddt = (r.del1 * a1.cos + 2.0 * r.del2 * a2.cos + 3.0 * r.del3 * a3.cos) * s.xldot;
}

// Derivatives for a half-day orbit, whose terms also turn with the perigee `xomi`.
void HalfDayDerivatives(const ResonanceTerms& r, double xomi, ResonanceState& s) {
    const SinCos li = SinCosOf(s.xli);
    const SinCos om = SinCosOf(xomi);
    const SinCos li2 = DoubleOf(li);
    const SinCos om2 = DoubleOf(om);
    const SinCos liPlusOm = SumOf(li, om);
    const SinCos liLessOm = DifferenceOf(li, om);
    const SinCos li2PlusOm = SumOf(li2, om);
    const SinCos li2LessOm = DifferenceOf(li2, om);
    const SinCos a2201 = DifferenceOf(SumOf(om2, li), PHASES.g22);
    const SinCos a2211 = DifferenceOf(li, PHASES.g22);
    const SinCos a3210 = DifferenceOf(liPlusOm, PHASES.g32);
    const SinCos a3222 = DifferenceOf(liLessOm, PHASES.g32);
    const SinCos a4410 = DifferenceOf(SumOf(om2, li2), PHASES.g44);
    const SinCos a4422 = DifferenceOf(li2, PHASES.g44);
    const SinCos a5220 = DifferenceOf(liPlusOm, PHASES.g52);
    const SinCos a5232 = DifferenceOf(liLessOm, PHASES.g52);
    const SinCos a5421 = DifferenceOf(li2PlusOm, PHASES.g54);
    const SinCos a5433 = DifferenceOf(li2LessOm, PHASES.g54);
    s.xndt = r.d2201 * a2201.sin + r.d2211 * a2211.sin + r.d3210 * a3210.sin + r.d3222 * a3222.sin +
             r.d4410 * a4410.sin + r.d4422 * a4422.sin + r.d5220 * a5220.sin + r.d5232 * a5232.sin +
             r.d5421 * a5421.sin + r.d5433 * a5433.sin;
    s.xldot = s.xni + r.xfact;
    s.xnddt = (r.d2201 * a2201.cos + r.d2211 * a2211.cos + r.d3210 * a3210.cos +
               r.d3222 * a3222.cos + r.d5220 * a5220.cos + r.d5232 * a5232.cos +
               2.0 * (r.d4410 * a4410.cos + r.d4422 * a4422.cos + r.d5421 * a5421.cos +
                      r.d5433 * a5433.cos)) *
              s.xldot;
}

// The derivatives at the state's time.
void SetDerivatives(const NearEarthTerms& near, const ResonanceTerms& r, ResonanceState& s) {
    if (r.kind == Resonance::OneDay)
        OneDayDerivatives(r, s);
    else
        HalfDayDerivatives(r, near.argPerigee + near.argPerigeeRate * s.atime, s);
}

// The state one step of `delt` minutes on, with the derivatives there.
ResonanceState Stepped(const NearEarthTerms& near, const ResonanceTerms& r, ResonanceState s,
                       double delt) {
    s.xli = s.xli + s.xldot * delt + s.xndt * HALF_STEP_SQUARED;
    s.xni = s.xni + s.xndt * delt + s.xnddt * HALF_STEP_SQUARED;
    s.atime = s.atime + delt;
    SetDerivatives(near, r, s);
    return s;
}

// The kept state to integrate to `minutes` from: the one at the whole steps to `minutes`, which
// the integration from the epoch stops at (the quotient of a time short of a whole step never
// rounds up to it, 720 being above 2^9), or the last kept before that, or the epoch's.
const ResonanceState& StartOf(const ResonanceTerms& r, const StoredResonance& side,
                              double minutes) {
    const double steps = std::floor(std::fabs(minutes) / STEP) - side.firstStep;
    if (side.states.empty() || !(steps >= 0.0))
        return r.epochState;
    const double last = static_cast<double>(side.states.size() - 1);
    return side.states[static_cast<std::size_t>(std::min(steps, last))];
}

// The states from `first` to `last` whole steps of `delt` minutes from the epoch, no more than
// MAX_KEPT_STEPS of them.
StoredResonance StatesBetween(const NearEarthTerms& near, const ResonanceTerms& r, double first,
                              double last, double delt) {
    StoredResonance kept;
    kept.firstStep = first;
    ResonanceState s = r.epochState;
    for (double k = 0.0; k < first; k += 1.0)
        s = Stepped(near, r, s, delt);
    const double count = std::min(last - first + 1.0, MAX_KEPT_STEPS);
    kept.states.reserve(static_cast<std::size_t>(count));
    kept.states.push_back(s);
    while (static_cast<double>(kept.states.size()) < count)
        kept.states.push_back(Stepped(near, r, kept.states.back(), delt));
    return kept;
}

} // namespace

ResonanceState IntegrateResonance(const NearEarthTerms& near, const ResonanceTerms& r,
                                  double minutes) {
    const double delt = minutes > 0.0 ? STEP : -STEP;
    ResonanceState s = StartOf(r, minutes > 0.0 ? r.after : r.before, minutes);
    while (std::fabs(minutes - s.atime) >= STEP)
        s = Stepped(near, r, s, delt);
    return s;
}

ResonanceState ResonanceAtEpoch(const NearEarthTerms& near, const ResonanceTerms& r) {
    ResonanceState s;
    s.xli = r.xlamo;
    s.xni = near.meanMotion;
    SetDerivatives(near, r, s);
    return s;
}

void StoreResonanceStates(ModelRecord& record, double fromMinutes, double toMinutes) {
    ResonanceTerms& r = record.deepSpace.resonance;
    if (!record.sdp4 || r.kind == Resonance::None || !std::isfinite(fromMinutes) ||
        !std::isfinite(toMinutes))
        return;
    const double from = std::min(fromMinutes, toMinutes);
    const double to = std::max(fromMinutes, toMinutes);
    // Times after the epoch step forward, the epoch itself and earlier ones backward.
    r.after = StoredResonance{};
    r.before = StoredResonance{};
    if (to > 0.0)
        r.after = StatesBetween(record.nearEarth, r, std::floor(std::max(from, 0.0) / STEP),
                                std::floor(to / STEP), STEP);
    if (from <= 0.0)
        r.before = StatesBetween(record.nearEarth, r, std::floor(std::max(-to, 0.0) / STEP),
                                 std::floor(-from / STEP), -STEP);
}
