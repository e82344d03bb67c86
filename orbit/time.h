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

// Julian date of Gregorian year, month (1..12) and day of the month plus the day's fraction
// (days), as a day number counted from noon and the fraction 0 <= f < 1 after it. The integer
// expression 367 Y - 7 (Y + (M + 9) / 12) / 4 - 3 ((Y + (M - 9) / 7) / 100 + 1) / 4 + 275 M / 9
// + D + 1721028.5, each quotient floored except (M - 9) / 7, which goes toward zero, counts
// the days of the Gregorian calendar; its results agree with the Julian days worked in
// J. Meeus, Astronomical Algorithms (2nd ed., 1998), ch. 7. Raises 6 when the day or an
// intermediate count leaves its integer type.
[[nodiscard]] JulianInstant JulianDate(int16_t year, int16_t month, double day);

// The fraction of a day, (3600 h + 60 m + s) / 86400, for hours, minutes and seconds of time;
// the whole part formed in 32-bit integers. Raises 6 when it leaves their range or overflows.
[[nodiscard]] double HmsToDayFraction(int16_t hours, int16_t minutes, double seconds);

// Degrees of an angle given in hours, minutes and seconds (a right ascension, a sidereal
// time): 15 h + 15 m / 60 + 15 s / 3600, with 15 h and 15 m formed as 16-bit integers.
// Raises 6 when those leave the 16-bit range or the sum overflows.
[[nodiscard]] double HmsToDegrees(int16_t hours, int16_t minutes, double seconds);

// Greenwich mean sidereal time of a Julian date (Universal Time), in hours 0..23, minutes and
// seconds: the IAU 1982 expression of the mean sidereal time at 0h UT, 24110.54841 +
// 8640184.812866 T + 0.093104 T^2 - 6.2e-6 T^3 seconds, T in Julian centuries from J2000.0
// (Aoki et al., Astronomy and Astrophysics 105, 359, 1982), carried on from the midnight before
// by 1.002737909350795 sidereal seconds a second; Meeus (1998), ch. 12, works the same
// example. Raises 6 when a day count leaves its integer type.
[[nodiscard]] HoursMinutesSeconds GreenwichSiderealTime(int32_t julianDayNumber,
                                                        double dayFraction);
