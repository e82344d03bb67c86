/*
 * Checks how numbers become the fixed-width texts of the results. FormatFixed is tested first on
 * single values, then MakeResultTexts on whole element sets, where each field gets its own width
 * and angles are converted from radians to degrees. Digits beyond the width are cut, so the
 * expected texts must not be worked out by rounding.
 */
#include "orbit/errors.h"
#include "orbit/vectors.h"
#include "results/format.h"
#include "tests/results/elements_fixture.h"
#include "tests/results/support.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

// The value is first rounded to 15 significant digits, then laid out with three columns before the
// point and cut at the width. 0.00123456789 in width 11 is three blanks, the point and seven
// digits: "   .0012345". A zero before the point is left blank, and an integer part of four digits
// pushes the point right at the cost of a decimal.
TEST(FormatFixed, PutsThePointInColumnFourAndCutsTheDigits) {
    struct Case {
        double value;
        int width;
        std::string want;
    };
    const Case cases[] = {
        {123.456789012, 12, "123.45678901"},
        {123.456789019, 12, "123.45678901"}, // cut, not rounded to ...902
        {14.5, 12, " 14.50000000"},
        {45, 12, " 45.00000000"},
        {51.6, 8, " 51.6000"},
        {0.00123456789, 11, "   .0012345"},
        {1.0, 12, "  1.00000000"},
        {0.0, 11, "   .0000000"},
        {-0.0, 8, "   .0000"},
        {1.5, 11, "  1.5000000"},
        {359.99999, 8, "359.9999"},
        {360.0, 8, "360.0000"},
        {-10.0, 8, "-10.0000"},
        {-0.5, 8, "  -.5000"},
        {2.0 / 3.0, 12, "   .66666666"},          // 15 digits .666666666666667, then cut
        {0.9999999999999999, 12, "  1.00000000"}, // 15 significant digits round it to 1
        {1e-20, 11, "   .0000000"},
        {1234.5, 8, "1234.500"}, // a longer integer part keeps the width
        {1e20, 12, "100000000000"},
        {7.25, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.width), c.want) << c.value << " width " << c.width;
}

TEST(FormatFixed, RaisesOverflowForValuesThatAreNotFinite) {
    for (const double value :
         {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
          std::numeric_limits<double>::quiet_NaN()})
        EXPECT_EQ(RaisedNumber([&] { std::ignore = FormatFixed(value, 8); }), ERR_OVERFLOW);
}

TEST(MakeResultTexts, FormatsEachElementInItsWidth) {
    const ResultTexts texts = MakeResultTexts(FirstSave());
    EXPECT_EQ(texts.year, "93");
    EXPECT_EQ(texts.day, "123.45678901");
    EXPECT_EQ(texts.meanMotion, " 15.50000000");
    EXPECT_EQ(texts.meanAnomaly, " 45.0000");
    // Seven digits without the point, cut from 0.0012345.
    EXPECT_EQ(texts.eccentricity, "0012345");
    EXPECT_EQ(texts.inclination, " 51.6000");
    EXPECT_EQ(texts.argPerigee, "350.0000"); // -10 degrees brought into 0..360
    EXPECT_EQ(texts.raan, "300.1234");
}

// The integer part is dropped, so 1.5 and 0.5 would read the same. 0.99999999 is cut to seven
// nines and does not round up to the next integer.
TEST(MakeResultTexts, KeepsTheEccentricityDigitsAfterThePoint) {
    const std::pair<double, std::string> cases[] = {{0.0, "0000000"},
                                                    {1.5, "5000000"},
                                                    {1.0, "0000000"},
                                                    {0.00123456789, "0012345"},
                                                    {0.99999999, "9999999"}};
    for (const auto& [eccentricity, want] : cases) {
        ElementSet elements;
        elements.eccentricity = eccentricity;
        EXPECT_EQ(MakeResultTexts(elements).eccentricity, want) << eccentricity;
    }
}

TEST(MakeResultTexts, BringsAnglesIntoZeroTo360AndKeeps360) {
    // A radian value whose degrees are exactly 360, so that the test does not depend on how
    // the conversion rounds.
    double fullTurn = 360.0 / RAD_TO_DEG;
    // One step of fullTurn moves the product by about 5.1e-14, less than the 5.7e-14 between
    // neighbouring doubles near 360, so the steps cannot jump over 360.
    while (fullTurn * RAD_TO_DEG < 360.0)
        fullTurn = std::nextafter(fullTurn, 10.0);
    while (fullTurn * RAD_TO_DEG > 360.0)
        fullTurn = std::nextafter(fullTurn, 0.0);
    ASSERT_EQ(fullTurn * RAD_TO_DEG, 360.0);
    ElementSet elements;
    elements.meanAnomaly = fullTurn;
    // Two full turns come off, 725 - 720 = 5, and one is added to -30 to give 330.
    elements.argPerigee = Radians(725.0);
    elements.raan = Radians(-30.0);
    elements.inclination = Radians(179.5);
    const ResultTexts texts = MakeResultTexts(elements);
    EXPECT_EQ(texts.meanAnomaly, "360.0000");
    EXPECT_EQ(texts.argPerigee, "  5.0000");
    EXPECT_EQ(texts.raan, "330.0000");
    EXPECT_EQ(texts.inclination, "179.5000");
}

TEST(MakeResultTexts, WritesTheYearWithTwoDigits) {
    const std::pair<int16_t, std::string> cases[] = {{0, "00"},  {5, "05"},  {9, "09"},
                                                     {10, "10"}, {93, "93"}, {99, "99"}};
    for (const auto& [year, want] : cases) {
        ElementSet elements;
        elements.epochYear = year;
        EXPECT_EQ(MakeResultTexts(elements).year, want) << year;
    }
    // 100 has no two-digit form, and the call must raise an error instead of wrapping to "00".
    ElementSet outside;
    outside.epochYear = 100;
    EXPECT_EQ(RaisedNumber([&] { std::ignore = MakeResultTexts(outside); }), ERR_SUBSCRIPT);
}
