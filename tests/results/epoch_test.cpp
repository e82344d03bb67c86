#include "orbit/errors.h"
#include "results/epoch.h"
#include "results/format.h"
#include "tests/results/support.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The month-length table as the date check leaves it after a date in a common or leap year.
MonthLengths TableWithFebruary(int16_t february) {
    MonthLengths table;
    LengthOf(table, 2) = february;
    return table;
}

} // namespace

TEST(DayOfYear, AddsTheMonthsBeforeAndTheTimeOfDay) {
    struct Case {
        int16_t february;
        int month, day, hours, minutes;
        double seconds, want; // want in days
    };
    const Case cases[] = {
        {28, 1, 1, 0, 0, 0.0, 1.0},
        {28, 12, 31, 23, 0, 0.0, 365.0 + 23.0 / 24.0},
        {29, 12, 31, 23, 0, 0.0, 366.0 + 23.0 / 24.0},
        {28, 3, 1, 12, 0, 0.0, 60.5},
        {29, 3, 1, 12, 0, 0.0, 61.5},
        {29, 2, 29, 6, 0, 0.0, 60.25},
        {28, 5, 3, 10, 58, 13.2, 123.0 + (10 * 3600 + 58 * 60 + 13.2) / 86400.0},
    };
    const double tolerance = 1e-12; // days: a few ulp of a day count below 367
    for (const Case& c : cases)
        EXPECT_NEAR(
            DayOfYear(TableWithFebruary(c.february), c.month, c.day, c.hours, c.minutes, c.seconds),
            c.want, tolerance)
            << c.month << "/" << c.day << " February " << c.february;
    for (const int month : {0, 13})
        EXPECT_EQ(RaisedNumber([&] { std::ignore = DayOfYear(MonthLengths{}, month, 1, 0, 0, 0); }),
                  ERR_SUBSCRIPT);
}

TEST(DeriveEpoch, TakesYearDayAndTimeOfObservationTwo) {
    struct Case {
        std::string date, time;
        int16_t february; // as the date check left the table
        int16_t year;
        std::string dayText;
    };
    const Case cases[] = {
        {"01/01/1993", "00:00:00.0000", 28, 93, "  1.00000000"},
        {"05/03/1993", "10:58:13.2000", 28, 93, "123.45709722"},
        {"03/01/2000", "00:00:00.0000", 29, 0, " 61.00000000"},
        {"03/01/1900", "00:00:00.0000", 28, 0, " 60.00000000"},
        {"06/30/2009", "12:00:00.0000", 28, 9, "181.50000000"},
        {"12/31/2099", "23:59:59.9999", 28, 99, "365.99999999"},
    };
    for (const Case& c : cases) {
        ElementSet elements;
        DeriveEpoch(c.date, c.time, elements, TableWithFebruary(c.february));
        EXPECT_EQ(elements.epochYear, c.year) << c.date;
        EXPECT_EQ(FormatFixed(elements.epochDay, 12), c.dayText) << c.date << " " << c.time;
    }
}

// Observation 3 is checked after observation 2, so the table holds observation 3's February:
// the epoch must count February for observation 2's own year all the same.
TEST(DeriveEpoch, CountsFebruaryForObservationTwosOwnYear) {
    struct Case {
        std::string date;
        int16_t february; // left by observation 3's date
        std::string dayText;
    };
    const Case cases[] = {
        {"12/31/2004", 28, "366.95833333"}, // observation 3 on 01/01/2005
        {"12/31/2004", 29, "366.95833333"}, // observation 3 still in 2004
        {"12/31/2003", 29, "365.95833333"}, // observation 3 in 2004, a leap year
        {"03/01/2004", 28, " 61.95833333"}, {"03/15/2005", 29, " 74.95833333"},
    };
    for (const Case& c : cases) {
        ElementSet elements;
        DeriveEpoch(c.date, "23:00:00.0000", elements, TableWithFebruary(c.february));
        EXPECT_EQ(FormatFixed(elements.epochDay, 12), c.dayText)
            << c.date << " February left at " << c.february;
    }
}

TEST(DeriveEpoch, DoesNotDependOnAReEditOfObservationThree) {
    // Observation 3 first entered in 2004, then re-edited alone into 2005: only the table's
    // February changes between the two results.
    MonthLengths table = TableWithFebruary(29);
    ElementSet before;
    DeriveEpoch("12/31/2004", "23:00:00.0000", before, table);
    LengthOf(table, 2) = 28;
    ElementSet after;
    DeriveEpoch("12/31/2004", "23:00:00.0000", after, table);
    EXPECT_EQ(before.epochDay, after.epochDay);
    EXPECT_EQ(FormatFixed(after.epochDay, 12), "366.95833333");
    EXPECT_EQ(LengthOf(table, 2), 28); // the driver's table itself is left alone
}

TEST(DeriveEpoch, RaisesForTextsNotInTheNormalisedForms) {
    const std::pair<std::string, std::string> cases[] = {
        {"1/1/1993", "00:00:00.0000"},
        {"01/01/1993", "0:0:0"},
        {"AB/01/1993", "00:00:00.0000"},
        {"01/01/1993", "00:00:0x.0000"},
        {"", ""},
        {"13/01/1993", "00:00:00.0000"},
    };
    for (const auto& [date, time] : cases) {
        ElementSet elements;
        EXPECT_NE(RaisedNumber([&] { DeriveEpoch(date, time, elements, MonthLengths{}); }), 0)
            << date << " " << time;
    }
}
