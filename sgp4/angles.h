#pragma once

// Sines and cosines of angles a little apart. Most angles of the model are an angle already
// known plus a small correction (a Newton step of Kepler's equation, a short-period periodic),
// and turning the known sine and cosine by the correction's series is cheaper than a new sine
// and cosine, to the last bit or two.

#include <algorithm>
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

// Two doubles side by side in one register, for two like computations at once (the sun's and
// the moon's terms): each lane gets the operations it would get alone, so the same bits.
using DoublePair [[gnu::vector_size(16)]] = double;

struct SinCosPair {
    DoublePair sin = {0, 0};
    DoublePair cos = {1, 1};
};

// The nearest multiple k of pi/32 to an angle, in the three parts of pi/32 (Cody and Waite)
// whose first two times k are exact for |k| < 2^20; adding and subtracting the shifter rounds
// to an integer.
inline const double THIRTY_TWO_OVER_PI = 0x1.45f306dc9c883p+3;
inline const double PI_OVER_32_FIRST = 0x1.921fb544p-4;
inline const double PI_OVER_32_SECOND = 0x1.0b4611a6p-38;
inline const double PI_OVER_32_THIRD = 0x1.3198a2e037073p-73;
inline const double ROUNDING_SHIFTER = 0x1.8p52;

// The sine and versine (1 - cos) of the remainder r, |r| <= pi/64, of SinCosOf: of a double,
// or of each lane of a DoublePair.
template <typename Angle> struct RemainderSines { Angle sin, versine; };

template <typename Angle> [[gnu::always_inline]] inline RemainderSines<Angle> SeriesOf(Angle r) {
    const Angle z = r * r;
    const Angle z2 = z * z;
    return {r + r * z * ((-1.0 / 6 + z * (1.0 / 120)) + z2 * (-1.0 / 5040 + z * (1.0 / 362880))),
            z * ((0.5 - z * (1.0 / 24)) + z2 * (1.0 / 720 - z * (1.0 / 40320)))};
}

// The nearest multiple k of pi/32 to `angle` and the remainder r = angle - k pi/32 of SinCosOf:
// of a double, or of each lane of a DoublePair.
template <typename Angle> struct Reduction { Angle k, r; };

template <typename Angle> [[gnu::always_inline]] inline Reduction<Angle> ReductionOf(Angle angle) {
    const Angle k = (angle * THIRTY_TWO_OVER_PI + ROUNDING_SHIFTER) - ROUNDING_SHIFTER;
    return {k, (angle - k * PI_OVER_32_FIRST) - (k * PI_OVER_32_SECOND + k * PI_OVER_32_THIRD)};
}

// A sine and cosine: of a double, or of each lane of a DoublePair.
template <typename Angle> struct Rotation { Angle sin, cos; };

// The table's sine `s` and cosine `c` of k pi/32 turned by the remainder, whose sine and versine
// are `t`: they plus small corrections, which keep their rounding small.
template <typename Angle>
[[gnu::always_inline]] inline Rotation<Angle> TurnedByRemainder(Angle s, Angle c,
                                                                const RemainderSines<Angle>& t) {
    return {s + (c * t.sin - s * t.versine), c - (s * t.sin + c * t.versine)};
}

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
    const Reduction<double> reduced = ReductionOf(angle);
    const SinCos& a = SIN_COS_TABLE.step[static_cast<long long>(reduced.k) & 63];
    const Rotation<double> turned = TurnedByRemainder(a.sin, a.cos, SeriesOf(reduced.r));
    return {turned.sin, turned.cos};
}

// SinCosOf of each of two angles, radians, to the same bits, in one pass of the operations.
[[nodiscard]] inline SinCosPair SinCosOfPair(DoublePair angle) {
    if (!(std::fabs(angle[0]) < 1.0e5 && std::fabs(angle[1]) < 1.0e5)) {
        const SinCos first = SinCosOf(angle[0]);
        const SinCos second = SinCosOf(angle[1]);
        return {DoublePair{first.sin, second.sin}, DoublePair{first.cos, second.cos}};
    }
    const Reduction<DoublePair> reduced = ReductionOf(angle);
    const SinCos& a = SIN_COS_TABLE.step[static_cast<long long>(reduced.k[0]) & 63];
    const SinCos& b = SIN_COS_TABLE.step[static_cast<long long>(reduced.k[1]) & 63];
    const Rotation<DoublePair> turned =
        TurnedByRemainder(DoublePair{a.sin, b.sin}, DoublePair{a.cos, b.cos}, SeriesOf(reduced.r));
    return {turned.sin, turned.cos};
}

// sin and cos of `delta` (a double, or each lane of a DoublePair), whose square is `d2`, by
// their series to as few terms as leave less than 1e-18 for a turn whose square is `longest`
// (to delta^10 at the most, for SMALL_ANGLE).
template <typename Angle>
[[gnu::always_inline]] inline Rotation<Angle> RotationSeries(Angle delta, Angle d2,
                                                             double longest) {
    if (longest <= 4.9e-9) // |delta| <= 7e-5
        return {delta * (1.0 - d2 * (1.0 / 6.0)), 1.0 - d2 * 0.5};
    if (longest <= 6.4e-5) // |delta| <= 8e-3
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

// sin and cos of `delta`, |delta| <= SMALL_ANGLE.
[[nodiscard]] inline SinCos SmallRotation(double delta) {
    const double d2 = delta * delta;
    const Rotation<double> r = RotationSeries(delta, d2, d2);
    return {r.sin, r.cos};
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

// The sines and cosines of two angles, `a`, each turned by its `delta`, both at most
// SMALL_ANGLE: by the series of the longer turn for both (the same bits but where the shorter
// would take fewer terms: then within an ulp).
[[nodiscard]] inline SinCosPair TurnedBySmallPair(const SinCosPair& a, DoublePair delta) {
    const DoublePair d2 = delta * delta;
    const Rotation<DoublePair> r = RotationSeries(delta, d2, std::max(d2[0], d2[1]));
    return {a.sin * r.cos + a.cos * r.sin, a.cos * r.cos - a.sin * r.sin};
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
