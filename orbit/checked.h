#pragma once

#include <cstdint>

// Checked arithmetic of the orbit determination: each helper raises the RuntimeError of the
// failure where it happens, so that no NaN or infinity ever leaves the library.
// An infinite or NaN operand can only be the trace of an earlier overflow, so it raises 6.

// Raises 6 when x is infinite or NaN.
void RequireFinite(double x);

// x itself; raises 6 when x is infinite or NaN (a result out of the range of a double).
[[nodiscard]] double Finite(double x);

// Square root of x; raises 5 when x is negative, 6 when x is not finite.
[[nodiscard]] double CheckedSqrt(double x);

// Natural logarithm of x; raises 5 when x is 0 or negative, 6 when x is not finite.
[[nodiscard]] double CheckedLog(double x);

// a / b; raises 11 when b is 0 (0 / 0 too), 6 when an operand or the quotient is not finite.
[[nodiscard]] double CheckedDivide(double a, double b);

// base to the power exponent; raises 5 for a negative base with a non-integer exponent and for
// 0 to a negative power, 6 when an operand or the result is not finite. 0^0 is 1.
[[nodiscard]] double CheckedPow(double base, double exponent);

// floor(x) as a 16-bit or 32-bit integer; raises 6 when it is out of the type's range.
[[nodiscard]] int16_t FloorToInt16(double x);
[[nodiscard]] int32_t FloorToInt32(double x);

// An integer result as a 16-bit or 32-bit integer; raises 6 when it is out of range.
[[nodiscard]] int16_t ToInt16(int64_t x);
[[nodiscard]] int32_t ToInt32(int64_t x);
