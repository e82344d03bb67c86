#pragma once

#include "orbit/records.h"

#include <string>

// The eight texts of one result, shown on the screen and written into the element-set file
// unchanged, so that both agree digit for digit.
struct ResultTexts {
    std::string year;         // epochYear, 2 digits with a leading zero
    std::string day;          // epochDay, 12 characters
    std::string meanMotion;   // revolutions per day, 12 characters
    std::string meanAnomaly;  // degrees, 0..360, 8 characters
    std::string eccentricity; // the 7 digits after the decimal point
    std::string inclination;  // degrees, not brought into 0..360, 8 characters
    std::string argPerigee;   // degrees, 0..360, 8 characters
    std::string raan;         // degrees, 0..360, 8 characters
};

// Value written with its decimal point in column 4, zero-filled and cut to `width` characters:
// rounded to 15 significant digits first, then the digits beyond the width are cut, never
// rounded. Raises 6 for a value that is not finite.
[[nodiscard]] std::string FormatFixed(double value, int width);

// The texts of `elements`, angles converted from radians and mean motion from radians per
// minute. Raises 6 for a value that is not finite and 9 for an epoch year outside 0..99.
[[nodiscard]] ResultTexts MakeResultTexts(const ElementSet& elements);
