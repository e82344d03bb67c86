#pragma once

#include "orbit/records.h"

#include <cmath>

// Constants of the orbit determination, computed once before main and never changed.
inline const double PI = 4.0 * std::atan(1.0);
inline const double TWO_PI = PI * 2.0;
inline const double HALF_PI = PI / 2.0;
inline const double DEG_TO_RAD = PI / 180.0;
inline const double RAD_TO_DEG = 180.0 / PI;
// Mean motion, radians per minute, of an orbit whose semi-major axis is one Earth radius.
inline const double KE = std::sqrt(398600.5) / std::pow(6378.14, 1.5) * 60.0;

// a . b, accumulated from 0 in component order.
[[nodiscard]] double VecDot(const Vec3& a, const Vec3& b);
// a - b.
[[nodiscard]] Vec3 VecSub(const Vec3& a, const Vec3& b);
// a x b.
[[nodiscard]] Vec3 VecCross(const Vec3& a, const Vec3& b);
// s * a.
[[nodiscard]] Vec3 VecScale(const Vec3& a, double s);
// Length of v.
[[nodiscard]] double VecNorm(const Vec3& v);
// M x, i outer and j inner.
[[nodiscard]] Vec3 MatVecMul(const Mat3& m, const Vec3& x);

// Angle in radians, 0 to 2*PI, whose cosine and sine are in the ratio x : y.
// x == 0 gives HALF_PI when y >= 0, else HALF_PI + PI: it never divides by zero.
// Raises RuntimeError 6 when y / x overflows.
[[nodiscard]] double AngleOf(double x, double y);

// Circular-orbit time of flight estimate: s * min(ra, rb) * sqrt(max(ra, rb)).
// Raises 5 for a negative radius.
[[nodiscard]] double ApproxTransferTime(double ra, double rb, double s);

// Brings d (degrees) into 0..360 by whole turns; 360 stays 360 and 720 becomes 360.
void NormalizeDegrees(double& d);
