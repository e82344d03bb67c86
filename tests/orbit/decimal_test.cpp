/*
 * Checks the decimal text of a number's magnitude: seven significant digits for a float, fifteen
 * for a double, without exponent, leading zero or trailing fractional zeros. Values that are not
 * finite give an empty text, and the decimal point must not follow the process locale.
 */
#include "orbit/decimal.h"
#include "tests/support/foreign_locale.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>

// Digits are counted from the first nonzero one, so 123.45678 is cut to 123.4568 while .0012 keeps
// its leading zeros. In 12345678 the eighth digit is rounded away and a zero holds its place. The
// sign is dropped, so -2.5 gives 2.5 and a caller that needs the sign must write it.
TEST(MagnitudeDigits, WritesSevenSignificantDigitsOfAFloat) {
    const std::pair<float, std::string> cases[] = {{45.5f, "45.5"},
                                                   {5.25f, "5.25"},
                                                   {0.5f, ".5"},
                                                   {0.0f, "0"},
                                                   {123.45678f, "123.4568"},
                                                   {0.0012f, ".0012"},
                                                   {1.23456789f, "1.234568"},
                                                   {0.1f, ".1"},
                                                   {100.0f, "100"},
                                                   {12345678.0f, "12345680"},
                                                   {1.5e-9f, ".0000000015"},
                                                   {-2.5f, "2.5"}};
    for (const auto& [magnitude, want] : cases)
        EXPECT_EQ(MagnitudeDigits(magnitude), want) << magnitude;
}

// Floats widened to double show their binary error within fifteen digits, which is why .05 does
// not come back as typed.
TEST(MagnitudeDigits, WritesFifteenSignificantDigitsOfADouble) {
    // 0.05 and 40.1 as floats are 0.0500000007450580596923828125 and 40.09999847412109375.
    const std::pair<double, std::string> cases[] = {
        {45.5, "45.5"},
        {5.0, "5"},
        {static_cast<double>(0.05f), ".0500000007450581"},
        {static_cast<double>(40.1f), "40.0999984741211"},
        {1.0 / 3.0, ".333333333333333"},
        {2.0 / 3.0, ".666666666666667"},
        {59.999999, "59.999999"},
        {123456789012345678.0, "123456789012346000"},
        {1e-20, ".00000000000000000001"}};
    for (const auto& [magnitude, want] : cases)
        EXPECT_EQ(MagnitudeDigits(magnitude), want) << magnitude;
}

TEST(MagnitudeDigits, GivesAnEmptyTextForWhatIsNotFinite) {
    EXPECT_EQ(MagnitudeDigits(std::numeric_limits<double>::infinity()), "");
    EXPECT_EQ(MagnitudeDigits(std::numeric_limits<double>::quiet_NaN()), "");
    EXPECT_EQ(MagnitudeDigits(std::numeric_limits<float>::infinity()), "");
}

TEST(MagnitudeDigits, WritesAFullStopInALocaleWithATwoBytePoint) {
    const ForeignNumericLocale locale;
    // A missing localedef tool only skips the test; any other setup failure fails it below.
    if (locale.LocaledefMissing())
        GTEST_SKIP() << locale.Failure();
    // Fatal, because under an ordinary locale the two checks after it would pass without proving
    // anything.
    ASSERT_EQ(locale.Failure(), "");
    EXPECT_EQ(MagnitudeDigits(45.5f), "45.5");
    EXPECT_EQ(MagnitudeDigits(1.0 / 3.0), ".333333333333333");
}
