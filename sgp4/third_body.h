#pragma once

// The coefficients of one perturbing body (the sun or the moon) in the deep-space terms: what
// the initialisation of the lunar-solar periodics and of the secular rates share.

#include "sgp4/steps.h"

// The report's s1..s7 and z1..z33 of one body, for the satellite's orbit at the epoch.
struct PerturberCoefficients {
    double s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0, s6 = 0, s7 = 0;
    double z1 = 0, z2 = 0, z3 = 0;
    double z11 = 0, z12 = 0, z13 = 0, z21 = 0, z22 = 0, z23 = 0, z31 = 0, z32 = 0, z33 = 0;
};

// The resonance terms of an orbit whose secular rates from the sun and moon are `rates`.
[[nodiscard]] ResonanceTerms PrepareResonance(const NearEarthStart& start,
                                              const DeepSpaceRates& rates, double siderealTime);
