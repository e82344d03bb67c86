#pragma once

// Writing element sets in the published two-line layout.

#include "elsets/element_set.h"

#include <string>

// The three lines of a set, each without its line end.
struct ElementSetLines {
    std::string nameLine; // the name as given
    std::string line1;    // 69 characters
    std::string line2;    // 69 characters
};

// Which field of a set does not fit its columns.
enum class ElementFieldError {
    None,
    CatalogNumber,   // not 0..339999
    Epoch,           // not a finite instant in 1957-2056
    MeanMotionDot,   // |ndot / 2| of 1 revolution a day^2 or more
    MeanMotionDdot,  // |nddot / 6| of 1e9 or more
    Bstar,           // |B*| of 1e9 or more
    Inclination,     // not 0..180 degrees
    Angle,           // node, perigee or mean anomaly not finite
    Eccentricity,    // not 0 <= e < 1
    MeanMotion,      // not 5e-9 or more (written as 0.00000001) and below 100 revolutions a day
    ElementNumber,   // not 0..9999
    RevolutionNumber // not 0..99999
};

// Text of an error for messages: "catalogue number out of range", ...
[[nodiscard]] const char* ElementFieldErrorText(ElementFieldError error);

// The lines of `entry`: catalogue number (Alpha-5 above 99999), classification, designator
// (blank-filled or cut to 8 columns), the epoch YYDDD.DDDDDDDD (a day that rounds past the
// year's end goes into the next year), ndot / 2 as " .DDDDDDDD", nddot / 6 and B* as
// " 12345-3", ephemeris type 0, element set number; the inclination, node, perigee and mean
// anomaly in degrees to 4 decimals (the last three in 0..360), the eccentricity to 7 digits,
// the mean motion in revolutions a day to 8 decimals and the revolution number; the checksum
// in column 69 of both. Sets `lines` and returns None, or returns the first field that does not
// fit (`lines` unchanged). Locale-free.
[[nodiscard]] ElementFieldError WriteElementSet(const ElementSetEntry& entry,
                                                ElementSetLines& lines);
