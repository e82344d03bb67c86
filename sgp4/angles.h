#pragma once

// Sines and cosines of angles a little apart. Most angles of the model are an angle already
// known plus a small correction (a Newton step of Kepler's equation, a short-period periodic),
// and turning the known sine and cosine by the correction's series is cheaper than a new sine
// and cosine, to the last bit or two.

#include <cmath>

struct SinCos {
    double sin = 0;
    double cos = 1;
};

// Corrections up to this many radians are turned by series (to delta^10: remainder below
// 2e-18); larger ones get a new sine.
inline const double SMALL_ANGLE = 0.12;

// The sines and cosines of the 64 multiples of pi/32 in a turn, from which SinCosOf turns,
// each the nearest double to its value: made in extended precision, whose pi is off by less
// than 1e-19; the zeros at the quarters, which would show only that error, are made exact.
struct SinCosTable {
    SinCos step[64];
};

[[nodiscard]] inline SinCosTable MakeSinCosTable() {
    const long double pi = 3.141592653589793238462643383279502884L;
    SinCosTable table;
    for (int j = 0; j < 64; ++j) {
        const long double angle = pi * j / 32;
        const double sin = static_cast<double>(std::sin(angle));
        const double cos = static_cast<double>(std::cos(angle));
        table.step[j] = {std::fabs(sin) < 1e-18 ? 0.0 : sin, std::fabs(cos) < 1e-18 ? 0.0 : cos};
    }
    return table;
}

inline const SinCosTable SIN_COS_TABLE = MakeSinCosTable();

// sin and cos of `angle`, radians, to an ulp or two. The angle is reduced by the nearest
// multiple k of pi/32, in three parts of pi/32 (Cody and Waite) whose first two times k are
// exact for |k| < 2^20, to |r| <= pi/64, and the table's sine and cosine of k pi/32 are
// turned by r: the series of sin r to r^9 and of 1 - cos r to r^8 leave less than 1e-19.
// Beyond 1e5 radians the library's sin and cos serve. About twice as fast as the library's
// sincos, and inlined. The two small parts of the reduction, and the series' terms
// in pairs (Estrin's scheme), are summed apart before they meet, which shortens the chain of
// operations that wait on each other.
[[nodiscard]] inline SinCos SinCosOf(double angle) {
    if (!(std::fabs(angle) < 1.0e5))
        return {std::sin(angle), std::cos(angle)};
    const double thirtyTwoOverPi = 0x1.45f306dc9c883p+3;
    const double stepFirst = 0x1.921fb544p-4, stepSecond = 0x1.0b4611a6p-38;
    const double stepThird = 0x1.3198a2e037073p-73;
    const double shifter = 0x1.8p52; // adding and subtracting it rounds to an integer
    const double k = (angle * thirtyTwoOverPi + shifter) - shifter;
    const double r = (angle - k * stepFirst) - (k * stepSecond + k * stepThird);
    const double z = r * r;
    const double z2 = z * z;
    const double sinR =
        r + r * z * ((-1.0 / 6 + z * (1.0 / 120)) + z2 * (-1.0 / 5040 + z * (1.0 / 362880)));
    const double versine = z * ((0.5 - z * (1.0 / 24)) + z2 * (1.0 / 720 - z * (1.0 / 40320)));
    // The table's sine and cosine plus small corrections, which keep their rounding small.
    const SinCos& a = SIN_COS_TABLE.step[static_cast<long long>(k) & 63];
    return {a.sin + (a.cos * sinR - a.sin * versine), a.cos - (a.sin * sinR + a.cos * versine)};
}

// sin and cos of `delta`, |delta| <= SMALL_ANGLE: by their series, as few terms as leave less
// than 1e-18 (to delta^10 at the most).
[[nodiscard]] inline SinCos SmallRotation(double delta) {
    const double d2 = delta * delta;
    if (d2 <= 4.9e-9) // |delta| <= 7e-5
        return {delta * (1.0 - d2 * (1.0 / 6.0)), 1.0 - d2 * 0.5};
    if (d2 <= 6.4e-5) // |delta| <= 8e-3
        return {delta * (1.0 - d2 * (1.0 / 6.0) * (1.0 - d2 * (1.0 / 20.0))),
                1.0 - d2 * 0.5 * (1.0 - d2 * (1.0 / 12.0) * (1.0 - d2 * (1.0 / 30.0)))};
    return {delta * (1.0 - d2 * (1.0 / 6.0) *
                               (1.0 - d2 * (1.0 / 20.0) *
                                          (1.0 - d2 * (1.0 / 42.0) * (1.0 - d2 * (1.0 / 72.0))))),
            1.0 -
                d2 * 0.5 *
                    (1.0 - d2 * (1.0 / 12.0) *
                               (1.0 - d2 * (1.0 / 30.0) *
                                          (1.0 - d2 * (1.0 / 56.0) * (1.0 - d2 * (1.0 / 90.0)))))};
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

// sin and cos of an angle turned by `delta`, |delta| <= SMALL_ANGLE, from those of the angle.
[[nodiscard]] inline SinCos TurnedBySmall(const SinCos& a, double delta) {
    return SumOf(a, SmallRotation(delta));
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
