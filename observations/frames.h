#pragma once

#include "observations/measurement.h"

// A direction on the sky.
struct Direction {
    double rightAscension = 0; // degrees, 0 <= ra < 360
    double declination = 0;    // degrees
};

// The right ascension and declination of `m` in the frame two-line elements are read in: the
// true equator and mean equinox of the observation's date (TEME), with ERFA. The observation's
// UTC becomes TT through TAI (a leap-second table that is out of date far in the future is
// accepted). The equinox of the measurement's epoch code:
// - 5: mean equator and equinox of J2000.0 (FK5; taken as the ICRS, within the frame bias);
// - 4: B1950.0 FK4, to J2000.0 FK5 by eraFk45z (no proper motion) at the observation's epoch;
// - 1, 2, 3 (B1855.0, B1875.0, B1900.0) and 6 (J2050.0): mean equator and equinox of that
//   epoch, precessed to J2000.0 by IAU 1976 precession;
// - 0: the MEAN equator and equinox of the observation's date (star charts of date give mean
//   places).
// Then J2000.0 to true of date by IAU 1976 precession and IAU 1980 nutation, and
// RA(TEME) = RA(true) - EE with the IAU 1994 equation of the equinoxes (GAST = GMST + EE).
// The frame matrix is evaluated at the middle of the 0.001-day (86 s) interval of TT that holds
// the observation, within 0.001" of its value at the instant; each thread keeps its last one,
// so a pass costs one evaluation, and the result depends on the measurement alone.
// Azimuth and elevation are returned as they are (angle1, angle2).
// Raises RuntimeError 5 when the date or time is not one ERFA accepts or the epoch code is not
// 0..6 (a reader never gives such a measurement).
[[nodiscard]] Direction ToTemeOfDate(const Measurement& m);

// The inverse: a TEME of date direction at the time of `m` in the equinox of m.epochCode
// (for writing lines in a given equinox). Same errors as ToTemeOfDate.
[[nodiscard]] Direction FromTemeOfDate(const Direction& teme, const Measurement& m);
