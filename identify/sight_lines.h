#pragma once

// The observations of a pass as identification takes them: each a fixed line in space from the
// site toward the satellite, in the frame element sets propagate in.

#include "fit/passes.h"
#include "orbit/records.h"
#include "orbit/time.h"

#include <vector>

// One observation: when, from where and which way.
struct SightLine {
    JulianInstant instant; // UTC of the observation
    Vec3 site;             // the site's position, TEME of date, km
    Vec3 direction;        // unit line of sight from the site, TEME of date
};

// The sight lines of `pass`, one a measurement in its time order, reduced as the fit reduces its
// points: the fit's observation record of each measurement (right ascension and declination in
// TEME of date, azimuth and elevation as measured), its site vector and horizon frame at the
// mean sidereal time, and its line of sight. Raises the errors of that reduction (5, 6, 11).
[[nodiscard]] std::vector<SightLine> SightLinesOf(const Pass& pass);

// Minutes from the Julian date pair `fromJd` + `fromFraction` (an element set's epoch) to
// `instant`, the whole days subtracted before the fractions are added.
[[nodiscard]] double MinutesFrom(double fromJd, double fromFraction, const JulianInstant& instant);
