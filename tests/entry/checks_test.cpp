/*
 * Checks how typed angles, heights, dates and times are judged, read and rewritten in a
 * fixed-width form. The tests are mostly tables of typed texts with the expected message, values
 * and rewritten text; values are compared only in rows whose message is "OK". The angle and height
 * checks rewrite the caller's text in place, while the date and time checks write to a separate
 * text that a refusal leaves alone. The date check also sets February in a table of month lengths,
 * which outlives the call. Two closing tests repeat some checks under another numeric locale and
 * pin the widths.
 */
#include "entry/checks.h"
#include "tests/support/foreign_locale.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace {

// The code picks the quantity, and with it the bounds and the name used in the message. For angles
// 1 is latitude, 2 declination, 3 elevation, 4 longitude and 5 azimuth; for heights 1 is an
// elevation and 2 a height, so the same number means different things to the two checks.
struct TextCase {
    int16_t code;
    std::string typed;
    std::string message;
    double value;          // the value read, when the message is "OK"
    // A refused text stays as typed except that its leading blanks are gone: "   5" is refused and
    // leaves "5".
    std::string textAfter; // the text as the check leaves it
};

// Angles and heights are rewritten in place; run one case and compare all it gives.
template <typename Check> void ExpectTextCases(Check check, const std::vector<TextCase>& cases) {
    const double tolerance = 1e-12; // degrees or metres: the reading is exact to a few ulps
    for (const TextCase& c : cases) {
        // The check rewrites its argument, so it gets a copy and the typed text stays available
        // for the failure messages.
        std::string text = c.typed;
        // This start value lies outside the accepted ranges of angles and heights, so a check that
        // answers "OK" without writing a value fails the comparison below.
        double value = -12345;
        EXPECT_EQ(check(text, value, c.code), c.message)
            << "code " << c.code << " \"" << c.typed << "\"";
        EXPECT_EQ(text, c.textAfter) << "code " << c.code << " \"" << c.typed << "\"";
        // Refused rows hold 0 as a filler; what a refusal leaves in the value is not tested.
        if (c.message == "OK") {
            EXPECT_NEAR(value, c.value, tolerance) << "\"" << c.typed << "\"";
        }
    }
}

// The sign takes the first column and padding goes between it and the digits, so -5.25 becomes "-
// 5.2500". Zero is special: it is written with two digits, "+00.0000", where 0.5 gives "+ 0.5000".
// 12.34567 is cut to 12.3456 but 123.45678 comes out as 123.4568, which fits a writing in seven
// significant digits that is then cut at the fourth decimal. A blank inside the number is dropped,
// so "4 5" reads as 45.
TEST(CheckAngleText, NormalisesTheWorkedExamples) {
    ExpectTextCases(CheckAngleText, {{1, "45.5", "OK", 45.5, "+45.5000"},
                                     {1, "-5.25", "OK", -5.25, "- 5.2500"},
                                     {1, ".5", "OK", 0.5, "+ 0.5000"},
                                     {1, "0.0", "OK", 0, "+00.0000"},
                                     {1, "12.34567", "OK", 12.34567, "+12.3456"},
                                     {4, "123.45678", "OK", 123.45678, "+123.4568"},
                                     {4, "45.5", "OK", 45.5, "+ 45.5000"},
                                     {4, "0.0", "OK", 0, "+ 00.0000"},
                                     {4, "-5", "OK", -5, "-  5.0000"},
                                     {5, "5", "Incorrect Azimuth Format", 0, "5"},
                                     {5, "-1", "Azimuth Out of Range", 0, "-1"},
                                     {1, "4 5", "OK", 45, "+45.0000"}});
}

// The bounds themselves are accepted: 90 either way for codes 1 to 3, 180 either way for code 4,
// and 0 to 360 for code 5. A negative azimuth is refused, not wrapped round to its positive
// equivalent. Zero azimuth is typed as "00" because a single digit is too short to pass the
// format.
TEST(CheckAngleText, AcceptsEveryBoundAndRefusesBeyondIt) {
    ExpectTextCases(CheckAngleText, {{1, "-90", "OK", -90, "-90.0000"},
                                     {1, "90", "OK", 90, "+90.0000"},
                                     {1, "90.01", "Latitude Out of Range", 0, "90.01"},
                                     {2, "-90.01", "Declination Out of Range", 0, "-90.01"},
                                     {3, "91", "Elevation Out of Range", 0, "91"},
                                     {4, "-180", "OK", -180, "-180.0000"},
                                     {4, "180", "OK", 180, "+180.0000"},
                                     {4, "180.01", "Longitude Out of Range", 0, "180.01"},
                                     {5, "00", "OK", 0, "+ 00.0000"},
                                     {5, "360", "OK", 360, "+360.0000"},
                                     {5, "360.01", "Azimuth Out of Range", 0, "360.01"},
                                     {5, "-0.5", "Azimuth Out of Range", 0, "-0.5"}});
}

TEST(CheckAngleText, KeepsTheUnitsOfDegreesInPlaceAcrossOneTenAndAHundred) {
    // The digits start one place later below 10 and again below 1; in the three-digit fields
    // of codes 4 and 5 also below 100.
    ExpectTextCases(CheckAngleText, {{1, "10", "OK", 10, "+10.0000"},
                                     {1, "9.99999", "OK", 9.99999, "+ 9.9999"},
                                     {1, "1.0", "OK", 1, "+ 1.0000"},
                                     {1, "0.99", "OK", 0.99, "+ 0.9900"},
                                     {4, "100", "OK", 100, "+100.0000"},
                                     {4, "99.99", "OK", 99.99, "+ 99.9900"},
                                     {4, "10", "OK", 10, "+ 10.0000"},
                                     {4, "9.5", "OK", 9.5, "+  9.5000"},
                                     {4, "1.0", "OK", 1, "+  1.0000"},
                                     {4, "-0.5", "OK", -0.5, "-  0.5000"},
                                     {5, "100", "OK", 100, "+100.0000"},
                                     {5, "99.5", "OK", 99.5, "+ 99.5000"},
                                     {5, "10", "OK", 10, "+ 10.0000"},
                                     {5, "9.0", "OK", 9, "+  9.0000"}});
}

// Floats near 90 are 2^-17 apart, about 0.0000076. 90.00001 is some 1.3 of these steps above 90,
// rounds to the next float up and is refused, whereas 90.000001 rounds back to 90.
TEST(CheckAngleText, TestsTheBoundOnTheSinglePrecisionMagnitude) {
    // 90.000001 is within half a float ulp (2^-18 degrees) of 90, so it passes as 90 while the
    // value returned is the one read.
    ExpectTextCases(CheckAngleText, {{1, "90.000001", "OK", 90.000001, "+90.0000"},
                                     {1, "90.00001", "Latitude Out of Range", 0, "90.00001"}});
}

// The length is judged after the leading blanks are gone and must be at least two: "   5" has four
// characters but counts as one. "05" and "5." are long enough. Blanks further in or at the end are
// dropped as well, so the last row reads as -45.5.
TEST(CheckAngleText, RefusesShortTextsAndStripsLeadingBlanks) {
    ExpectTextCases(CheckAngleText, {{1, "", "Incorrect Latitude Format", 0, ""},
                                     {1, "    ", "Incorrect Latitude Format", 0, ""},
                                     {1, "   5", "Incorrect Latitude Format", 0, "5"},
                                     {1, "05", "OK", 5, "+ 5.0000"},
                                     {1, "5.", "OK", 5, "+ 5.0000"},
                                     {1, "  45.5", "OK", 45.5, "+45.5000"},
                                     {3, "  -4 5 .5 ", "OK", -45.5, "-45.5000"}});
}

// One "+", one "-" and one "." are allowed wherever they stand, and a second of a kind is a format
// error. Passing that count does not mean the whole text is read: "45-" gives +45, its late minus
// ignored. Exponents are refused too, so "1e1" is not 10. In the last row the byte escapes stand
// apart from the "5" because a \x escape would take the digit as part of itself.
TEST(CheckAngleText, AllowsOneOfEachSignAndPointAnywhere) {
    ExpectTextCases(CheckAngleText,
                    {{1, "45-", "OK", 45, "+45.0000"},
                     {1, "-45-", "Incorrect Latitude Format", 0, "-45-"},
                     {1, "++45", "Incorrect Latitude Format", 0, "++45"},
                     {1, "4.5.", "Incorrect Latitude Format", 0, "4.5."},
                     {1, "+-5", "OK", 0, "+00.0000"}, // the reading stops at "-": no digits
                     {2, "5.-+", "OK", 5, "+ 5.0000"},
                     // any other character is a second "+", whatever came before it
                     {1, "5a", "Incorrect Latitude Format", 0, "5a"},
                     {2, "1e1", "Incorrect Declination Format", 0, "1e1"},
                     {4, "4\t5", "Incorrect Longitude Format", 0, "4\t5"},
                     {5,
                      "\xc3\xa9"
                      "5",
                      "Incorrect Azimuth Format", 0,
                      "\xc3\xa9"
                      "5"}});
}

// Cutting can leave only zeros, yet the layout still follows the value: 0.00009 gives "+ 0.0000"
// with one leading zero, while a true zero gives "+00.0000".
TEST(CheckAngleText, CutsDecimalsBeyondTheFourth) {
    // .00123456 as a float has its last digit 8 places after the point; it is written plainly
    // and cut at the fourth decimal like any other.
    ExpectTextCases(CheckAngleText, {{4, "0.00123456", "OK", 0.00123456, "+  0.0012"},
                                     {1, "9.99999", "OK", 9.99999, "+ 9.9999"},
                                     {5, "359.9999", "OK", 359.9999, "+359.9999"},
                                     // as a float 359.99999 is 360: only this writing rounds
                                     {5, "359.99999", "OK", 359.99999, "+360.0000"},
                                     {2, "0.00009", "OK", 0.00009, "+ 0.0000"}});
}

TEST(CheckAngleText, RefusesHugeNumbersAsOutOfRange) {
    // A double ends near 1.8e308, so 400 nines cannot be held. The first row wants a range message
    // rather than a format one, with the text left as it was. The same nines behind a point are
    // harmless, since the nearest double is 1.
    const std::string huge(400, '9'); // beyond a double's range
    ExpectTextCases(CheckAngleText, {{1, huge, "Latitude Out of Range", 0, huge},
                                     {5, "." + huge, "OK", 1, "+  1.0000"}});
}

// Code 1 is written 7 wide with two decimals and code 2 is written 5 wide as a whole number, both
// cut and not rounded: 123.456 gives 123.45 and 500.9 gives 500. A negative fraction has no zero
// before its point, so -0.5 becomes "-.50". An inner blank is a format error here, unlike in the
// angle check.
TEST(CheckHeightText, NormalisesTheWorkedExamples) {
    ExpectTextCases(CheckHeightText, {{1, "", "OK", 0, "   0.00"},
                                      {1, "123.456", "OK", 123.456, " 123.45"},
                                      {1, "-5.5", "OK", -5.5, "  -5.50"},
                                      {1, "9999", "OK", 9999, "9999.00"},
                                      {1, "-0.5", "OK", -0.5, "   -.50"},
                                      {2, "500.9", "OK", 500.9, "  500"},
                                      {2, "199.9", "Height Out of Range", 0, "199.9"},
                                      {2, "1 000", "Incorrect Height Format", 0, "1 000"}});
}

// Code 1 accepts -300 to 9999 and code 2 starts at 200. The upper ends differ in kind: 9999.01 is
// already refused for code 1, while 99999.9 passes for code 2 and is cut to 99999, and only 100000
// is refused.
TEST(CheckHeightText, AcceptsEveryBoundAndRefusesBeyondIt) {
    ExpectTextCases(
        CheckHeightText,
        {{1, "-300", "OK", -300, "-300.00"},
         {1, "-300.01", "Elevation Out of Range", 0, "-300.01"},
         {1, "9999.01", "Elevation Out of Range", 0, "9999.01"},
         {2, "200", "OK", 200, "  200"},
         {2, "99999", "OK", 99999, "99999"},
         {2, "99999.9", "OK", 99999.9, "99999"},
         {2, "100000", "Height Out of Range", 0, "100000"},
         {2, "-500", "Height Out of Range", 0, "-500"},
         {2, std::string(400, '9'), "Height Out of Range", 0, std::string(400, '9')},
         {1, std::string(400, '9'), "Elevation Out of Range", 0, std::string(400, '9')}});
}

// An empty or blank text acts as zero. That suits code 1, but code 2 answers with a range message
// because zero is below 200. Only leading blanks are removed, so the trailing one in "12 " is a
// format error.
TEST(CheckHeightText, HandlesBlanksEmptyTextsAndStrayCharacters) {
    ExpectTextCases(CheckHeightText, {{1, "   ", "OK", 0, "   0.00"},
                                      {2, "", "Height Out of Range", 0, ""},
                                      {2, "   ", "Height Out of Range", 0, ""},
                                      {1, "  12", "OK", 12, "  12.00"},
                                      {1, "12 ", "Incorrect Elevation Format", 0, "12 "},
                                      {1, "1e3", "Incorrect Elevation Format", 0, "1e3"},
                                      {2, "  300x", "Incorrect Height Format", 0, "300x"},
                                      // signs and points are not counted: the reading stops
                                      {1, "5.5.5", "OK", 5.5, "   5.50"},
                                      {2, "300-+", "OK", 300, "  300"},
                                      {1, "0.001", "OK", 0.001, "   0.00"}});
}

// In refused rows the numbers are fillers and are not compared.
struct DateCase {
    std::string typed;
    std::string message;
    int16_t year, month, day; // when the message is "OK"
    std::string normalised;   // "unchanged" when the check must not write it
};

// The rows fix the order in which errors are reported: the format comes first, then month, year
// and day. "13/45/1800" is wrong in all three parts and gets the month message, "12/45/1800" the
// year message and "12/45/1999" the day message. The year needs four digits and starts at 1900.
// The day is held against the length of its month, so 4/31 fails and 4/30 passes.
TEST(CheckDateText, ReadsAndNormalisesDates) {
    const DateCase cases[] = {
        {"1/2/2000", "OK", 2000, 1, 2, "01/02/2000"},
        {"2/29/1900", "Day Out of Range", 0, 0, 0, "unchanged"},
        {"2/29/2000", "OK", 2000, 2, 29, "02/29/2000"},
        {"2/29/2004", "OK", 2004, 2, 29, "02/29/2004"},
        {"2/29/2001", "Day Out of Range", 0, 0, 0, "unchanged"},
        {"13/45/1800", "Month Out of Range", 0, 0, 0, "unchanged"},
        {"12/45/1800", "Year Out of Range", 0, 0, 0, "unchanged"},
        {"12/45/1999", "Day Out of Range", 0, 0, 0, "unchanged"},
        {"1/2/99", "Incorrect Date Format", 0, 0, 0, "unchanged"},
        {"01/02/99  ", "Incorrect Date Format", 0, 0, 0, "unchanged"},
        {"12/31/9999", "OK", 9999, 12, 31, "12/31/9999"},
        {"1/1/1900", "OK", 1900, 1, 1, "01/01/1900"},
        {"0/1/2000", "Month Out of Range", 0, 0, 0, "unchanged"},
        {"1/0/2000", "Day Out of Range", 0, 0, 0, "unchanged"},
        {"4/31/2000", "Day Out of Range", 0, 0, 0, "unchanged"},
        {"4/30/2000", "OK", 2000, 4, 30, "04/30/2000"},
        {"123/1/2000", "Incorrect Date Format", 0, 0, 0, "unchanged"},
        {"01/02/20000", "Incorrect Date Format", 0, 0, 0, "unchanged"},
        {"1/2/200", "Incorrect Date Format", 0, 0, 0, "unchanged"},
        // the groups start where the lengths of the earlier ones say; ":" inside is passed over
        {"1/2/20:00", "OK", 2000, 1, 2, "01/02/2000"},
        {"1.2/3/2000", "Incorrect Date Format", 0, 0, 0, "unchanged"},
        {"1/2/2000x ", "Incorrect Date Format", 0, 0, 0, "unchanged"},
        // 11 characters are one too many even where the groups would read: the year group
        // stops at "/" and passes over "."
        {"01/02/2000/", "Incorrect Date Format", 0, 0, 0, "unchanged"},
        {"01/02/2000.", "Incorrect Date Format", 0, 0, 0, "unchanged"},
        {"1/2/2000/", "OK", 2000, 1, 2, "01/02/2000"},
    };
    for (const DateCase& c : cases) {
        // A fresh table for each row keeps the February set by one date from reaching the next.
        MonthLengths lengths;
        int16_t year = 0, month = 0, day = 0;
        // The marker survives a refusal, which shows that the check writes this text only for an
        // accepted date.
        std::string normalised = "unchanged";
        EXPECT_EQ(CheckDateText(c.typed, year, month, day, normalised, lengths), c.message)
            << c.typed;
        EXPECT_EQ(normalised, c.normalised) << c.typed;
        if (c.message == "OK") {
            EXPECT_EQ(year, c.year) << c.typed;
            EXPECT_EQ(month, c.month) << c.typed;
            EXPECT_EQ(day, c.day) << c.typed;
        }
    }
}

TEST(CheckDateText, KeepsTheFebruaryOfTheLastYearThatPassed) {
    MonthLengths lengths;
    int16_t year = 0, month = 0, day = 0;
    std::string normalised;
    // The lambda captures by reference, so successive calls share one table of lengths, and the
    // order of the calls below matters.
    const auto check = [&](const std::string& text) {
        return CheckDateText(text, year, month, day, normalised, lengths);
    };
    EXPECT_EQ(check("2/29/2000"), "OK");
    EXPECT_EQ(LengthOf(lengths, 2), 29);
    EXPECT_EQ(check("13/1/1900"), "Month Out of Range"); // month fails before the year is read
    EXPECT_EQ(LengthOf(lengths, 2), 29);
    EXPECT_EQ(check("2/1/1899"), "Year Out of Range");
    EXPECT_EQ(LengthOf(lengths, 2), 29);
    // The table follows the last year that passed its own test, not the last accepted date: 1900
    // sets 28 days although the 30th is refused.
    EXPECT_EQ(check("2/30/1900"), "Day Out of Range"); // the year passed: February is set
    EXPECT_EQ(LengthOf(lengths, 2), 28);
    EXPECT_EQ(check("3/31/2024"), "OK");
    EXPECT_EQ(LengthOf(lengths, 2), 29);
    // The other eleven months must still equal a fresh table. Months count from 1 and the array
    // from 0, hence the m - 1.
    for (int m : {1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})
        EXPECT_EQ(LengthOf(lengths, m), MonthLengths{}.days[static_cast<std::size_t>(m - 1)]);
}

TEST(SetFebruaryLength, FollowsTheGregorianLeapYears) {
    // Years divisible by 4 are leap years, except centuries not divisible by 400. The rows
    // alternate between 28 and 29 on one table, so the function must be able to set February back
    // as well as lengthen it.
    const std::pair<int16_t, int16_t> cases[] = {{1900, 28}, {2000, 29}, {2001, 28},
                                                 {2004, 29}, {2100, 28}, {2400, 29}};
    MonthLengths lengths;
    for (const auto& [year, february] : cases) {
        SetFebruaryLength(year, lengths);
        EXPECT_EQ(LengthOf(lengths, 2), february) << year;
    }
}

struct TimeCase {
    std::string typed;
    std::string message;
    int16_t hours, minutes;
    double seconds;
    std::string normalised; // "unchanged" when the check must not write it
};

// Hours are judged before minutes and minutes before seconds, so "99:99:99" gets the hour message.
// Seconds are cut at the fourth decimal, which keeps 59.999999 at 59.9999 and never shows 60;
// 59.9999991 is already refused. A second point is no format error: "3.4.5" is read as 3.4.
// Without a third group, as in "12:30" or "12:30:", the format is refused.
TEST(CheckTimeText, ReadsAndNormalisesTimes) {
    const TimeCase cases[] = {
        {"1:2:3", "OK", 1, 2, 3, "01:02:03.0000"},
        {"12:30:5.25", "OK", 12, 30, 5.25, "12:30:05.2500"},
        {"0:0:0.5", "OK", 0, 0, 0.5, "00:00:00.5000"},
        {"0:0:5.123456", "OK", 0, 0, 5.123456, "00:00:05.1234"},
        {"12:30", "Incorrect Time Format", 0, 0, 0, "unchanged"},
        {"24:00:00", "Hour Out of Range", 0, 0, 0, "unchanged"},
        {"12:60:00", "Minute Out of Range", 0, 0, 0, "unchanged"},
        {"12:30:60", "Second Out of Range", 0, 0, 0, "unchanged"},
        {"1:2:3.4.5", "OK", 1, 2, 3.4, "01:02:03.4000"},
        {"0:0:59.999999", "OK", 0, 0, 59.999999, "00:00:59.9999"},
        {"0:0:59.9999991", "Second Out of Range", 0, 0, 0, "unchanged"},
        {"23:59:59", "OK", 23, 59, 59, "23:59:59.0000"},
        {"0:0:0", "OK", 0, 0, 0, "00:00:00.0000"},
        {"1:2:.5", "OK", 1, 2, 0.5, "01:02:00.5000"},
        {"1:2:3.99999999", "OK", 1, 2, 3.99999999, "01:02:03.9999"},
        {"12:30:", "Incorrect Time Format", 0, 0, 0, "unchanged"},
        {"1:2:3 ", "Incorrect Time Format", 0, 0, 0, "unchanged"},
        {"123:0:0", "Incorrect Time Format", 0, 0, 0, "unchanged"},
        {"1:234:0", "Incorrect Time Format", 0, 0, 0, "unchanged"},
        {"1:2", "Incorrect Time Format", 0, 0, 0, "unchanged"},
        {"1:2:3.0000000000", "Incorrect Time Format", 0, 0, 0, "unchanged"}, // 16 characters
        {"99:99:99", "Hour Out of Range", 0, 0, 0, "unchanged"},
    };
    for (const TimeCase& c : cases) {
        // Zero is an expected result in several rows, so starting from -1 exposes an output that
        // was not written.
        int16_t hours = -1, minutes = -1;
        double seconds = -1;
        std::string normalised = "unchanged";
        EXPECT_EQ(CheckTimeText(c.typed, hours, minutes, seconds, normalised), c.message)
            << c.typed;
        EXPECT_EQ(normalised, c.normalised) << c.typed;
        if (c.message == "OK") {
            EXPECT_EQ(hours, c.hours) << c.typed;
            EXPECT_EQ(minutes, c.minutes) << c.typed;
            EXPECT_NEAR(seconds, c.seconds, 1e-12) << c.typed; // seconds: reading is exact
        }
    }
}

// The start counts from 1, so position 4 of "12/34/5678" is the "3". The group ends at the stop
// character or at the end of the text. A start of 0 or beyond the end gives an empty result, and
// so does a blank inside the group, even after good digits, as in "99  ".
TEST(ExtractDigits, StopsAtTheStopCharacterAndEmptiesOnStrangers) {
    struct Case {
        std::string text;
        int start;
        char stop;
        // When true, points are kept in the result; when false they are passed over, which turns
        // "3.4.5" into "345".
        bool points;
        std::string want;
    };
    const Case cases[] = {{"12/34/5678", 1, '/', false, "12"},
                          {"12/34/5678", 4, '/', false, "34"},
                          {"12/34/5678", 7, '/', false, "5678"},
                          {"1:2:3.4.5", 5, ':', true, "3.4.5"},
                          {"1:2:3.4.5", 5, ':', false, "345"},
                          {"1/2/99  ", 5, '/', false, ""},
                          {"1/2", 9, '/', false, ""},
                          {"1/2", 0, '/', false, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(ExtractDigits(c.text, c.start, c.stop, c.points), c.want)
            << c.text << " from " << c.start;
}

TEST(Checks, ReadAndWriteTheSameNumbersInALocaleWithATwoBytePoint) {
    // The same calls run twice, and message and text are joined so that one comparison covers
    // both. -0.125 is no valid azimuth, so a refusal is compared as well.
    const auto checkedTexts = [] {
        std::vector<std::string> texts;
        for (const char* typed : {"45.5", "-0.125", "359.99999"}) {
            std::string text = typed;
            double value = 0;
            texts.push_back(CheckAngleText(text, value, 5) + " " + text);
        }
        for (const char* typed : {"-12.345", "5000.999"}) {
            std::string text = typed;
            double value = 0;
            texts.push_back(CheckHeightText(text, value, 1) + " " + text);
        }
        int16_t hours = 0, minutes = 0;
        double seconds = 0;
        std::string normalised;
        texts.push_back(CheckTimeText("1:2:3.25", hours, minutes, seconds, normalised) + " " +
                        normalised);
        return texts;
    };
    // Taken before the locale object exists, while the program still has the "C" locale it starts
    // with.
    const std::vector<std::string> inC = checkedTexts();
    const ForeignNumericLocale locale;
    // A missing tool skips the test; the assertion after it turns any other failure to set up the
    // locale into a failed test.
    if (locale.LocaledefMissing())
        GTEST_SKIP() << locale.Failure();
    ASSERT_EQ(locale.Failure(), "");
    EXPECT_EQ(checkedTexts(), inC);
    // Pins one text outright, because two equally wrong runs would also match each other.
    EXPECT_EQ(inC[0], "OK + 45.5000");
}

TEST(Checks, EveryNormalisedTextFillsItsWidth) {
    const char* typed[] = {"0.0", ".5",        "-.00001",   "5.", "-9.99999",
                           "10",  "45.123456", "89.99999",  "90", "99.99999",
                           "100", "-180",      "359.99999", "360"};
    for (int16_t code = 1; code <= 5; ++code) {
        for (const char* t : typed) {
            std::string text = t;
            double value = 0;
            // The list is shared by codes with different bounds, for instance 100 is no latitude
            // and -180 no azimuth, so refused texts are passed over here. The lists further down
            // hold only acceptable texts and therefore assert "OK".
            if (CheckAngleText(text, value, code) == "OK") {
                // Sign, two digits, point and four decimals make 8; the third digit of codes 4 and
                // 5 makes 9.
                EXPECT_EQ(text.size(), code <= 3 ? 8u : 9u) << code << " " << t;
            }
        }
    }
    for (const char* t : {"", "0", "-.5", "-300", "-12.345", "9999", "5000.999", "0.001"}) {
        std::string text = t;
        double value = 0;
        ASSERT_EQ(CheckHeightText(text, value, 1), "OK") << t;
        EXPECT_EQ(text.size(), 7u) << t;
    }
    for (const char* t : {"200", "999.99", "1000", "99999.9"}) {
        std::string text = t;
        double value = 0;
        ASSERT_EQ(CheckHeightText(text, value, 2), "OK") << t;
        EXPECT_EQ(text.size(), 5u) << t;
    }
    MonthLengths lengths;
    int16_t year = 0, month = 0, day = 0, hours = 0, minutes = 0;
    double seconds = 0;
    for (const char* t : {"1/1/2000", "12/31/2000", "1/31/2000", "11/1/2000"}) {
        std::string normalised;
        ASSERT_EQ(CheckDateText(t, year, month, day, normalised, lengths), "OK") << t;
        EXPECT_EQ(normalised.size(), 10u) << t;
    }
    for (const char* t : {"0:0:0", "23:59:59.999999", "1:02:.0000001", "1:2:3.4.5.6.7"}) {
        std::string normalised;
        ASSERT_EQ(CheckTimeText(t, hours, minutes, seconds, normalised), "OK") << t;
        // Three pairs of digits, two colons, a point and four decimals make 13.
        EXPECT_EQ(normalised.size(), 13u) << t;
    }
}

} // namespace
