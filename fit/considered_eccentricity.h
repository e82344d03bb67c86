#pragma once

#include <array>

// The eccentricity a circular fit considers: what each component of the eccentricity vector of
// an orbit of its mean motion may be, 1-sigma, as the catalogue of published sets shows it.

// One band of mean motion and its considered eccentricity.
struct EccentricityBand {
    double lowestMeanMotion = 0; // revolutions per day: the band runs from here to the next one's
    double eccentricity = 0;     // 1-sigma of each component of the eccentricity vector
};

// The bands, from the objects of elsets/catalog.tle (each object counted once, at the medians of
// its sets' mean motion and eccentricity): per band, the x such that of its objects' eccentricity
// vectors, seen along a direction of any angle to them, 5 % reach beyond x, i.e. the mean over
// the objects of (2 / pi) acos(min(1, x / e)) is 0.05; a third of x, rounded up to two digits, so
// that a circle's 3 sigma holds what 95 % of the orbits of its band move it by. Geostationary
// orbits are mostly near-circular, but about one in seven geosynchronous objects has an
// eccentricity near 0.1; low orbits hold a group near 0.06-0.09 at 13.4 revolutions a day;
// between the two (0.9 / 1.1 to 11 revolutions a day) they are Molniya, transfer and other
// eccentric orbits, which a circle does not describe (its fit then says so).
inline constexpr std::array<EccentricityBand, 4> ECCENTRICITY_BANDS = {{
    {0.0, 0.28},   // beyond geostationary (7 objects, median e 0.82)
    {0.9, 0.031},  // geostationary (197 objects, median e 0.0014; x 0.091)
    {1.1, 0.24},   // between (42 objects, median e 0.68)
    {11.0, 0.025}, // low (92 objects, median e 0.0056; x 0.074)
}};

// The considered eccentricity, per component, of a circular orbit of `meanMotion` (radians per
// minute): that of the band holding it; a mean motion below every band's (0 or negative)
// takes the first band's.
[[nodiscard]] double ConsideredEccentricity(double meanMotion);
