#include "predict/time_grid.h"
#include "predict/utc_time.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>

// Julian dates of ISO times: J2000.0 by definition, the others worked by hand from it (days of
// 86400 s).
TEST(ReadIsoTime, GivesTheJulianDate) {
    struct Case {
        const char* text;
        int32_t day;     // Julian day number, counted from noon
        double fraction; // of the day after that noon
    };
    const Case cases[] = {
        {"2000-01-01T12:00:00Z", 2451545, 0.0},
        {"2000-01-01T12:00:00", 2451545, 0.0},
        {"2020-03-16T19:22:44Z", 2458925, 26564.0 / 86400},
        {"1999-12-31T23:59:59.5Z", 2451544, 43199.5 / 86400},
        {"2020-03-16T00:00:00.000001Z", 2458924, (43200 + 1e-6) / 86400},
    };
    for (const Case& c : cases) {
        JulianInstant instant;
        ASSERT_TRUE(ReadIsoTime(c.text, instant)) << c.text;
        EXPECT_EQ(instant.julianDayNumber, c.day) << c.text;
        EXPECT_NEAR(instant.dayFraction, c.fraction, 1e-11) << c.text; // 1 us is 1.2e-11 day
    }
}

TEST(ReadIsoTime, RefusesWhatIsNotADateAndTime) {
    for (const char* text :
         {"", "2020-02-30T00:00:00Z", "2019-02-29T00:00:00Z", "2020-13-01T00:00:00Z",
          "2020-00-10T00:00:00Z", "2020-01-01T24:00:00Z", "2020-01-01T23:60:00Z",
          "2016-12-31T23:59:60Z", "2020-01-01 00:00:00Z", "2020-01-01T00:00:00.Z",
          "2020-01-01T00:00:00ZZ", "2020-1-01T00:00:00Z", "2020-01-01T00:00:00+01:00",
          "2020-01-01T00:00", "2020-01-01T00:00:0xZ", " 2020-01-01T00:00:00Z"}) {
        JulianInstant instant{7, 0.25};
        EXPECT_FALSE(ReadIsoTime(text, instant)) << text;
        EXPECT_EQ(instant.julianDayNumber, 7) << text; // unchanged
    }
}

TEST(IsoTimeText, RoundsIntoTheNextDay) {
    struct Case {
        const char* text;
        int decimals;
        const char* want;
    };
    const Case cases[] = {
        {"2019-12-31T23:59:59.9996Z", 3, "2020-01-01T00:00:00.000Z"},
        {"2019-12-31T23:59:59.6Z", 0, "2020-01-01T00:00:00Z"},
        {"2019-12-31T23:59:59.4Z", 0, "2019-12-31T23:59:59Z"},
        {"2020-03-16T19:22:44.25Z", 3, "2020-03-16T19:22:44.250Z"},
    };
    for (const Case& c : cases) {
        JulianInstant instant;
        ASSERT_TRUE(ReadIsoTime(c.text, instant));
        EXPECT_EQ(IsoTimeText(instant, c.decimals), c.want) << c.text;
    }
}

TEST(AddSeconds, KeepsTheFractionInADayBothWays) {
    JulianInstant start;
    ASSERT_TRUE(ReadIsoTime("2020-03-16T11:59:59Z", start)); // just before noon: a new day number
    for (const double seconds : {1.0, -86400.0 * 3 - 0.25, 86400.0 * 400 + 0.5, 1e-3}) {
        const JulianInstant moved = AddSeconds(start, seconds);
        EXPECT_GE(moved.dayFraction, 0.0);
        EXPECT_LT(moved.dayFraction, 1.0);
        EXPECT_NEAR(SecondsBetween(start, moved), seconds, 1e-5) << seconds; // 10 us in 400 days
    }
    EXPECT_EQ(IsoTimeText(AddSeconds(start, 1.0), 0), "2020-03-16T12:00:00Z");
}

// The count of a grid's times: the end reached within a microsecond, none before the start, and
// a step so small that the count would not fit saturating instead of wrapping.
TEST(GridSize, CountsTheTimesToTheEndInclusive) {
    JulianInstant from;
    ASSERT_TRUE(ReadIsoTime("2010-03-13T00:00:00Z", from));
    struct Case {
        double seconds; // from `from` to the end
        double step;
        std::size_t want;
    };
    const Case cases[] = {
        {86400, 60, 1441}, {86399.9999999, 60, 1441}, {86399.9, 60, 1440},         {0, 60, 1},
        {-1, 60, 0},       {1, 1e-300, SIZE_MAX},     {1, std::nan(""), SIZE_MAX},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GridSize(from, AddSeconds(from, c.seconds), c.step), c.want)
            << c.seconds << " every " << c.step;
}
