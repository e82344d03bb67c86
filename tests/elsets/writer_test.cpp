/*
 * Tests the writing of element sets as fixed-column lines: exact text for known values, rounding
 * and carries at the edges of fields, refusal of values that do not fit, and a round trip through
 * the reader. FitEntry makes a basic entry, a test fills in or spoils its elements, and
 * WriteElementSet either fills an ElementSetLines or returns the ElementFieldError of the field at
 * fault. Elements are in radians and minutes while the lines hold degrees, revolutions and days,
 * so expected values and tolerances are converted with REVOLUTIONS_PER_DAY. The round trip relies
 * on ReadElementSets, so a fault in either direction can fail it.
 */
#include "elsets/epoch.h"
#include "elsets/fields.h"
#include "elsets/reader.h"
#include "elsets/writer.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace {

const double PI = 3.14159265358979323846;
// About 229.18. A first derivative needs a further factor of 1440 to become rev/day^2, and a
// second derivative needs two.
const double REVOLUTIONS_PER_DAY = 1440.0 / (2.0 * PI); // rad/min to rev/day

// The set the fit publishes: zero derivatives and drag term, element set number 1,
// revolution number 0.
ElementSetEntry FitEntry(const std::string& name, int number, const std::string& designator,
                         int year, double day) {
    // Members not set here keep their defaults, among them the classification, which the expected
    // lines show as U, and the derivatives and drag term, which they show as zeros.
    ElementSetEntry entry;
    entry.name = name;
    entry.catalogNumber = number;
    entry.designator = designator;
    entry.elementNumber = 1;
    entry.revolutionNumber = 0;
    SetEpochFromDayOfYear(year, day, entry.elements);
    return entry;
}

} // namespace

TEST(WriteElementSet, WritesTheFitsPublishedLinesByteForByte) {
    // Expected lines from the fit's own PublishedElementLines for the same values.
    struct Case {
        const char* name;
        int number;
        const char* designator;
        int year;
        double day, n, e, i, raan, argPerigee, meanAnomaly; // rad/min, radians
        const char* line1;
        const char* line2;
    };
    // The third case carries in several fields. Day 366.999999996 of leap year 2024 rounds to 367
    // and becomes day 1 of 2025; eccentricity 0.99999996 would round to 1 and is held at 9999999;
    // angles within 0.00005 degrees of a full turn become 0.0000, not 360.0000. In the fourth, the
    // designator is cut to its 8 columns, and -3 rad, or -171.8873 degrees, is written as
    // 188.1127.
    const Case cases[] = {
        {"23908 96029C", 23908, "96029C", 2023, 306.34444444444443, 0.0625, 0.0012037,
         1.5079644737231006, 3.4906585039886591, 5.2353356, 0.39431640000000001,
         "1 23908U 96029C   23306.34444444  .00000000  00000-0  00000-0 0    17",
         "2 23908  86.4000 200.0000 0012037 299.9626  22.5927 14.32394488    03"},
        {"", 0, "", 2009, 265.70705526, 0.0043753000000000004, 0.0017466999999999999, 0.2056,
         5.7796000000000003, 2.4445000000000001, 3.8411,
         "1 00000U          09265.70705526  .00000000  00000-0  00000-0 0    18",
         "2 00000  11.7800 331.1467 0017467 140.0595 220.0788  1.00274490    07"},
        {"05851 72010A", 5851, "72010A", 2024, 366.99999999599999, 0.043700000000000003,
         0.99999996000000002, 3.1415926000000001, 6.2831852000000001, -9.9999999999999995e-08,
         6.2831852899999996,
         "1 05851U 72010A   25001.00000000  .00000000  00000-0  00000-0 0    11",
         "2 05851 180.0000   0.0000 9999999   0.0000   0.0000 10.01530226    03"},
        {"90004 90004ABCDE", 90004, "90004ABCDE", 1999, 1.0000000054, 0.017100000000000001, 0, 0, 0,
         -3, 1.0000000000000001e-09,
         "1 90004U 90004ABC 99001.00000001  .00000000  00000-0  00000-0 0    10",
         "2 90004   0.0000   0.0000 0000000 188.1127   0.0000  3.91903132    04"},
        {"12345 12345A", 12345, "12345A", 2020, 123.45678906249999, 0.01, 0.123456749999, 1.234567,
         2.3456788999999998, 4.5678900999999996, 6.2831799999999998,
         "1 12345U 12345A   20123.45678906  .00000000  00000-0  00000-0 0    17",
         "2 12345  70.7355 134.3975 1234567 261.7208 359.9997  2.29183118    06"},
    };
    for (const Case& c : cases) {
        ElementSetEntry entry = FitEntry(c.name, c.number, c.designator, c.year, c.day);
        MeanElements& e = entry.elements;
        e.meanMotion = c.n;
        e.eccentricity = c.e;
        e.inclination = c.i;
        e.raan = c.raan;
        e.argPerigee = c.argPerigee;
        e.meanAnomaly = c.meanAnomaly;
        ElementSetLines lines;
        // Stops the test on a refusal, since the lines are filled only on success.
        ASSERT_EQ(WriteElementSet(entry, lines), ElementFieldError::None) << c.name;
        EXPECT_EQ(lines.nameLine, c.name);
        EXPECT_EQ(lines.line1, c.line1);
        EXPECT_EQ(lines.line2, c.line2);
    }
}

TEST(ExponentField, RoundsToFiveDigitsAndCarries) {
    struct Case {
        double value;
        const char* field;
    };
    // The mantissa lies in 0.1 to 1 while the one-digit exponent allows it. 0.999996e-3 rounds to
    // 1.00000e-3 and carries to 0.10000e-2. 0.3e-12 would need exponent -12, so it is written with
    // leading zeros as 0.00030e-9. 4e-15 is 0.000004e-9, which rounds to nothing and gets the
    // plain zero field, and -0.0 has no minus sign.
    const Case cases[] = {{0.0, " 00000-0"},         {0.28098e-4, " 28098-4"},
                          {-0.11606e-4, "-11606-4"}, {0.12345e-3, " 12345-3"},
                          {0.999996e-3, " 10000-2"}, {0.5, " 50000-0"},
                          {1.5, " 15000+1"},         {0.3e-12, " 00030-9"},
                          {4e-15, " 00000-0"},       {-0.0, " 00000-0"}};
    // value_or turns a refused value into the text "none", so it fails as a mismatch instead of
    // reading an empty optional.
    for (const Case& c : cases)
        EXPECT_EQ(ExponentField(c.value).value_or("none"), c.field) << c.value;
    // 2e9 is 0.2e10, and the exponent 10 does not fit in one digit.
    EXPECT_FALSE(ExponentField(2e9));
    EXPECT_FALSE(ExponentField(std::nan("")));
}

TEST(CatalogNumberField, WritesAlpha5AboveFiveDigits) {
    const std::pair<int, const char*> cases[] = {
        {0, "00000"},      {5, "00005"},      {99999, "99999"},  {100000, "A0000"},
        {179999, "H9999"}, {180000, "J0000"}, {230000, "P0000"}, {339999, "Z9999"}};
    for (const auto& [number, field] : cases) {
        EXPECT_EQ(CatalogNumberField(number), field);
        EXPECT_EQ(ParseCatalogNumber(field), number) << field;
    }
}

TEST(WriteElementSet, RefusesAFieldThatDoesNotFit) {
    struct Case {
        const char* what;
        std::function<void(ElementSetEntry&)> change;
        ElementFieldError want;
    };
    // Several cases lie just past a limit: 340000 follows Z9999, the two-digit years cover 1957 to
    // 2056, and element number 10000 has five digits for four columns. The mean motion derivative
    // has no column for a whole part, so 1 rev/day^2 does not fit. 4.9e-9 rev/day is under half of
    // the last decimal, 0.5e-8, and would be written as zero.
    const Case cases[] = {
        {"catalogue number", [](ElementSetEntry& s) { s.catalogNumber = 340000; },
         ElementFieldError::CatalogNumber},
        {"year 2057", [](ElementSetEntry& s) { SetEpochFromDayOfYear(2057, 1.5, s.elements); },
         ElementFieldError::Epoch},
        {"year 1956", [](ElementSetEntry& s) { SetEpochFromDayOfYear(1956, 300.0, s.elements); },
         ElementFieldError::Epoch},
        {"ndot of a revolution a day^2",
         [](ElementSetEntry& s) { s.elements.meanMotionDot = 1.0 / (REVOLUTIONS_PER_DAY * 1440); },
         ElementFieldError::MeanMotionDot},
        {"B*", [](ElementSetEntry& s) { s.elements.bstar = 1e10; }, ElementFieldError::Bstar},
        {"inclination", [](ElementSetEntry& s) { s.elements.inclination = -0.1; },
         ElementFieldError::Inclination},
        {"eccentricity 1", [](ElementSetEntry& s) { s.elements.eccentricity = 1.0; },
         ElementFieldError::Eccentricity},
        {"100 revolutions a day",
         [](ElementSetEntry& s) { s.elements.meanMotion = 100.0 / REVOLUTIONS_PER_DAY; },
         ElementFieldError::MeanMotion},
        {"a mean motion written as 0.00000000",
         [](ElementSetEntry& s) { s.elements.meanMotion = 4.9e-9 / REVOLUTIONS_PER_DAY; },
         ElementFieldError::MeanMotion},
        {"element number", [](ElementSetEntry& s) { s.elementNumber = 10000; },
         ElementFieldError::ElementNumber},
        {"revolution number", [](ElementSetEntry& s) { s.revolutionNumber = -1; },
         ElementFieldError::RevolutionNumber},
    };
    for (const Case& c : cases) {
        ElementSetEntry entry = FitEntry("X", 5, "58002B", 2000, 179.78495062);
        // FitEntry sets no mean motion, and one written as 0.00000000 is refused. With a valid
        // value here, the case's own change is the one fault in the entry.
        entry.elements.meanMotion = 10.8 / REVOLUTIONS_PER_DAY;
        c.change(entry);
        // The marker shows that a refused entry leaves the caller's name line as it was.
        ElementSetLines lines{"unchanged", "", ""};
        EXPECT_EQ(WriteElementSet(entry, lines), c.want) << c.what;
        EXPECT_EQ(lines.nameLine, "unchanged") << c.what;
    }
}

TEST(WriteElementSet, ReadsBackWithinTheRoundingOfEachField) {
    // A fixed seed repeats the same sets on each run with the same standard library, so the index
    // in a failure message can be traced.
    std::mt19937_64 random(1957);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::string text;
    std::vector<ElementSetEntry> written;
    for (int n = 0; n < 2000; ++n) {
        // Numbers run to 1999 * 163 = 325837 and pass 99999 from n = 614, so both forms of the
        // catalogue number occur. The years cover all of 1957 to 2056. The day stays below 366, so
        // even the last year, a leap year, cannot round over into 2057, which would be refused.
        ElementSetEntry entry = FitEntry("SET " + std::to_string(n), n * 163 % 340000, "98067A",
                                         1957 + n % 100, 1.0 + 365.0 * unit(random));
        entry.classification = "UCS"[n % 3];
        entry.elementNumber = n % 10000;
        entry.revolutionNumber = n * 37 % 100000;
        MeanElements& e = entry.elements;
        e.meanMotion = (0.5 + 16.0 * unit(random)) / REVOLUTIONS_PER_DAY;
        e.eccentricity = 0.99 * unit(random);
        e.inclination = PI * unit(random);
        // From -2 pi to 2 pi, so negative angles are written too and must be brought into 0 to 360
        // degrees.
        e.raan = 4.0 * PI * (unit(random) - 0.5);
        e.argPerigee = 2.0 * PI * unit(random);
        e.meanAnomaly = 2.0 * PI * unit(random);
        // The power of ten spreads the sizes over eight decades, so many different exponents are
        // written, with both signs.
        e.bstar = (unit(random) - 0.5) * std::pow(10.0, -8.0 * unit(random));
        e.meanMotionDot = (unit(random) - 0.5) * 1e-3 / (REVOLUTIONS_PER_DAY * 1440);
        e.meanMotionDdot = (unit(random) - 0.5) * 1e-6 / (REVOLUTIONS_PER_DAY * 1440 * 1440);
        ElementSetLines lines;
        ASSERT_EQ(WriteElementSet(entry, lines), ElementFieldError::None) << n;
        text += lines.nameLine + "\n" + lines.line1 + "\n" + lines.line2 + "\n";
        written.push_back(entry);
    }
    std::istringstream in(text);
    const ElementSetReading reading = ReadElementSets(in, "written.tle");
    // The comparison below pairs the sets by index, which holds only if none was refused and the
    // counts agree.
    ASSERT_TRUE(reading.messages.empty()) << reading.messages[0];
    ASSERT_EQ(reading.entries.size(), written.size());
    const double degree = PI / 180.0;
    for (std::size_t k = 0; k < written.size(); ++k) {
        const ElementSetEntry& a = written[k];
        const ElementSetEntry& b = reading.entries[k];
        EXPECT_EQ(b.name, a.name);
        EXPECT_EQ(b.catalogNumber, a.catalogNumber);
        EXPECT_EQ(b.classification, a.classification);
        EXPECT_EQ(b.designator, a.designator);
        EXPECT_EQ(b.elementNumber, a.elementNumber);
        EXPECT_EQ(b.revolutionNumber, a.revolutionNumber);
        const MeanElements& x = a.elements;
        const MeanElements& y = b.elements;
        // Half a unit of the last digit of each field (of a mantissa 0.1 to 1 in the exponent
        // forms), and a little for the conversions.
        const double days = (y.epochJd - x.epochJd) + (y.epochFraction - x.epochFraction);
        // The two parts are subtracted separately because a Julian date near 2.45 million has a
        // spacing of about 4.7e-10 in a double, far above the 1e-12 margin. Adding the differences
        // also allows for a fraction that rounds up to the next day: +1 in one part and about -1
        // in the other.
        EXPECT_LE(std::fabs(days), 0.5e-8 + 1e-12) << k;
        // Takes the difference modulo a full turn: -0.1 rad is read back as about 6.1832, and that
        // counts as nearly no error.
        const auto angleError = [](double written, double read) {
            return std::fabs(std::remainder(written - read, 2.0 * PI));
        };
        EXPECT_LE(angleError(x.inclination, y.inclination), 0.5e-4 * degree + 1e-14) << k;
        EXPECT_LE(angleError(x.raan, y.raan), 0.5e-4 * degree + 1e-13) << k;
        EXPECT_LE(angleError(x.argPerigee, y.argPerigee), 0.5e-4 * degree + 1e-13) << k;
        EXPECT_LE(angleError(x.meanAnomaly, y.meanAnomaly), 0.5e-4 * degree + 1e-13) << k;
        EXPECT_LE(std::fabs(x.eccentricity - y.eccentricity), 0.5e-7 + 1e-15) << k;
        // Scaled back to rev/day, the unit in which the field has its 8 decimals.
        EXPECT_LE(std::fabs(x.meanMotion - y.meanMotion) * REVOLUTIONS_PER_DAY, 0.5e-8 + 1e-14)
            << k;
        // Half a unit of the fifth digit is 0.5e-5, which is 5e-5 of the smallest full mantissa,
        // 0.1. Below 0.1e-9 the exponent stays at -9 and the error can reach 5e-15 whatever the
        // value; the added 1e-14 covers that.
        EXPECT_LE(std::fabs(x.bstar - y.bstar), 5e-5 * std::fabs(x.bstar) + 1e-14) << k;
        EXPECT_LE(std::fabs(x.meanMotionDot - y.meanMotionDot) * REVOLUTIONS_PER_DAY * 1440,
                  0.5e-8 + 1e-15)
            << k;
        // From rad/min^3 to rev/day^3, so that the 1e-14 allowance is in the unit of the written
        // field, as for the drag term.
        const double ddotUnit = REVOLUTIONS_PER_DAY * 1440 * 1440;
        EXPECT_LE(std::fabs(x.meanMotionDdot - y.meanMotionDdot) * ddotUnit,
                  5e-5 * std::fabs(x.meanMotionDdot) * ddotUnit + 1e-14)
            << k;
    }
}
