/*
 * Converts the mean motion to the bands' unit, then scans them in ascending order and keeps the
 * last one reached.
 */
#include "fit/considered_eccentricity.h"

#include "orbit/units.h"

double ConsideredEccentricity(double meanMotion) {
    const double revolutionsPerDay = meanMotion * REVOLUTIONS_PER_DAY_PER_RADIAN_PER_MINUTE;
    // 13.4 revolutions a day reaches all four bounds and ends at 0.025.
    double eccentricity = ECCENTRICITY_BANDS.front().eccentricity;
    for (const EccentricityBand& band : ECCENTRICITY_BANDS)
        if (revolutionsPerDay >= band.lowestMeanMotion)
            eccentricity = band.eccentricity;
    return eccentricity;
}
