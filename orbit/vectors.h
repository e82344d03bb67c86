#pragma once

#include "orbit/checked.h"
#include "orbit/records.h"
#include "orbit/units.h"

#include <cmath>

// Vector algebra in the components of Vec3 and Mat3 (any unit; the result has the operands'
// units multiplied). Each operation raises 6 when a result component overflows or an operand
// already holds an infinity or NaN; none raises anything else.

// a . b, accumulated from 0 in component order.
[[nodiscard]] double VecDot(const Vec3& a, const Vec3& b);
// a - b.
[[nodiscard]] Vec3 VecSub(const Vec3& a, const Vec3& b);
// a x b, the right-handed cross product.
[[nodiscard]] Vec3 VecCross(const Vec3& a, const Vec3& b);
// s * a.
[[nodiscard]] Vec3 VecScale(const Vec3& a, double s);
// Length of v: the square root of v . v.
[[nodiscard]] double VecNorm(const Vec3& v);
// M x, i outer and j inner, each sum accumulated from 0.
[[nodiscard]] Vec3 MatVecMul(const Mat3& m, const Vec3& x);

// Angle in radians, 0 to 2*PI, whose cosine and sine are in the ratio x : y: the arctangent of
// y / x with its quadrant resolved from the signs, as atan2 does but over 0..2*PI.
// x == 0 gives HALF_PI when y >= 0, else HALF_PI + PI: it never divides by zero.
// Raises RuntimeError 6 when y / x overflows.
[[nodiscard]] double AngleOf(double x, double y);

// Estimated time of flight, canonical time units, between radii ra and rb (Earth radii) across
// an angle whose sine is s: s * min(ra, rb) * sqrt(max(ra, rb)). On a circle of radius r (with
// the gravitational parameter 1) it is r^1.5 * s, the time to sweep an angle of s radians, so
// for short arcs it is the circular-orbit time of flight; the solver falls back on it where no
// conic fits. Raises 5 for a negative radius, 6 on overflow.
[[nodiscard]] double ApproxTransferTime(double ra, double rb, double s);

// Brings d (degrees) into 0..360 by whole turns; 360 stays 360 and 720 becomes 360.
// Raises 6 when d is not finite.
void NormalizeDegrees(double& d);

// The small vector operations, inline: the residual evaluation calls them dozens of times, and a
// call apiece would cost as much as their checks.

// The vector itself; raises 6 when a component overflowed.
[[nodiscard]] inline Vec3 FiniteVec(const Vec3& a) {
    // One test of the three, unrolled: a loop would keep the vector in memory.
    if (!(std::isfinite(a.v[0]) && std::isfinite(a.v[1]) && std::isfinite(a.v[2]))) [[unlikely]]
        RaiseOverflow();
    return a;
}

[[nodiscard]] inline double VecDot(const Vec3& a, const Vec3& b) {
    double sum = 0.0;
    for (int i = 1; i <= 3; ++i)
        sum = sum + At(a, i) * At(b, i);
    return Finite(sum);
}

[[nodiscard]] inline Vec3 VecSub(const Vec3& a, const Vec3& b) {
    Vec3 result;
    for (int i = 1; i <= 3; ++i)
        At(result, i) = At(a, i) - At(b, i);
    return FiniteVec(result);
}

[[nodiscard]] inline Vec3 VecCross(const Vec3& a, const Vec3& b) {
    Vec3 result;
    At(result, 1) = At(a, 2) * At(b, 3) - At(a, 3) * At(b, 2);
    At(result, 2) = At(a, 3) * At(b, 1) - At(a, 1) * At(b, 3);
    At(result, 3) = At(a, 1) * At(b, 2) - At(a, 2) * At(b, 1);
    return FiniteVec(result);
}

[[nodiscard]] inline Vec3 VecScale(const Vec3& a, double s) {
    Vec3 result;
    for (int i = 1; i <= 3; ++i)
        At(result, i) = s * At(a, i);
    return FiniteVec(result);
}

[[nodiscard]] inline double VecNorm(const Vec3& v) {
    // The same sum of squares, accumulated from 0 in component order.
    return CheckedSqrt(VecDot(v, v));
}

[[nodiscard]] inline double AngleOf(double x, double y) {
    if (x == 0.0)
        return y >= 0.0 ? HALF_PI : HALF_PI + PI;
    const double angle = std::atan(CheckedDivide(y, x));
    if (x > 0.0)
        return y < 0.0 ? angle + TWO_PI : angle;
    return angle + PI;
}
