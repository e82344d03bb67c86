#pragma once

#include <string>

// Numbers written as plain decimal text in every locale: digits and "." only, the point always
// a full stop whatever the process's numeric locale says.

// A magnitude with at most 7 (float) or 15 (double) significant digits, rounded to the nearest
// last digit (a tie on the exact binary value to even); no sign, no trailing zeros after the
// point, no "0" before the point below 1, no point after a whole number ("45"), "0" for zero.
// Always plain digits, never an exponent: a tiny magnitude gets its zeros after the point
// (1.5e-9 as a float is ".0000000015"), a huge one its zeros before it. The sign of a negative
// argument is ignored; a magnitude that is not finite gives an empty text.
[[nodiscard]] std::string MagnitudeDigits(float magnitude);
[[nodiscard]] std::string MagnitudeDigits(double magnitude);
