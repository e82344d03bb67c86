#include "orbit/vectors.h"

#include "orbit/checked.h"

#include <cmath>

Vec3 MatVecMul(const Mat3& m, const Vec3& x) {
    Vec3 result;
    for (int i = 1; i <= 3; ++i) {
        double sum = 0.0;
        for (int j = 1; j <= 3; ++j)
            sum = sum + At(m, i, j) * At(x, j);
        At(result, i) = sum;
    }
    return FiniteVec(result);
}

double ApproxTransferTime(double ra, double rb, double s) {
    const double product = rb > ra ? ra * CheckedSqrt(rb) : rb * CheckedSqrt(ra);
    return Finite(s * product);
}

void NormalizeDegrees(double& d) {
    // Whole turns are taken off one at a time. Far outside 0..360 they are first taken off by
    // the exact remainder, which reaches the value the loop would reach (each step of the loop
    // is exact there) without looping for ever on a huge angle.
    const double farTurns = 16.0 * 360.0;
    if (std::fabs(Finite(d)) > farTurns)
        d = std::fmod(d, 360.0) + (d > 0.0 ? 720.0 : -720.0);
    while (true) {
        if (d >= 0.0 && d <= 360.0)
            return;
        if (d < 0.0)
            d = d + 360.0;
        else
            d = d - 360.0;
    }
}
