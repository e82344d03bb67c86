#include "commands/element_lines.h"
#include "elsets/epoch.h"
#include "elsets/fields.h"
#include "orbit/vectors.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace {

// The pass of 23533 (95015A) from station 8305 whose middle measurement is in `year`.
Pass PassOf(const std::string& object, const std::string& designator, int16_t year = 2003) {
    Pass pass;
    pass.object = object;
    pass.designator = designator;
    pass.station = "8305";
    pass.measurements.resize(3);
    for (Measurement& m : pass.measurements) {
        m.year = year;
        m.month = 11;
        m.day = 20;
    }
    return pass;
}

// A copy of `result`'s mean-element fit, which the result now holds, to change in place (until
// the next call).
MeanFit& MeanToChange(PassResult& result) {
    const auto own = std::make_shared<MeanFit>(MeanFitOf(result));
    result.mean = own;
    return *own;
}

// The orbit of that pass as the README shows it (rev/day and degrees), at `dayOfYear` of
// `year`, as solved mean elements; the two-body elements a little apart from them, so that a
// line written from the wrong ones shows.
PassResult SolvedAt(double dayOfYear, int year = 2003) {
    PassResult result;
    result.outcome = FitOutcome::Solved;
    result.middle = 1;
    MeanFit& mean = MeanToChange(result);
    MeanElements& e = mean.elements;
    e.meanMotion = 13.98491956880261 * TWO_PI / 1440.0;
    e.eccentricity = 0.007216776954322347;
    e.inclination = 98.85542446584367 * DEG_TO_RAD;
    e.raan = 334.89312339605556 * DEG_TO_RAD;
    e.argPerigee = 26.83461951003451 * DEG_TO_RAD;
    e.meanAnomaly = 358.97815810667146 * DEG_TO_RAD;
    SetEpochFromDayOfYear(year, dayOfYear, e);
    mean.solved = true;
    result.elements.meanMotion = e.meanMotion * 1.01;
    result.elements.epochDay = dayOfYear;
    return result;
}

// 2003 November 20, 01:13:21.870 UTC: day 324 and 4401.87 s of 86400.
const double DAY_OF_PASS = 324.0 + 4401.87 / 86400.0;

} // namespace

// The modulo-10 sum of the digits, each "-" counting 1, over columns 1-68: the published sets
// of the verification file (00005, whose line 1 has a "-" in its drag term) and of the README.
TEST(ElementLineChecksum, IsTheDigitSumWithMinusSignsAsOne) {
    const std::pair<const char*, int> cases[] = {
        {"1 00005U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4753", 3},
        {"2 00005  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413667", 7},
        {"1 23533U 95015A   03324.05094757  .00000000  00000-0  00000-0 0    19", 9},
        {"2 23533  98.8554 334.8931 0072168  26.8346 358.9782 13.98491957    09", 9},
        {"", 0}};
    for (const auto& [line, want] : cases)
        EXPECT_EQ(LineChecksum(line), want) << line;
}

// The README's pass: name line, both lines in the published columns (epoch in 19-32, the angles
// in 9-16, 18-25, 35-42, 44-51, the eccentricity's 7 digits in 27-33, the mean motion in
// 53-63), 69 characters with the checksum in column 69.
TEST(PublishedElementLines, WritesThePublishedColumnsAndChecksums) {
    const ElementLines lines =
        PublishedElementLines(PassOf("23533", "95015A"), SolvedAt(DAY_OF_PASS)).lines;
    EXPECT_EQ(lines.nameLine, "23533 95015A");
    EXPECT_EQ(lines.line1, "1 23533U 95015A   03324.05094757  .00000000  00000-0  00000-0 0    19");
    EXPECT_EQ(lines.line2, "2 23533  98.8554 334.8931 0072168  26.8346 358.9782 13.98491957    09");
    EXPECT_EQ(PublishedBlock(lines),
              lines.nameLine + "\n" + lines.line1 + "\n" + lines.line2 + "\n");
}

// The epoch rounded to its eighth decimal of a day: a time that rounds onto the day after the
// year's last is day 1.00000000 of the next year (365 days in 2003, 366 in 2004); the checksum
// follows the digits written.
TEST(PublishedElementLines, RoundsTheEpochIntoTheNextYear) {
    struct Case {
        int16_t year;
        double day;
        const char* epoch; // columns 19-32
    };
    const Case cases[] = {
        {2003, 365.999999994, "03365.99999999"}, {2003, 365.999999996, "04001.00000000"},
        {2003, 1.0, "03001.00000000"},           {2004, 366.999999996, "05001.00000000"},
        {2004, 365.999999996, "04366.00000000"}, {1999, 365.9999999999, "00001.00000000"}};
    for (const Case& c : cases) {
        const ElementLines lines =
            PublishedElementLines(PassOf("23533", "95015A", c.year), SolvedAt(c.day, c.year)).lines;
        EXPECT_EQ(lines.line1.substr(18, 14), c.epoch) << c.year << " " << c.day;
        ASSERT_EQ(lines.line1.size(), 69u);
        EXPECT_EQ(lines.line1[68], '0' + LineChecksum(lines.line1)) << lines.line1;
    }
}

// A catalogue number of other than five characters (none, as UK and RDE lines have, or too
// short or long) is written 00000 in both lines; the name line says what is known.
TEST(PublishedElementLines, WritesZerosForANumberThatIsNotFiveDigits) {
    struct Case {
        const char* object;
        const char* designator;
        const char* number; // columns 3-7
        const char* name;
    };
    const Case cases[] = {{"", "04014A", "00000", "04014A"},
                          {"123", "", "00000", "123"},
                          {"123456", "95015A", "00000", "123456 95015A"},
                          {"07816", "75043A", "07816", "07816 75043A"}};
    for (const Case& c : cases) {
        const ElementLines lines =
            PublishedElementLines(PassOf(c.object, c.designator), SolvedAt(DAY_OF_PASS)).lines;
        EXPECT_EQ(lines.line1.substr(2, 5), c.number) << c.object;
        EXPECT_EQ(lines.line2.substr(2, 5), c.number) << c.object;
        EXPECT_EQ(lines.nameLine, c.name) << c.object;
        EXPECT_EQ(lines.line2[68], '0' + LineChecksum(lines.line2)) << lines.line2;
    }
}

// An angle that rounds to 360.0000 at four decimals is written 0.0000, as the field's range
// is 0 to 360.
TEST(PublishedElementLines, WritesAnAngleThatRoundsTo360AsZero) {
    PassResult result = SolvedAt(DAY_OF_PASS);
    MeanToChange(result).elements.raan = 359.99996 * DEG_TO_RAD;
    MeanToChange(result).elements.meanAnomaly = -0.00004 * DEG_TO_RAD;
    const ElementLines lines = PublishedElementLines(PassOf("23533", "95015A"), result).lines;
    EXPECT_EQ(lines.line2.substr(17, 8), "  0.0000");
    EXPECT_EQ(lines.line2.substr(43, 8), "  0.0000");
}

// The drag term of the mean elements is written in columns 54-61; a result whose mean elements
// are not determined gets no lines, and says why.
TEST(PublishedElementLines, WritesTheDragTermAndNothingWithoutMeanElements) {
    PassResult result = SolvedAt(DAY_OF_PASS);
    MeanToChange(result).elements.bstar = 1.2345e-4;
    const PublishedLines written = PublishedElementLines(PassOf("23533", "95015A"), result);
    ASSERT_EQ(written.problem, "");
    EXPECT_EQ(written.lines.line1.substr(53, 8), " 12345-3");
    MeanToChange(result).solved = false;
    MeanToChange(result).message = "mean elements: no convergence";
    const PublishedLines refused = PublishedElementLines(PassOf("23533", "95015A"), result);
    EXPECT_NE(refused.problem.find("no convergence"), std::string::npos) << refused.problem;
    EXPECT_EQ(refused.lines.line1, "");
}
