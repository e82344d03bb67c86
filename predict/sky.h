#pragma once

#include "orbit/time.h"

#include <array>

// What the sky is at an instant, the same for every object and station: the turn from TEME to
// the mean equator and equinox of J2000.0, and where the Sun is.
struct SkyFrame {
    std::array<double, 9> temeToJ2000 = {1, 0, 0, 0, 1, 0, 0, 0, 1}; // row by row
    std::array<double, 3> sun = {0, 0, 0};                           // geocentric Sun, km, TEME
};

// The sky at a UTC instant. The turn is the project's J2000-to-TEME conversion
// (observations/frames.h) read backwards: FromTemeOfDate maps each TEME axis, and the three
// images are the matrix's columns. The Sun is the Earth's heliocentric position of ERFA's
// eraEpv00 (at TT from UTC through TAI) negated, interpolated between nodes 0.1 day apart
// (within 0.1 arcsecond), in the ICRS, taken as J2000.0 (the frame bias is 0.02"), and turned
// into TEME. Raises RuntimeError 5 when ERFA refuses the date.
[[nodiscard]] SkyFrame SkyAt(const JulianInstant& instant);

// TEME vector `v` in J2000.0 coordinates.
[[nodiscard]] std::array<double, 3> TemeToJ2000(const SkyFrame& sky,
                                                const std::array<double, 3>& v);
