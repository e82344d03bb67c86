#include "orbit/vectors.h"

// Placeholder until the vector primitives land.
double VecDot(const Vec3&, const Vec3&) { return 0; }
Vec3 VecSub(const Vec3& a, const Vec3&) { return a; }
Vec3 VecCross(const Vec3& a, const Vec3&) { return a; }
Vec3 VecScale(const Vec3& a, double) { return a; }
double VecNorm(const Vec3&) { return 0; }
Vec3 MatVecMul(const Mat3&, const Vec3& x) { return x; }
double AngleOf(double, double) { return 0; }
double ApproxTransferTime(double, double, double) { return 0; }
void NormalizeDegrees(double&) {}
