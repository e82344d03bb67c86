#include "orbit/checked.h"

#include "orbit/errors.h"

#include <cmath>
#include <limits>

void RequireFinite(double x) {
    if (!std::isfinite(x))
        throw RuntimeError{ERR_OVERFLOW};
}

double Finite(double x) {
    RequireFinite(x);
    return x;
}

double CheckedSqrt(double x) {
    if (std::isnan(x) || std::isinf(x))
        throw RuntimeError{ERR_OVERFLOW};
    if (x < 0.0)
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    return std::sqrt(x);
}

double CheckedLog(double x) {
    if (std::isnan(x) || std::isinf(x))
        throw RuntimeError{ERR_OVERFLOW};
    if (x <= 0.0)
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    return std::log(x);
}

double CheckedDivide(double a, double b) {
    if (b == 0.0)
        throw RuntimeError{ERR_DIVISION_BY_ZERO};
    RequireFinite(a);
    RequireFinite(b);
    return Finite(a / b);
}

double CheckedPow(double base, double exponent) {
    RequireFinite(base);
    RequireFinite(exponent);
    if (base < 0.0 && std::trunc(exponent) != exponent)
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    if (base == 0.0 && exponent < 0.0)
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    return Finite(std::pow(base, exponent));
}

namespace {

// floor(x) when it lies in [low, high], else error 6.
int64_t FloorInRange(double x, double low, double high) {
    const double whole = std::floor(Finite(x));
    if (whole < low || whole > high)
        throw RuntimeError{ERR_OVERFLOW};
    return static_cast<int64_t>(whole);
}

} // namespace

int16_t FloorToInt16(double x) {
    return static_cast<int16_t>(
        FloorInRange(x, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

int32_t FloorToInt32(double x) {
    return static_cast<int32_t>(
        FloorInRange(x, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

int16_t ToInt16(int64_t x) {
    if (x < std::numeric_limits<int16_t>::min() || x > std::numeric_limits<int16_t>::max())
        throw RuntimeError{ERR_OVERFLOW};
    return static_cast<int16_t>(x);
}

int32_t ToInt32(int64_t x) {
    if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max())
        throw RuntimeError{ERR_OVERFLOW};
    return static_cast<int32_t>(x);
}
