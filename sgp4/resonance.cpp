// The deep-space secular terms of SDP4 at a time (the report's dspace): the sun's and moon's
// secular rates, and near a geopotential resonance the mean motion and resonance angle
// integrated from the epoch in steps of 720 minutes (Euler-Maclaurin, second order).

#include "sgp4/constants.h"
#include "sgp4/steps.h"

#include <cmath>

namespace {

const double STEP = 720.0;                 // integration step, minutes
const double HALF_STEP_SQUARED = 259200.0; // STEP^2 / 2

// Where the integration stands: the resonance angle, the mean motion and their derivatives.
struct ResonanceState {
    double atime = 0; // minutes from the epoch
    double xli = 0;   // resonance angle, radians
    double xni = 0;   // mean motion, radians per minute
    double xldot = 0; // d xli / dt
    double xndt = 0;  // d xni / dt
    double xnddt = 0; // d^2 xni / dt^2
};

// Derivatives for a one-day orbit: the (2,2), (3,1) and (3,3) tesseral terms.
void OneDayDerivatives(const ResonanceTerms& r, ResonanceState& s) {
    const double fasx2 = 0.13130908, fasx4 = 2.8843198, fasx6 = 0.37448087;
    s.xndt = r.del1 * std::sin(s.xli - fasx2) + r.del2 * std::sin(2.0 * (s.xli - fasx4)) +
             r.del3 * std::sin(3.0 * (s.xli - fasx6));
    s.xldot = s.xni + r.xfact;
    s.xnddt = (r.del1 * std::cos(s.xli - fasx2) + 2.0 * r.del2 * std::cos(2.0 * (s.xli - fasx4)) +
               3.0 * r.del3 * std::cos(3.0 * (s.xli - fasx6))) *
              s.xldot;
}

// Derivatives for a half-day orbit, whose terms also turn with the perigee (xomi).
void HalfDayDerivatives(const ResonanceTerms& r, double xomi, ResonanceState& s) {
    const double g22 = 5.7686396, g32 = 0.95240898, g44 = 1.8014998, g52 = 1.0508330;
    const double g54 = 4.4108898;
    const double x2omi = xomi + xomi;
    const double xli = s.xli;
    const double x2li = xli + xli;
    s.xndt = r.d2201 * std::sin(x2omi + xli - g22) + r.d2211 * std::sin(xli - g22) +
             r.d3210 * std::sin(xomi + xli - g32) + r.d3222 * std::sin(-xomi + xli - g32) +
             r.d4410 * std::sin(x2omi + x2li - g44) + r.d4422 * std::sin(x2li - g44) +
             r.d5220 * std::sin(xomi + xli - g52) + r.d5232 * std::sin(-xomi + xli - g52) +
             r.d5421 * std::sin(xomi + x2li - g54) + r.d5433 * std::sin(-xomi + x2li - g54);
    s.xldot = s.xni + r.xfact;
    s.xnddt =
        (r.d2201 * std::cos(x2omi + xli - g22) + r.d2211 * std::cos(xli - g22) +
         r.d3210 * std::cos(xomi + xli - g32) + r.d3222 * std::cos(-xomi + xli - g32) +
         r.d5220 * std::cos(xomi + xli - g52) + r.d5232 * std::cos(-xomi + xli - g52) +
         2.0 * (r.d4410 * std::cos(x2omi + x2li - g44) + r.d4422 * std::cos(x2li - g44) +
                r.d5421 * std::cos(xomi + x2li - g54) + r.d5433 * std::cos(-xomi + x2li - g54))) *
        s.xldot;
}

// The resonance state from the epoch to the last whole step before `minutes`, with the
// derivatives there.
ResonanceState IntegrateResonance(const ModelRecord& record, double minutes) {
    const ResonanceTerms& r = record.deepSpace.resonance;
    const NearEarthTerms& near = record.nearEarth;
    const double delt = minutes > 0.0 ? STEP : -STEP;
    ResonanceState s;
    s.xli = r.xlamo;
    s.xni = near.meanMotion;
    for (;;) {
        if (r.kind == Resonance::OneDay)
            OneDayDerivatives(r, s);
        else
            HalfDayDerivatives(r, near.argPerigee + near.argPerigeeRate * s.atime, s);
        if (!(std::fabs(minutes - s.atime) >= STEP))
            return s;
        s.xli = s.xli + s.xldot * delt + s.xndt * HALF_STEP_SQUARED;
        s.xni = s.xni + s.xndt * delt + s.xnddt * HALF_STEP_SQUARED;
        s.atime = s.atime + delt;
    }
}

} // namespace

void AddDeepSpaceSecular(const ModelRecord& record, double minutes, MeanState& state) {
    const DeepSpaceTerms& deep = record.deepSpace;
    state.eccentricity += deep.rates.eccentricity * minutes;
    state.inclination += deep.rates.inclination * minutes;
    state.argPerigee += deep.rates.argPerigee * minutes;
    state.raan += deep.rates.raan * minutes;
    state.meanAnomaly += deep.rates.meanAnomaly * minutes;
    if (deep.resonance.kind == Resonance::None)
        return;
    const double theta = std::fmod(deep.siderealTime + minutes * EARTH_ROTATION, MODEL_TWO_PI);
    const ResonanceState s = IntegrateResonance(record, minutes);
    const double ft = minutes - s.atime;
    state.meanMotion = s.xni + s.xndt * ft + s.xnddt * ft * ft * 0.5;
    const double xl = s.xli + s.xldot * ft + s.xndt * ft * ft * 0.5;
    if (deep.resonance.kind == Resonance::HalfDay)
        state.meanAnomaly = xl - 2.0 * state.raan + 2.0 * theta;
    else
        state.meanAnomaly = xl - state.raan - state.argPerigee + theta;
}
