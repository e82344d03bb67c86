#pragma once

#include "forward_model.h"

#include <string>

// The site of the synthetic lines, station 0001, as a line of a station list.
inline const std::string SYNTHETIC_STATION = "0001 XX   39.7392 -104.9903   1655  test site\n";

// The IOD line (angle format 1, equinox J2000) of `orbit` seen from station 0001 at
// 2024-03-15 12:00 UTC plus `seconds` (within 12 hours), the angles rounded to the format's
// digits (0.1 s of right ascension, 1" of declination) and the time to the millisecond; the
// object number `object` (0..99999) in columns 1-5. The orbit's epoch is 12:00.
[[nodiscard]] std::string IodLineOf(const TrueOrbit& orbit, int object, double seconds);
