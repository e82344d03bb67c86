#pragma once

// Sines and cosines of angles a little apart. Most angles of the model are an angle already
// known plus a small correction (a Newton step of Kepler's equation, a short-period periodic),
// and turning the known sine and cosine by the correction's series is several times faster
// than a new sine and cosine, to the last bit or two.

#include <cmath>

struct SinCos {
    double sin = 0;
    double cos = 1;
};

// Corrections up to this many radians are turned by series (to delta^10: remainder below
// 2e-18); larger ones get a new sine.
inline const double SMALL_ANGLE = 0.12;

// sin and cos of `angle`, radians, to an ulp or two. The angle is reduced by the nearest
// multiple k of pi/2, in three parts of pi/2 (Cody and Waite) whose first two times k are exact
// for |k| < 2^20, to |r| <= pi/4, where the series of sin to r^17 and of cos to r^16 leave
// less than 1e-17; beyond 1e5 radians the library's sin and cos serve. About twice as fast as
// the library's sincos, and inlined.
[[nodiscard]] inline SinCos SinCosOf(double angle) {
    if (!(std::fabs(angle) < 1.0e5))
        return {std::sin(angle), std::cos(angle)};
    const double twoOverPi = 0x1.45f306dc9c883p-1;
    const double pio2First = 0x1.921fb544p+0, pio2Second = 0x1.0b4611a6p-34;
    const double pio2Third = 0x1.3198a2e037073p-69;
    const double shifter = 0x1.8p52; // adding and subtracting it rounds to an integer
    const double k = (angle * twoOverPi + shifter) - shifter;
    const double r = ((angle - k * pio2First) - k * pio2Second) - k * pio2Third;
    // The series in z = r^2, summed by Estrin's scheme: pairs of terms, then pairs of pairs,
    // which shortens the chain of dependent operations against Horner's.
    const double z = r * r;
    const double z2 = z * z;
    const double z4 = z2 * z2;
    const double sinSeries =
        ((-1.0 / 6 + z * (1.0 / 120)) + z2 * (-1.0 / 5040 + z * (1.0 / 362880))) +
        z4 * ((-1.0 / 39916800 + z * (1.0 / 6227020800)) +
              z2 * (-1.0 / 1307674368000 + z * (1.0 / 355687428096000)));
    const double cosSeries =
        ((1.0 / 24 + z * (-1.0 / 720)) + z2 * (1.0 / 40320 + z * (-1.0 / 3628800))) +
        z4 * ((1.0 / 479001600 + z * (-1.0 / 87178291200)) + z2 * (1.0 / 20922789888000));
    const double sinR = r + r * z * sinSeries;
    const double cosR = 1.0 - 0.5 * z + z2 * cosSeries;
    switch (static_cast<long long>(k) & 3) {
    case 0:
        return {sinR, cosR};
    case 1:
        return {cosR, -sinR};
    case 2:
        return {-sinR, -cosR};
    default:
        return {-cosR, sinR};
    }
}

// sin and cos of an angle turned by `delta`, |delta| <= SMALL_ANGLE, from those of the angle:
// by the series of sin and cos of delta, as few terms as leave less than 1e-18 (to delta^10 at
// the most).
[[nodiscard]] inline SinCos TurnedBySmall(const SinCos& a, double delta) {
    const double d2 = delta * delta;
    double sinDelta = 0;
    double cosDelta = 0;
    if (d2 <= 4.9e-9) { // |delta| <= 7e-5
        sinDelta = delta * (1.0 - d2 * (1.0 / 6.0));
        cosDelta = 1.0 - d2 * 0.5;
    } else if (d2 <= 6.4e-5) { // |delta| <= 8e-3
        sinDelta = delta * (1.0 - d2 * (1.0 / 6.0) * (1.0 - d2 * (1.0 / 20.0)));
        cosDelta = 1.0 - d2 * 0.5 * (1.0 - d2 * (1.0 / 12.0) * (1.0 - d2 * (1.0 / 30.0)));
    } else {
        sinDelta =
            delta * (1.0 - d2 * (1.0 / 6.0) *
                               (1.0 - d2 * (1.0 / 20.0) *
                                          (1.0 - d2 * (1.0 / 42.0) * (1.0 - d2 * (1.0 / 72.0)))));
        cosDelta =
            1.0 - d2 * 0.5 *
                      (1.0 - d2 * (1.0 / 12.0) *
                                 (1.0 - d2 * (1.0 / 30.0) *
                                            (1.0 - d2 * (1.0 / 56.0) * (1.0 - d2 * (1.0 / 90.0)))));
    }
    return {a.sin * cosDelta + a.cos * sinDelta, a.cos * cosDelta - a.sin * sinDelta};
}

// sin and cos of the sum, the difference, and the double of angles.
[[nodiscard]] inline SinCos SumOf(const SinCos& a, const SinCos& b) {
    return {a.sin * b.cos + a.cos * b.sin, a.cos * b.cos - a.sin * b.sin};
}
[[nodiscard]] inline SinCos DifferenceOf(const SinCos& a, const SinCos& b) {
    return {a.sin * b.cos - a.cos * b.sin, a.cos * b.cos + a.sin * b.sin};
}
[[nodiscard]] inline SinCos DoubleOf(const SinCos& a) {
    return {2.0 * a.sin * a.cos, a.cos * a.cos - a.sin * a.sin};
}

// sin and cos of `angle + delta` from those of `angle`: turned by series when |delta| <=
// SMALL_ANGLE, else anew.
[[nodiscard]] inline SinCos Turned(const SinCos& a, double angle, double delta) {
    if (std::fabs(delta) <= SMALL_ANGLE)
        return TurnedBySmall(a, delta);
    return SinCosOf(angle + delta);
}

// `angle` less a whole number of turns toward zero, as fmod(angle, 2 pi) gives it (to the
// rounding of k * 2 pi), without fmod's slow exact division.
[[nodiscard]] inline double ReducedAngle(double angle) {
    const double twoPi = 6.283185307179586;
    if (!(std::fabs(angle) < 1.0e15))
        return std::fmod(angle, twoPi);
    const double turns = static_cast<double>(static_cast<long long>(angle * (1.0 / twoPi)));
    return angle - turns * twoPi;
}
