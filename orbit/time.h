#pragma once

#include <cstdint>

// A Julian date in two parts, so that a double keeps its precision.
struct JulianInstant {
    int32_t julianDayNumber = 0; // the day counted from noon
    double dayFraction = 0;      // 0 <= f < 1; 0.5 is the midnight after that noon
};

// Hours, minutes and seconds of a time or an angle.
struct HoursMinutesSeconds {
    int16_t hours = 0;
    int16_t minutes = 0;
    double seconds = 0;
};

// Whether `year` of the Gregorian calendar is a leap year: every fourth year, except the
// centuries that 400 does not divide (the rule of the calendar reform of 1582).
[[nodiscard]] inline bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// Julian date of Gregorian year, month (1..12) and day of the month plus the day's fraction.
[[nodiscard]] JulianInstant JulianDate(int16_t year, int16_t month, double day);

// (3600 h + 60 m + s) / 86400, the whole part formed in 32-bit integers.
[[nodiscard]] double HmsToDayFraction(int16_t hours, int16_t minutes, double seconds);

// 15 h + 15 m / 60 + 15 s / 3600 degrees, 15 h and 15 m formed as 16-bit integers.
[[nodiscard]] double HmsToDegrees(int16_t hours, int16_t minutes, double seconds);

// Greenwich mean sidereal time of a Julian date, in hours, minutes and seconds.
[[nodiscard]] HoursMinutesSeconds GreenwichSiderealTime(int32_t julianDayNumber,
                                                        double dayFraction);
