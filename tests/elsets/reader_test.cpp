/*
 * Tests that two-line element sets, with or without a name line, are read into entries, and that a
 * set which fails a check gives a message with its source and line number instead of an entry. The
 * in-memory tests build text with Lines and pass it through Read to ReadElementSets. The
 * ReadElementSetFile tests open data files by relative paths, so they need a working directory
 * that contains tests/. A reading holds two lists, entries and messages, and checking both shows
 * that a bad set does not stop the sets after it; binary input is the exception and leaves no
 * entries at all.
 */
#include "elsets/reader.h"

#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string DATA = "tests/elsets/data/";
// Enters exact comparisons below, so it must be the same double that the reader converts with; a
// shorter value would make them fail.
const double PI = 3.14159265358979323846;

// Set 00005 of the verification set (2000 June 27), checksums right.
const std::string NAME = "VANGUARD 1";
// Column 69 is the checksum: the digits of columns 1-68 plus 1 for each minus sign, modulo 10.
// Here they sum to 133, hence the 3. The 475 before it is the element number.
const std::string LINE1 = "1 00005U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4753";
// No blank parts the last three values: mean motion 10.82419157, revolution number 41366, checksum
// 7.
const std::string LINE2 = "2 00005  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413667";

// Nothing named sets.tle is opened; the name is the prefix expected in the messages. The default
// options check the checksums.
ElementSetReading Read(const std::string& text, const ElementSetReadOptions& options = {}) {
    std::istringstream in(text);
    return ReadElementSets(in, "sets.tle", options);
}

// The last line gets its end too. The string at index k is therefore line k + 1 in messages and in
// entry.line.
std::string Lines(const std::vector<std::string>& lines, const char* end = "\n") {
    std::string text;
    for (const std::string& line : lines)
        text += line + end;
    return text;
}

} // namespace

TEST(ReadElementSets, ReadsTheFieldsAsTheReferenceConvertsThem) {
    const ElementSetReading reading = Read(Lines({NAME, LINE1, LINE2}));
    ASSERT_TRUE(reading.messages.empty());
    ASSERT_EQ(reading.entries.size(), 1u);
    const ElementSetEntry& entry = reading.entries[0];
    EXPECT_EQ(entry.name, NAME);
    EXPECT_EQ(entry.catalogNumber, 5);
    EXPECT_EQ(entry.classification, 'U');
    EXPECT_EQ(entry.designator, "58002B");
    EXPECT_EQ(entry.elementNumber, 475);
    EXPECT_EQ(entry.revolutionNumber, 41366);
    EXPECT_EQ(entry.line, 2);
    const MeanElements& e = entry.elements;
    // python3-sgp4's Satrec for these lines: jdsatepoch 2451722.5, jdsatepochF 0.78495062.
    EXPECT_EQ(e.epochJd, 2451722.5);
    EXPECT_EQ(e.epochFraction, 0.78495062);
    // EXPECT_EQ allows no rounding difference, so the factor PI / 180 is formed first. Multiplying
    // by PI and then dividing by 180 could differ in the last bit.
    EXPECT_EQ(e.inclination, 34.2682 * (PI / 180.0));
    EXPECT_EQ(e.raan, 348.7242 * (PI / 180.0));
    EXPECT_EQ(e.eccentricity, 0.1859667);
    // Revolutions per day divided by 1440 / (2 pi), about 229.18, are radians per minute: here
    // about 0.0472.
    EXPECT_EQ(e.meanMotion, 10.82419157 / (1440.0 / (2.0 * PI)));
    // The field 28098-4 has its decimal point understood before the first digit and a power of ten
    // at the end, so it reads as 0.28098e-4.
    EXPECT_DOUBLE_EQ(e.bstar, 0.28098e-4);
    EXPECT_DOUBLE_EQ(e.meanMotionDot, 0.00000023 / (1440.0 / (2.0 * PI) * 1440.0));
    EXPECT_EQ(e.meanMotionDdot, 0.0);
}

TEST(ReadElementSets, ReadsEachFormOfTheFields) {
    struct Case {
        const char* what;
        std::string line1, line2;
        int catalogNumber;
        double epochJd;      // 0h of the day of the epoch
        double nddot, bstar; // rev/day^3 and per Earth radius, as written
    };
    // Turns rad/min^3 back into rev/day^3: one factor of 1440 / (2 pi) for the angle and the first
    // power of time, then 1440 for each further power.
    const double ddotUnit = 1440.0 / (2.0 * PI) * 1440.0 * 1440.0;
    const Case cases[] = {
        {"as published", LINE1, LINE2, 5, 2451722.5, 0.0, 0.28098e-4},
        {"Alpha-5", "1 A0000U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4758",
         "2 A0000  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413662", 100000, 2451722.5,
         0.0, 0.28098e-4},
        {"leading blanks", "1     5U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4753",
         "2     5  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413667", 5, 2451722.5, 0.0,
         0.28098e-4},
        {"year 57 is 1957", "1 00005U 58002B   57179.78495062  .00000023  00000-0  28098-4 0  4755",
         LINE2, 5, 2436017.5, 0.0, 0.28098e-4},
        {"year 56 is 2056", "1 00005U 58002B   56179.78495062  .00000023  00000-0  28098-4 0  4754",
         LINE2, 5, 2472176.5, 0.0, 0.28098e-4},
        {"exponents", "1 00005U 58002B   00179.78495062  .00000023 -11606-4  12345-3 0  4759",
         LINE2, 5, 2451722.5, -0.11606e-4, 0.12345e-3},
    };
    for (const Case& c : cases) {
        const ElementSetReading reading = Read(Lines({c.line1, c.line2}));
        // The streamed text is evaluated only when the assertion fails, and then messages has a
        // first element.
        ASSERT_TRUE(reading.messages.empty()) << c.what << ": " << reading.messages[0];
        ASSERT_EQ(reading.entries.size(), 1u) << c.what;
        const ElementSetEntry& entry = reading.entries[0];
        EXPECT_EQ(entry.catalogNumber, c.catalogNumber) << c.what;
        // Day 1 is 1 January, so day 179 adds 178 days: 2451544.5 + 178 = 2451722.5 for the year
        // 2000.
        EXPECT_EQ(entry.elements.epochJd, c.epochJd) << c.what;
        EXPECT_DOUBLE_EQ(entry.elements.meanMotionDdot * ddotUnit, c.nddot) << c.what;
        EXPECT_DOUBLE_EQ(entry.elements.bstar, c.bstar) << c.what;
        EXPECT_EQ(entry.name, "") << c.what;
    }
}

TEST(ReadElementSets, SkipsABadSetWithItsMessageAndReadsTheRest) {
    struct Case {
        const char* what;
        std::vector<std::string> lines; // a good set (NAME, LINE1, LINE2) follows them
        std::string message;
    };
    // Where a field is the fault, the line's checksum still matches, or the checksum message would
    // come in place of the field's. With 28098-x the 4 is gone from the sum, 133 becomes 129 and
    // the line ends in 9.
    const Case cases[] = {
        {"bad checksum",
         {"1 00005U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4754", LINE2},
         "sets.tle:1: checksum in column 69 is '4' but the line sums to 3"},
        {"bad exponent",
         {"1 00005U 58002B   00179.78495062  .00000023  00000-0  28098-x 0  4759", LINE2},
         "sets.tle:1: drag term (columns 54-61) is not of the form 12345-6: ' 28098-x'"},
        {"missing line 2", {NAME, LINE1}, "sets.tle:2: line 1 without its line 2"},
        {"line 2 alone", {LINE2}, "sets.tle:1: line 2 without its line 1"},
        {"numbers differ",
         {LINE1, "2 00006  34.2682 348.7242 1859667 331.7664  19.3264 10.82419157413668"},
         "sets.tle:2: catalogue number 6 differs from line 1's 5"},
        {"I is no Alpha-5 letter",
         {"1 I0000U 58002B   00179.78495062  .00000023  00000-0  28098-4 0  4758", LINE2},
         "sets.tle:1: catalogue number (columns 3-7) is not 5 digits or Alpha-5: 'I0000'"},
        {"no checksum",
         {LINE1.substr(0, 68), LINE2},
         "sets.tle:1: line 1 has 68 characters, not 69"},
        {"too long", {std::string(600, 'x')}, "sets.tle:1: line longer than 512 characters"},
        {"eccentricity",
         {LINE1, "2 00005  34.2682 348.7242 18596-7 331.7664  19.3264 10.82419157413662"},
         "sets.tle:2: eccentricity (columns 27-33) is not 7 digits: '18596-7'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = c.lines;
        lines.insert(lines.end(), {NAME, LINE1, LINE2});
        const ElementSetReading reading = Read(Lines(lines));
        ASSERT_EQ(reading.messages.size(), 1u) << c.what;
        EXPECT_EQ(reading.messages[0], c.message) << c.what;
        ASSERT_EQ(reading.entries.size(), 1u) << c.what;
        EXPECT_EQ(reading.entries[0].name, NAME) << c.what;
        EXPECT_EQ(reading.entries[0].line, static_cast<int>(lines.size()) - 1) << c.what;
    }
}

TEST(ReadElementSets, TakesEveryLineEndAndANameLineOfEitherForm) {
    for (const char* end : {"\n", "\r\n", "\r"}) {
        const std::string text = Lines({"0 " + NAME + "   ", LINE1, LINE2, "", "# comment", LINE1,
                                        LINE2, "ISS (ZARYA)", LINE1, LINE2},
                                       end);
        const ElementSetReading reading = Read(text);
        EXPECT_TRUE(reading.messages.empty()) << reading.messages.size();
        ASSERT_EQ(reading.entries.size(), 3u);
        EXPECT_EQ(reading.entries[0].name, NAME);
        EXPECT_EQ(reading.entries[1].name, ""); // a comment is no name
        EXPECT_EQ(reading.entries[2].name, "ISS (ZARYA)");
        EXPECT_EQ(reading.entries[2].line, 9);
    }
}

TEST(ReadElementSets, RefusesBinaryInput) {
    // The literal is split after \x7f because a hex escape takes all the hex digits that follow,
    // and E is one. The length 7 is given because a string built from the pointer alone would stop
    // at the NUL.
    const ElementSetReading reading = Read(Lines({NAME, LINE1, LINE2}) +
                                           std::string("\x7f"
                                                       "ELF\0\x01\x02",
                                                       7) +
                                           "\n");
    EXPECT_TRUE(reading.entries.empty());
    ASSERT_EQ(reading.messages.size(), 1u);
    EXPECT_EQ(reading.messages[0], "sets.tle:4: binary data (a NUL byte), not element-set lines");
}

TEST(ReadElementSetFile, ReadsPublishedFilesWithoutMessages) {
    struct Case {
        const char* file;
        std::size_t sets;
        const char* firstName;
    };
    // The run of blanks inside the first name must survive; names are not squeezed to single
    // blanks.
    const Case cases[] = {{"05851.tle", 2, "DSP-F03                         5.5"},
                          {"09415.tle", 2, "AMS 1(DMSP F1)"},
                          {"19976.tle", 2, "Vortex 6 USA 3"}};
    for (const Case& c : cases) {
        const ElementSetReading reading = ReadElementSetFile(DATA + c.file);
        EXPECT_TRUE(reading.messages.empty()) << c.file << ": " << reading.messages[0];
        ASSERT_EQ(reading.entries.size(), c.sets) << c.file;
        EXPECT_EQ(reading.entries[0].name, c.firstName) << c.file;
    }
    // 05851's first set, 2009 day 265.70705526: 0h of 22 September 2009 is JD 2455096.5.
    const ElementSetEntry first = ReadElementSetFile(DATA + "05851.tle").entries.at(0);
    EXPECT_EQ(first.elements.epochJd, 2455096.5);
    EXPECT_EQ(first.elements.epochFraction, 0.70705526);
    EXPECT_EQ(first.elementNumber, 0);
    EXPECT_EQ(first.revolutionNumber, 0);
}

TEST(ReadElementSetFile, GivesTheWrongChecksumsOfAPublishedFile) {
    const ElementSetReading reading = ReadElementSetFile(DATA + "catalog_excerpt.tle");
    const std::vector<std::string> messages = {
        DATA + "catalog_excerpt.tle:2: checksum in column 69 is '6' but the line sums to 9",
        DATA + "catalog_excerpt.tle:14: checksum in column 69 is '9' but the line sums to 4",
        DATA + "catalog_excerpt.tle:17: checksum in column 69 is '9' but the line sums to 4"};
    // Compares the whole list, so an extra message, a missing one or another order fails too.
    EXPECT_EQ(reading.messages, messages);
    EXPECT_EQ(reading.entries.size(), 3u);

    // Without the checksums, the blank classification and the "+" signs read.
    ElementSetReadOptions options;
    // The three sets refused above now come through, which makes 6 entries instead of 3.
    options.checkChecksums = false;
    const ElementSetReading all = ReadElementSetFile(DATA + "catalog_excerpt.tle", options);
    EXPECT_TRUE(all.messages.empty());
    ASSERT_EQ(all.entries.size(), 6u);
    EXPECT_EQ(all.entries[0].classification, ' ');
    EXPECT_EQ(all.entries[4].catalogNumber, 23435);
    EXPECT_EQ(all.entries[4].elements.bstar, 0.0);
    EXPECT_EQ(all.entries[4].elements.inclination, 8.3324 * (PI / 180.0));
}

TEST(ReadElementSetFile, ReportsAFileItCannotRead) {
    const ElementSetReading missing = ReadElementSetFile(DATA + "no such file.tle");
    EXPECT_TRUE(missing.entries.empty());
    ASSERT_EQ(missing.messages.size(), 1u);
    // The words after "cannot read:" are the usual Unix text for a missing file, so this
    // expectation depends on the platform.
    EXPECT_EQ(missing.messages[0],
              DATA + "no such file.tle: cannot read: No such file or directory");
    // On Linux a directory can be opened as a file stream and only reading it fails. It needs a
    // message of its own, or it could pass for an empty file.
    const ElementSetReading directory = ReadElementSetFile("tests/elsets/data");
    ASSERT_EQ(directory.messages.size(), 1u);
    EXPECT_EQ(directory.messages[0], "tests/elsets/data: cannot read: a directory");
}

TEST(ReadElementSetFile, ReadsTheVerificationSetWithItsThreeWrongChecksums) {
    const ElementSetReading reading = ReadElementSetFile("tests/sgp4/data/SGP4-VER.TLE");
    const std::string file = "tests/sgp4/data/SGP4-VER.TLE";
    const std::vector<std::string> messages = {
        file + ":100: checksum in column 69 is '4' but the line sums to 2",
        file + ":103: checksum in column 69 is '9' but the line sums to 6",
        file + ":106: checksum in column 69 is '0' but the line sums to 3"};
    EXPECT_EQ(reading.messages, messages);
    // The sets with the three wrong checksums are left out; the other 30 are read.
    EXPECT_EQ(reading.entries.size(), 30u);
}
