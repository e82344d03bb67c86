/*
 * Converts calendar dates to Julian day counts, clock readings to day fractions or degrees, and
 * Julian dates to Greenwich sidereal time. Day counts change at noon, so JulianDate shifts the
 * calendar's midnight by half a day, and GreenwichSiderealTime measures from dayFraction 0.5. Day
 * counts are summed in 64 bits before the checked narrowing.
 */
#include "orbit/time.h"

#include "orbit/checked.h"

#include <cmath>
#include <cstdint>

namespace {

const int32_t J2000_DAY_NUMBER = 2451545;
const int32_t DAYS_PER_CENTURY = 36525;
const double SECONDS_PER_DAY = 86400.0;
// Coefficients of the mean sidereal time at midnight, seconds; the quadratic one is the
// single-precision value, widened.
const double GMST_CONSTANT = 24110.54841;
const double GMST_RATE = 8640184.812866;
const double GMST_CENTURY_REMAINDER = 184.812866; // GMST_RATE less 100 days of 86400 s
const double GMST_QUADRATIC = static_cast<double>(0.093104f);
const double GMST_CUBIC = 6.2e-6;
const double SIDEREAL_PER_SOLAR = 1.002737909350795;

} // namespace

JulianInstant JulianDate(int16_t year, int16_t month, double day) {
    const int16_t wholeDay = FloorToInt16(day);
    double fraction = day - wholeDay - 0.5;
    // 0 for January and February, 1 from March, so a leap day counts only once February is over.
    const int32_t a = FloorToInt32((month + 9) / 12.0);
    const int32_t b = FloorToInt32(7.0 * (year + a) / 4.0);
    // Toward zero: the year less 1 for January, the year itself otherwise.
    const int32_t x = year + static_cast<int32_t>(std::trunc((month - 9) / 7.0));
    // Drops three leap days in four centuries: February 1900 has x 1899 and gives 14, March has x
    // 1900 and gives 15.
    const int32_t c = FloorToInt32(3.0 * (std::floor(x / 100.0) + 1.0) / 4.0);
    const int64_t dayNumber =
        int64_t{367} * year - b - c + FloorToInt32(275.0 * month / 9.0) + wholeDay + 1721027 + 2;
    JulianInstant instant{ToInt32(dayNumber), fraction};
    // The midnight that begins 1 January 2000 arrives as 2451545 and -0.5, and leaves as 2451544
    // and 0.5.
    if (fraction < 0.0) {
        fraction = fraction + 1.0;
        instant = {ToInt32(int64_t{instant.julianDayNumber} - 1), fraction};
    }
    return instant;
}

double HmsToDayFraction(int16_t hours, int16_t minutes, double seconds) {
    const int32_t wholeSeconds = ToInt32(int64_t{3600} * hours + int64_t{60} * minutes);
    return Finite((wholeSeconds + seconds) / SECONDS_PER_DAY);
}

double HmsToDegrees(int16_t hours, int16_t minutes, double seconds) {
    const int16_t hourDegrees = ToInt16(int64_t{15} * hours);
    const int16_t minuteDegrees15 = ToInt16(int64_t{15} * minutes);
    return Finite(hourDegrees + minuteDegrees15 / 60.0 + seconds * 15.0 / 3600.0);
}

HoursMinutesSeconds GreenwichSiderealTime(int32_t julianDayNumber, double dayFraction) {
    const int32_t daysSinceJ2000 = ToInt32(int64_t{julianDayNumber} - J2000_DAY_NUMBER);
    const double t0 = static_cast<double>(daysSinceJ2000) / DAYS_PER_CENTURY;
    // Whole centuries contribute only their remainder, which keeps the large term from
    // swamping the day's fraction.
    const int32_t k = FloorToInt32(t0);
    // The floored k keeps v in 0..36524 before J2000 too: day 2451544 gives k -1 and v 36524.
    const int32_t v =
        ToInt32(int64_t{julianDayNumber} - (int64_t{k} * DAYS_PER_CENTURY + J2000_DAY_NUMBER));
    // The half day steps from noon to the midnight the expression is for.
    const double tf = (v + 0.5) / DAYS_PER_CENTURY;
    double g = k * GMST_CENTURY_REMAINDER + GMST_CONSTANT;
    g = g + tf * GMST_RATE;
    g = g + t0 * t0 * GMST_QUADRATIC;
    g = g - t0 * t0 * t0 * GMST_CUBIC;
    g = g / SECONDS_PER_DAY;
    g = g - std::floor(g);
    double theta = Finite(((dayFraction - 0.5) * SIDEREAL_PER_SOLAR + g) * 24.0);
    // A dayFraction in 0..1 keeps theta within about -12.04..36.04, so one turn is enough. Day
    // 2451545 at noon gives -5.3026, then 18.6974: 18 h 41 m 50.5 s.
    if (theta < 0.0)
        theta = theta + 24.0;
    if (theta > 24.0)
        theta = theta - 24.0;
    const int16_t hours = FloorToInt16(theta);
    const int16_t minutes = FloorToInt16((theta - hours) * 60.0);
    const double seconds = ((theta - hours) * 60.0 - minutes) * 60.0;
    return {hours, minutes, seconds};
}
