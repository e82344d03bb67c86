// The geopotential resonance terms of SDP4 (the second half of the report's dsinit): orbits of
// about one day, and of about half a day with eccentricities of 0.5 or more, feel tesseral
// harmonics that do not average out; their mean motion and resonance angle are integrated.

#include "sgp4/constants.h"
#include "sgp4/third_body.h"

#include <cmath>

namespace {

// Eccentricity functions G of the half-day resonance terms (fits in e by ranges).
struct HalfDayEccentricity {
    double g201 = 0, g211 = 0, g310 = 0, g322 = 0, g410 = 0, g422 = 0;
    double g520 = 0, g521 = 0, g532 = 0, g533 = 0;
};

// The breaks differ between functions: 0.65 for most, 0.7 for g521, g532 and g533, and 0.65 and
// 0.715 for g520. At em = 0.7 the upper cubics serve g211 to g422, the quadratic g520, and the
// upper cubics g521, g532 and g533. No range has a lower bound: PrepareResonance calls for these
// only from em = 0.5.
HalfDayEccentricity HalfDayEccentricityFunctions(double em) {
    const double emsq = em * em;
    const double eoc = em * emsq;
    HalfDayEccentricity g;
    g.g201 = -0.306 - (em - 0.64) * 0.440;
    if (em <= 0.65) {
        g.g211 = 3.616 - 13.2470 * em + 16.2900 * emsq;
        g.g310 = -19.302 + 117.3900 * em - 228.4190 * emsq + 156.5910 * eoc;
        g.g322 = -18.9068 + 109.7927 * em - 214.6334 * emsq + 146.5816 * eoc;
        g.g410 = -41.122 + 242.6940 * em - 471.0940 * emsq + 313.9530 * eoc;
        g.g422 = -146.407 + 841.8800 * em - 1629.014 * emsq + 1083.4350 * eoc;
        g.g520 = -532.114 + 3017.977 * em - 5740.032 * emsq + 3708.2760 * eoc;
    } else {
        g.g211 = -72.099 + 331.819 * em - 508.738 * emsq + 266.724 * eoc;
        g.g310 = -346.844 + 1582.851 * em - 2415.925 * emsq + 1246.113 * eoc;
        g.g322 = -342.585 + 1554.908 * em - 2366.899 * emsq + 1215.972 * eoc;
        g.g410 = -1052.797 + 4758.686 * em - 7193.992 * emsq + 3651.957 * eoc;
        g.g422 = -3581.690 + 16178.110 * em - 24462.770 * emsq + 12422.520 * eoc;
        // Nested in the branch above 0.65, so g520 has three ranges; 0.715 itself still takes the
        // quadratic.
        if (em > 0.715)
            g.g520 = -5149.66 + 29936.92 * em - 54087.36 * emsq + 31324.56 * eoc;
        else
            g.g520 = 1464.74 - 4664.75 * em + 3763.64 * emsq;
    }
    if (em < 0.7) {
        g.g533 = -919.22770 + 4988.6100 * em - 9064.7700 * emsq + 5542.21 * eoc;
        g.g521 = -822.71072 + 4568.6173 * em - 8491.4146 * emsq + 5337.524 * eoc;
        g.g532 = -853.66600 + 4690.2500 * em - 8624.7700 * emsq + 5341.4 * eoc;
    } else {
        g.g533 = -37995.780 + 161616.52 * em - 229838.20 * emsq + 109377.94 * eoc;
        g.g521 = -51752.104 + 218913.95 * em - 309468.16 * emsq + 146349.42 * eoc;
        g.g532 = -40023.880 + 170470.89 * em - 242699.48 * emsq + 115605.82 * eoc;
    }
    return g;
}

// The half-day coefficients D: inclination functions F times eccentricity functions G times
// the strengths of the tesseral harmonics (2,2), (3,2), (4,4), (5,2) and (5,4).
void HalfDayCoefficients(double em, double sinim, double cosim, double nm, double aonv,
                         ResonanceTerms& r) {
    const HalfDayEccentricity g = HalfDayEccentricityFunctions(em);
    const double cosisq = cosim * cosim;
    const double sini2 = sinim * sinim;
    // At zero inclination f220 is 3 and the other F, each with a factor of sinim, vanish, which
    // leaves d2201 as the one term acting.
    const double f220 = 0.75 * (1.0 + 2.0 * cosim + cosisq);
    const double f221 = 1.5 * sini2;
    const double f321 = 1.875 * sinim * (1.0 - 2.0 * cosim - 3.0 * cosisq);
    const double f322 = -1.875 * sinim * (1.0 + 2.0 * cosim - 3.0 * cosisq);
    const double f441 = 35.0 * sini2 * f220;
    const double f442 = 39.3750 * sini2 * sini2;
    const double f522 = 9.84375 * sinim *
                        (sini2 * (1.0 - 2.0 * cosim - 5.0 * cosisq) +
                         0.33333333 * (-2.0 + 4.0 * cosim + 6.0 * cosisq));
    const double f523 = sinim * (4.92187512 * sini2 * (-2.0 - 4.0 * cosim + 10.0 * cosisq) +
                                 6.56250012 * (1.0 + 2.0 * cosim - 3.0 * cosisq));
    const double f542 =
        29.53125 * sinim * (2.0 - 8.0 * cosim + cosisq * (-12.0 + 8.0 * cosim + 10.0 * cosisq));
    const double f543 =
        29.53125 * sinim * (-2.0 - 8.0 * cosim + cosisq * (12.0 + 8.0 * cosim - 10.0 * cosisq));
    const double root22 = 1.7891679e-6, root32 = 3.7393792e-7, root44 = 7.3636953e-9;
    const double root52 = 1.1428639e-7, root54 = 2.1765803e-9;
    // aonv is 1/a in Earth radii, so temp1 starts at 3 n^2 / a^2 for degree 2 and gains one factor
    // of aonv for each further degree. The blocks must therefore stay in the order of degrees 2,
    // 3, 4 and 5.
    double temp1 = 3.0 * nm * nm * aonv * aonv;
    double temp = temp1 * root22;
    r.d2201 = temp * f220 * g.g201;
    r.d2211 = temp * f221 * g.g211;
    temp1 = temp1 * aonv;
    temp = temp1 * root32;
    r.d3210 = temp * f321 * g.g310;
    r.d3222 = temp * f322 * g.g322;
    temp1 = temp1 * aonv;
    // The 2 goes with the terms whose phase holds twice the resonance angle, here and for (5,4);
    // HalfDayDerivatives applies a second 2 in xnddt, from differentiating that phase.
    temp = 2.0 * temp1 * root44;
    r.d4410 = temp * f441 * g.g410;
    r.d4422 = temp * f442 * g.g422;
    temp1 = temp1 * aonv;
    temp = temp1 * root52;
    r.d5220 = temp * f522 * g.g520;
    r.d5232 = temp * f523 * g.g532;
    temp = 2.0 * temp1 * root54;
    r.d5421 = temp * f542 * g.g521;
    r.d5433 = temp * f543 * g.g533;
}

// The one-day coefficients del1..del3: the (2,2), (3,1) and (3,3) tesseral harmonics.
void OneDayCoefficients(double em, double sinim, double cosim, double nm, double aonv,
                        ResonanceTerms& r) {
    const double q22 = 1.7891679e-6, q31 = 2.1460748e-6, q33 = 2.2123015e-7;
    const double emsq = em * em;
    // For a circular equatorial orbit the three G are 1, and f220, f311 and f330 are 3, -1.5 and
    // 15.
    const double g200 = 1.0 + emsq * (-2.5 + 0.8125 * emsq);
    const double g310 = 1.0 + 2.0 * emsq;
    const double g300 = 1.0 + emsq * (-6.0 + 6.60937 * emsq);
    const double f220 = 0.75 * (1.0 + cosim) * (1.0 + cosim);
    const double f311 = 0.9375 * sinim * sinim * (1.0 + 3.0 * cosim) - 0.75 * (1.0 + cosim);
    double f330 = 1.0 + cosim;
    f330 = 1.875 * f330 * f330 * f330;
    // This local is the factor common to the three terms, not r.del1. The 2 and 3 below match the
    // multiples of the resonance angle in OneDayDerivatives, and the degree 3 terms take one more
    // aonv.
    const double del1 = 3.0 * nm * nm * aonv * aonv;
    r.del2 = 2.0 * del1 * f220 * g200 * q22;
    r.del3 = 3.0 * del1 * f330 * g300 * q33 * aonv;
    r.del1 = del1 * f311 * g310 * q31 * aonv;
}

} // namespace

ResonanceTerms PrepareResonance(const NearEarthStart& start, const DeepSpaceRates& rates,
                                double siderealTime) {
    const NearEarthTerms& near = start.terms;
    const double nm = near.meanMotion;
    const double em = near.eccentricity;
    ResonanceTerms r;
    // In radians a minute: periods between 1200 and 1800 minutes, ends excluded. The half-day band
    // below, about 680 to 761 minutes, does not overlap it, so at most one test sets the kind.
    if (0.0034906585 < nm && nm < 0.0052359877)
        r.kind = Resonance::OneDay;
    if (8.26e-3 <= nm && nm <= 9.24e-3 && em >= 0.5)
        r.kind = Resonance::HalfDay;
    if (r.kind == Resonance::None)
        return r;
    const double theta = std::fmod(siderealTime, MODEL_TWO_PI);
    const double aonv = std::pow(nm / XKE, 2.0 / 3.0);
    const double sinim = near.sinInclination;
    const double cosim = near.cosInclination;
    if (r.kind == Resonance::HalfDay) {
        HalfDayCoefficients(em, sinim, cosim, nm, aonv, r);
        // The perigee is left out because HalfDayDerivatives adds it separately, at its value for
        // the time of each step; the one-day angle includes it. fmod keeps the sign, so xlamo can
        // be negative.
        r.xlamo = std::fmod(near.meanAnomaly + near.raan + near.raan - theta - theta, MODEL_TWO_PI);
        // The rate of the angle above less nm, because the derivatives add the current mean motion
        // xni back: at the epoch xni is nm and xldot is the whole rate.
        r.xfact = near.meanAnomalyRate + rates.meanAnomaly +
                  2.0 * (near.raanRate + rates.raan - EARTH_ROTATION) - nm;
    } else {
        OneDayCoefficients(em, sinim, cosim, nm, aonv, r);
        r.xlamo = std::fmod(near.meanAnomaly + near.raan + near.argPerigee - theta, MODEL_TWO_PI);
        r.xfact = near.meanAnomalyRate + start.perigeeRate - EARTH_ROTATION + rates.meanAnomaly +
                  rates.argPerigee + rates.raan - nm;
    }
    // Must come last: the derivatives at the epoch read the kind, the coefficients, xlamo and
    // xfact. Integration starts from this state when no kept state serves.
    r.epochState = ResonanceAtEpoch(near, r);
    return r;
}
