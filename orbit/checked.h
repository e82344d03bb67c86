#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

// Checked arithmetic of the orbit determination: each helper raises the RuntimeError of the
// failure where it happens, so that no NaN or infinity ever leaves the library.
// An infinite or NaN operand can only be the trace of an earlier overflow, so it raises 6.
// The helpers are inline: they run about a hundred times in every residual evaluation, and a
// call apiece would cost as much as the formulas themselves. Only the raising is out of line.

// Raise RuntimeError 5, 6 and 11; never return.
[[noreturn]] void RaiseInvalidArgument();
[[noreturn]] void RaiseOverflow();
[[noreturn]] void RaiseDivisionByZero();

// Raises 6 when x is infinite or NaN.
inline void RequireFinite(double x) {
    if (!std::isfinite(x)) [[unlikely]]
        RaiseOverflow();
}

// x itself; raises 6 when x is infinite or NaN (a result out of the range of a double).
[[nodiscard]] inline double Finite(double x) {
    RequireFinite(x);
    return x;
}

// Square root of x; raises 5 when x is negative, 6 when x is not finite.
[[nodiscard]] inline double CheckedSqrt(double x) {
    RequireFinite(x);
    if (x < 0.0) [[unlikely]]
        RaiseInvalidArgument();
    return std::sqrt(x);
}

// Natural logarithm of x; raises 5 when x is 0 or negative, 6 when x is not finite.
[[nodiscard]] inline double CheckedLog(double x) {
    RequireFinite(x);
    if (x <= 0.0) [[unlikely]]
        RaiseInvalidArgument();
    return std::log(x);
}

// a / b; raises 11 when b is 0 (0 / 0 too), 6 when an operand or the quotient is not finite.
[[nodiscard]] inline double CheckedDivide(double a, double b) {
    if (b == 0.0) [[unlikely]]
        RaiseDivisionByZero();
    // A non-finite a makes the quotient non-finite; a non-finite b may not (1 / inf is 0).
    const double quotient = a / b;
    if (!std::isfinite(quotient) || !std::isfinite(b)) [[unlikely]]
        RaiseOverflow();
    return quotient;
}

// base to the power exponent; raises 5 for a negative base with a non-integer exponent and for
// 0 to a negative power, 6 when an operand or the result is not finite. 0^0 is 1.
[[nodiscard]] inline double CheckedPow(double base, double exponent) {
    RequireFinite(base);
    RequireFinite(exponent);
    if (base < 0.0 && std::trunc(exponent) != exponent) [[unlikely]]
        RaiseInvalidArgument();
    if (base == 0.0 && exponent < 0.0) [[unlikely]]
        RaiseInvalidArgument();
    return Finite(std::pow(base, exponent));
}

// floor(x) when it lies in [low, high]; raises 6 otherwise and when x is not finite.
[[nodiscard]] inline int64_t FloorInRange(double x, double low, double high) {
    const double whole = std::floor(Finite(x));
    if (whole < low || whole > high) [[unlikely]]
        RaiseOverflow();
    return static_cast<int64_t>(whole);
}

// floor(x) as a 16-bit or 32-bit integer; raises 6 when it is out of the type's range.
[[nodiscard]] inline int16_t FloorToInt16(double x) {
    return static_cast<int16_t>(
        FloorInRange(x, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}
[[nodiscard]] inline int32_t FloorToInt32(double x) {
    return static_cast<int32_t>(
        FloorInRange(x, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// An integer result as a 16-bit or 32-bit integer; raises 6 when it is out of range.
[[nodiscard]] inline int16_t ToInt16(int64_t x) {
    if (x < std::numeric_limits<int16_t>::min() || x > std::numeric_limits<int16_t>::max())
        [[unlikely]]
        RaiseOverflow();
    return static_cast<int16_t>(x);
}
[[nodiscard]] inline int32_t ToInt32(int64_t x) {
    if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max())
        [[unlikely]]
        RaiseOverflow();
    return static_cast<int32_t>(x);
}
