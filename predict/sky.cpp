#include "predict/sky.h"

#include "observations/frames.h"
#include "orbit/errors.h"

#include <cmath>
#include <cstdint>
#include <erfa.h>
#include <erfam.h>
#include <tuple>

namespace {

// A measurement at `instant` in right ascension and declination of J2000.0, the frames'
// conversions' description of a time and an equinox.
Measurement J2000MeasurementAt(const JulianInstant& instant) {
    int year = 0, month = 0, day = 0;
    double fraction = 0;
    if (eraJd2cal(instant.julianDayNumber, instant.dayFraction, &year, &month, &day, &fraction) !=
        0)
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    Measurement m;
    m.year = static_cast<int16_t>(year);
    m.month = static_cast<int16_t>(month);
    m.day = static_cast<int16_t>(day);
    const double hours = fraction * 24;
    m.hour = static_cast<int16_t>(std::floor(hours));
    const double minutes = (hours - m.hour) * 60;
    m.minute = static_cast<int16_t>(std::floor(minutes));
    m.second = (minutes - m.minute) * 60;
    m.kind = AngleKind::RightAscensionDeclination;
    m.epochCode = 5;
    return m;
}

std::array<double, 3> UnitVector(const Direction& d) {
    double v[3];
    eraS2c(d.rightAscension * ERFA_DD2R, d.declination * ERFA_DD2R, v);
    return {v[0], v[1], v[2]};
}

// The geocentric Sun in the ICRS, km, at TT `tt1 + tt2`: the Earth's heliocentric position of
// eraEpv00 negated (TDB taken as TT: they differ by under 2 ms).
std::array<double, 3> SunAtNode(double tt1, double tt2) {
    double heliocentric[2][3], barycentric[2][3];
    // Status 1 is a date outside 1900-2100, where the series is less accurate but still far
    // better than the shadow needs.
    std::ignore = eraEpv00(tt1, tt2, heliocentric, barycentric);
    const double kilometres = ERFA_DAU / 1000;
    return {-heliocentric[0][0] * kilometres, -heliocentric[0][1] * kilometres,
            -heliocentric[0][2] * kilometres};
}

// eraEpv00 sums thousands of terms (40 us); the Sun is taken at nodes SUN_NODE_DAYS apart and
// interpolated linearly between them. Over 0.1 day the Sun turns 1.7e-3 radian about the Earth,
// so the chord departs from the arc by 1/8 of its square: 0.08 arcsecond, 3 m of the shadow's
// edge at a low orbit. Each thread keeps the last two nodes; the value depends on the instant
// alone.
constexpr double SUN_NODE_DAYS = 0.1;

struct SunNodes {
    int64_t node = -1; // number of the first node since J2000.0 (TT); -1: none yet
    std::array<double, 3> first = {0, 0, 0};
    std::array<double, 3> second = {0, 0, 0};
};

// The geocentric Sun in the ICRS, km, at a UTC instant (TT through TAI).
std::array<double, 3> SunJ2000(const JulianInstant& instant) {
    double tai1 = 0, tai2 = 0, tt1 = 0, tt2 = 0;
    // Status 1 of eraUtctai is a dubious year (outside the leap-second table): the offset it
    // gives is the best known.
    if (eraUtctai(instant.julianDayNumber, instant.dayFraction, &tai1, &tai2) < 0 ||
        eraTaitt(tai1, tai2, &tt1, &tt2) != 0)
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    const double days = (tt1 - ERFA_DJ00) + tt2;
    const auto node = static_cast<int64_t>(std::floor(days / SUN_NODE_DAYS));
    thread_local SunNodes nodes;
    if (nodes.node != node) {
        nodes.first = nodes.node + 1 == node
                          ? nodes.second
                          : SunAtNode(ERFA_DJ00, static_cast<double>(node) * SUN_NODE_DAYS);
        nodes.second = SunAtNode(ERFA_DJ00, static_cast<double>(node + 1) * SUN_NODE_DAYS);
        nodes.node = node;
    }
    const double share = days / SUN_NODE_DAYS - static_cast<double>(node);
    std::array<double, 3> sun;
    for (std::size_t i = 0; i < 3; ++i)
        sun[i] = nodes.first[i] + (nodes.second[i] - nodes.first[i]) * share;
    return sun;
}

} // namespace

SkyFrame SkyAt(const JulianInstant& instant) {
    const Measurement m = J2000MeasurementAt(instant);
    SkyFrame sky;
    const Direction axes[3] = {{0, 0}, {90, 0}, {0, 90}};
    for (int column = 0; column < 3; ++column) {
        const std::array<double, 3> image = UnitVector(FromTemeOfDate(axes[column], m));
        for (int row = 0; row < 3; ++row)
            sky.temeToJ2000[static_cast<std::size_t>(row * 3 + column)] =
                image[static_cast<std::size_t>(row)];
    }
    const std::array<double, 3> sun = SunJ2000(instant);
    const std::array<double, 9>& r = sky.temeToJ2000;
    // TEME = R^T J2000: R is a rotation.
    for (std::size_t i = 0; i < 3; ++i)
        sky.sun[i] = r[i] * sun[0] + r[3 + i] * sun[1] + r[6 + i] * sun[2];
    return sky;
}

std::array<double, 3> TemeToJ2000(const SkyFrame& sky, const std::array<double, 3>& v) {
    const std::array<double, 9>& r = sky.temeToJ2000;
    return {r[0] * v[0] + r[1] * v[1] + r[2] * v[2], r[3] * v[0] + r[4] * v[1] + r[5] * v[2],
            r[6] * v[0] + r[7] * v[1] + r[8] * v[2]};
}
