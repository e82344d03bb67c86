#pragma once

// The steps of the model that its files share; not part of its interface.

#include "sgp4/angles.h"
#include "sgp4/constants.h"
#include "sgp4/model.h"

// Greenwich mean sidereal time, radians 0..2 pi, at a UT1 Julian date (IAU 1982 polynomial).
[[nodiscard]] double SiderealTime(double julianDate);

// The J3 long-period coefficients a_yN (aycof) and of the mean longitude (xlcof) at an
// inclination; the divisor 1 + cos i is kept from zero at 180 degrees.
[[gnu::always_inline]] inline void
LongPeriodCoefficients(double sinInclination, double cosInclination, double& aycof, double& xlcof) {
    const double divisor =
        std::fabs(cosInclination + 1.0) > 1.5e-12 ? 1.0 + cosInclination : 1.5e-12;
    xlcof = -0.25 * J3_OVER_J2 * sinInclination * (3.0 + 5.0 * cosInclination) / divisor;
    aycof = -0.5 * J3_OVER_J2 * sinInclination;
}

// The near-Earth terms of a set: Brouwer mean motion from the Kozai one, secular rates and drag
// coefficients. `semiMajorAxis` (a0'', Earth radii) and the drag's `sfour` term (s, Earth radii)
// are returned for the deep-space and higher-order drag terms.
struct NearEarthStart {
    NearEarthTerms terms;
    double semiMajorAxis = 0; // a0'', Earth radii
    double perigeeRadius = 0; // a0'' (1 - e0), Earth radii
    double sfour = 0;         // s of the density function, Earth radii
    double tsi = 0;           // 1 / (a0'' - s)
    double perigeeRate = 0;   // xpidot: argpdot + nodedot, radians per minute
};
[[nodiscard]] NearEarthStart PrepareNearEarth(const MeanElements& elements);

// The drag terms of order t^3 and beyond (D2, D3, D4 and the t^3..t^5 coefficients), which
// orbits with perigees above 220 km keep.
void AddHigherDragTerms(const NearEarthStart& start, NearEarthTerms& terms);

// The deep-space terms of a set at `epochDays` (days from 1950 January 0.0 UT): lunar-solar
// periodic coefficients, their secular rates, and the resonance terms.
[[nodiscard]] DeepSpaceTerms PrepareDeepSpace(const NearEarthStart& start, double epochDays,
                                              double siderealTime);

// The resonance integration's state at the epoch, with its derivatives.
[[nodiscard]] ResonanceState ResonanceAtEpoch(const NearEarthTerms& near, const ResonanceTerms& r);

// Mean elements at a time, between the secular update and the periodics.
struct MeanState {
    double meanMotion = 0; // radians per minute
    double eccentricity = 0;
    double inclination = 0; // radians
    double raan = 0;
    double argPerigee = 0;
    double meanAnomaly = 0;
};

// The resonance integration's state at the first whole step of 720 minutes within a step of
// `minutes` after the epoch, as the integration from the epoch reaches it, with the
// derivatives there: from the last state kept (StoreResonanceStates) before it, else the
// epoch's.
[[nodiscard]] ResonanceState IntegrateResonance(const NearEarthTerms& near, const ResonanceTerms& r,
                                                double minutes);
