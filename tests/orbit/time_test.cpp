/*
 * Checks the calendar and clock conversions against fixed expected values, with no state shared
 * between tests. Exact equality is demanded where the expected result is exact in binary, and a
 * tolerance is given where decimal seconds bring rounding. The sidereal time is tested twice, for
 * its value at given instants and for its gain over one day.
 */
#include "orbit/time.h"

#include <gtest/gtest.h>
#include <utility>

TEST(JulianDate, GivesTheDayNumberAndFraction) {
    struct Case {
        int16_t year, month;
        // The day carries the time of day as its fraction, so 29.25 is 06:00 on the 29th.
        double day;
        int32_t dayNumber;
        double fraction;
    };
    // Julian days begin at noon: January 1.5 of 2000 is 2451545 with fraction 0, while midnight,
    // 1.0, still belongs to day 2451544 at 0.5. The last two rows are consecutive days across a
    // year's end.
    const Case cases[] = {
        {2000, 1, 1.5, 2451545, 0},      {2000, 1, 1.0, 2451544, 0.5},
        {1987, 1, 27.0, 2446822, 0.5},   {1988, 6, 19.5, 2447332, 0},
        {1900, 1, 1.0, 2415020, 0.5},    {1582, 10, 15.0, 2299160, 0.5},
        {2024, 2, 29.25, 2460369, 0.75}, {1987, 4, 10.0, 2446895, 0.5},
        {2004, 12, 31.0, 2453370, 0.5},  {2005, 1, 1.0, 2453371, 0.5},
    };
    for (const Case& c : cases) {
        const JulianInstant instant = JulianDate(c.year, c.month, c.day);
        EXPECT_EQ(instant.julianDayNumber, c.dayNumber) << c.year << "-" << c.month << "-" << c.day;
        // fractions of quarter days are exact in binary
        EXPECT_EQ(instant.dayFraction, c.fraction) << c.year << "-" << c.month << "-" << c.day;
    }
}

TEST(HmsToDayFraction, DividesSecondsByTheDay) {
    EXPECT_EQ(HmsToDayFraction(12, 0, 0), 0.5);
    EXPECT_EQ(HmsToDayFraction(6, 0, 0), 0.25);
    EXPECT_EQ(HmsToDayFraction(0, 0, 0), 0);
    // 1 h 26 min 20 s is 3600 + 1560 + 20 = 5180 seconds.
    EXPECT_DOUBLE_EQ(HmsToDayFraction(1, 26, 20), 5180.0 / 86400.0);
    EXPECT_DOUBLE_EQ(HmsToDayFraction(23, 59, 59.9999), 86399.9999 / 86400.0);
}

TEST(HmsToDegrees, GivesFifteenDegreesAnHour) {
    EXPECT_EQ(HmsToDegrees(0, 0, 0), 0);
    EXPECT_EQ(HmsToDegrees(6, 0, 0), 90);
    EXPECT_EQ(HmsToDegrees(1, 30, 0), 22.5);
    // Seconds may exceed 59 here: 240 * 15 / 3600 = 1 degree.
    EXPECT_EQ(HmsToDegrees(0, 0, 240), 1);
    const double nearlyFull = HmsToDegrees(23, 59, 59.9999);
    // A time just short of 24 hours must not round up to a full turn.
    EXPECT_LT(nearlyFull, 360);
    EXPECT_NEAR(nearlyFull, 360 - 0.0001 * 15 / 3600, 1e-12); // degrees, a few ulp of 360
}

TEST(GreenwichSiderealTime, MatchesTheWorkedExamples) {
    struct Case {
        int32_t dayNumber;
        double fraction;
        int16_t hours, minutes;
        double seconds;
    };
    // 1987 April 10 0h and 2000 January 1 12h.
    const Case cases[] = {{2446895, 0.5, 13, 10, 46.3668}, {2451545, 0.0, 18, 41, 50.548}};
    const double tolerance = 0.00005; // seconds: the examples give 4 and 3 decimals
    for (const Case& c : cases) {
        const HoursMinutesSeconds gst = GreenwichSiderealTime(c.dayNumber, c.fraction);
        EXPECT_EQ(gst.hours, c.hours) << c.dayNumber;
        EXPECT_EQ(gst.minutes, c.minutes) << c.dayNumber;
        // Half a unit of the last decimal given: 50.548 has three decimals, so it gets the wider
        // 0.0005.
        EXPECT_NEAR(gst.seconds, c.seconds, c.seconds == 50.548 ? 0.0005 : tolerance)
            << c.dayNumber;
    }
}

TEST(GreenwichSiderealTime, AdvancesAtTheSiderealRate) {
    // One solar day later the sidereal clock is 3 min 56.5554 s ahead (24 h * 0.002737909).
    const HoursMinutesSeconds before = GreenwichSiderealTime(2446895, 0.5);
    const HoursMinutesSeconds after = GreenwichSiderealTime(2446896, 0.5);
    const double secondsBefore = before.hours * 3600 + before.minutes * 60 + before.seconds;
    const double secondsAfter = after.hours * 3600 + after.minutes * 60 + after.seconds;
    // The plain difference holds because the clock goes from about 13:10 to 13:14, without passing
    // 24 hours.
    EXPECT_NEAR(secondsAfter - secondsBefore, 236.5554, 0.001); // seconds, the rate to 7 digits
}

TEST(IsLeapYear, FollowsTheGregorianRule) {
    // 1900 and 2100 divide by 100 but not by 400, so they are common years; 1600, 2000 and 2400
    // divide by 400.
    const std::pair<int, bool> cases[] = {{1900, false}, {2000, true},  {2001, false},
                                          {2004, true},  {2100, false}, {2400, true},
                                          {1600, true},  {2023, false}, {9996, true}};
    for (const auto& [year, leap] : cases)
        EXPECT_EQ(IsLeapYear(year), leap) << year;
}
