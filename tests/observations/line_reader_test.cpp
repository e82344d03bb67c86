/*
 * Feeds ReadObservationLine single lines, short texts and small data files of observations in the
 * IOD, UK and RDE formats, and checks the LineReading that comes back. A reading has an outcome
 * (Measurement, NoPosition or Malformed), a message, and the decoded measurement when there is
 * one. The ReaderState passed in carries the line count and the open RDE block from line to line,
 * so ReadOne suits lines that stand alone, while ReadText and ReadFile push a sequence through one
 * state. Table tests pad their fields to fixed columns, because the decoding goes by column.
 */
#include "observations/line_reader.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Relative to the working directory, so the tests must run from the directory that holds tests/.
// Elsewhere ReadFile finds nothing and the size checks of its callers fail.
const std::string DATA = "tests/observations/data/";

// Angles are decoded from at most 8 digits into doubles: far below any written digit.
constexpr double ANGLE_TOLERANCE = 1e-9;  // degrees
// Also used for timeSigma, which is in seconds too.
constexpr double SECOND_TOLERANCE = 1e-9; // seconds

constexpr AngleKind RA = AngleKind::RightAscensionDeclination;
constexpr AngleKind AZ = AngleKind::AzimuthElevation;

// Columns 1-44 of an IOD line (4171's first line), to which a test adds columns 45 on.
const std::string IOD_PREFIX = "23908 96 029C   4171 E 20200316192205771 17 ";

// The state is new for every call, so the line is number 1 and no RDE block is open. A line that
// depends on an earlier one has to go through ReadText instead.
LineReading ReadOne(const std::string& line) {
    ReaderState state;
    return ReadObservationLine(line, state);
}

// Every line of a data file through one reader state.
std::vector<LineReading> ReadFile(const std::string& name) {
    // Binary mode keeps a CR before the LF on every platform, and getline removes the LF alone, so
    // the reader itself has to cope with a trailing CR.
    std::ifstream in(DATA + name, std::ios::binary);
    // A fatal ASSERT cannot be used in a function that returns a value. After a failed open the
    // loop reads nothing and the empty result fails the caller's size check.
    EXPECT_TRUE(in) << name;
    ReaderState state;
    std::vector<LineReading> readings;
    std::string line;
    // A line end at the end of the file adds no empty last line, so the number of readings is the
    // number of written lines.
    while (std::getline(in, line))
        readings.push_back(ReadObservationLine(line, state));
    return readings;
}

// Every line of `text` through one reader state.
std::vector<LineReading> ReadText(const std::string& text) {
    // Splits at LF alone, as ReadFile does, and leaves a CR in the line. An empty text gives no
    // readings, and a final LF adds no empty line.
    ReaderState state;
    std::vector<LineReading> readings;
    std::size_t start = 0;
    while (start < text.size()) {
        // Without a further LF, find gives npos, which min turns into the text's length. For the
        // 20-column header, an LF and "31", the first line ends at 20 and the next starts at 21;
        // there find fails, end is 23, "31" is read, and start becomes 24, which ends the loop.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        readings.push_back(ReadObservationLine(text.substr(start, end - start), state));
        start = end + 1;
    }
    return readings;
}

// The measurement's UTC is year-month-day hour:minute:second.
void ExpectUtc(const Measurement& m, int year, int month, int day, int hour, int minute,
               double second) {
    // Calendar fields must match exactly and only the seconds have a tolerance. The checks are not
    // fatal, so one wrong line shows all its wrong fields, with its line number.
    EXPECT_EQ(m.year, year) << m.lineNumber;
    EXPECT_EQ(m.month, month) << m.lineNumber;
    EXPECT_EQ(m.day, day) << m.lineNumber;
    EXPECT_EQ(m.hour, hour) << m.lineNumber;
    EXPECT_EQ(m.minute, minute) << m.lineNumber;
    EXPECT_NEAR(m.second, second, SECOND_TOLERANCE) << m.lineNumber;
}

// Degrees of h hours, m minutes and s seconds of time, and of d degrees, m', s".
double Hours(double h, double m, double s) {
    // 24 hours are 360 degrees, so an hour is 15. Minutes may have a fraction when s is 0:
    // Hours(12, 16.076, 0) is 15 * 12.267933 = 184.019.
    return 15 * (h + m / 60 + s / 3600);
}
// A negative angle needs its minus in front of the call. -Degrees(5, 15.5, 0) is -5.25833, while a
// d of -5 would add the minutes towards zero and give -4.74167.
double Degrees(double d, double m, double s) {
    return d + m / 60 + s / 3600;
}

// The first digit of a case is the angle format code and the second the epoch code. Codes 1, 2, 3
// and 7 give right ascension and declination, 4 to 6 azimuth and elevation; the table has at least
// one case of each.
TEST(ReadObservationLine, DecodesEveryIodAngleFormat) {
    struct Case {
        // Blanks inside the string hold places: an angle with fewer digits is padded so that the
        // sign stays in column 55 and the uncertainty in columns 63-64.
        std::string columns45on; // from column 45
        AngleKind kind;
        // Here -1 stands for no epoch, which azimuth and elevation have; it differs from 0, the
        // code for of date.
        int epochCode;
        double angle1, angle2, angleSigma; // degrees
    };
    // Blank trailing digits count as zeros: "11223  " in format 3 is 11h 22.3m, 15 * 11.371667 =
    // 170.575 degrees. The uncertainty takes its unit from the format: "39" is 30 arc seconds in
    // format 1, "28" is 2 arc minutes in format 2, "27" is 0.2 degrees in format 3. A blank
    // uncertainty gives 0.
    const Case cases[] = {
        // The worked decodes of the format description's own examples.
        {"14 1122334+112233 39", RA, 4, Hours(11, 22, 33.4), Degrees(11, 22, 33), 30.0 / 3600},
        {"25 1122   +1122   28", RA, 5, 170.5, Degrees(11, 22, 0), 2.0 / 60},
        {"35 11223  +112    27", RA, 5, 170.575, 11.2, 0.2},
        {"75 1122334+112222 36", RA, 5, Hours(11, 22, 33.4), 11.2222, 0.03},
        // The first 4171 line: 12h16.076m, +26 06.52', 0.3'.
        {"25 1216076+260652 37 S", RA, 5, 184.019, Degrees(26, 6.52, 0), 0.3 / 60},
        // Azimuth and elevation carry no epoch.
        {"40 1234530+451530 39", AZ, -1, Degrees(123, 45, 30), Degrees(45, 15, 30), 30.0 / 3600},
        {"55 1234550-051550 15", AZ, -1, Degrees(123, 45.5, 0), -Degrees(5, 15.5, 0), 1e-3 / 60},
        {"66 3597583+897583   ", AZ, -1, 359.7583, 89.7583, 0},
        // Each epoch code, a blank one read as of date, a negative declination.
        {"20 0000000-000001 18", RA, 0, 0, -0.01 / 60, 1.0 / 60},
        {"2  2359999-895999 18", RA, 0, Hours(23, 59.999, 0), -Degrees(89, 59.99, 0), 1.0 / 60},
        {"11 0000000+000000   ", RA, 1, 0, 0, 0},
        {"12 0000000+000000   ", RA, 2, 0, 0, 0},
        {"13 0000000+000000   ", RA, 3, 0, 0, 0},
        {"16 0000000+900000   ", RA, 6, 0, 90, 0},
    };
    for (const Case& c : cases) {
        const LineReading r = ReadOne(IOD_PREFIX + c.columns45on);
        // Fatal, because the measurement's fields are meaningful only with this outcome. It ends
        // the whole test, so the cases after a failing one do not run.
        ASSERT_EQ(r.outcome, LineOutcome::Measurement) << c.columns45on << ": " << r.message;
        EXPECT_EQ(r.measurement.kind, c.kind) << c.columns45on;
        EXPECT_EQ(r.measurement.epochCode, c.epochCode) << c.columns45on;
        EXPECT_NEAR(r.measurement.angle1, c.angle1, ANGLE_TOLERANCE) << c.columns45on;
        EXPECT_NEAR(r.measurement.angle2, c.angle2, ANGLE_TOLERANCE) << c.columns45on;
        EXPECT_NEAR(r.measurement.angleSigma, c.angleSigma, ANGLE_TOLERANCE) << c.columns45on;
    }
}

TEST(ReadObservationLine, ReadsTheIodFieldsAroundTheAngles) {
    const LineReading r = ReadOne(IOD_PREFIX + "25 1216076+260652 37 S");
    ASSERT_EQ(r.outcome, LineOutcome::Measurement) << r.message;
    const Measurement& m = r.measurement;
    EXPECT_EQ(m.object, "23908");
    // The blank between year and launch number in the line's "96 029C" is dropped, which gives the
    // same form of designator as the UK and RDE lines.
    EXPECT_EQ(m.designator, "96029C");
    EXPECT_EQ(m.station, "4171");
    ExpectUtc(m, 2020, 3, 16, 19, 22, 5.771);
    EXPECT_NEAR(m.timeSigma, 0.1, SECOND_TOLERANCE); // 17: 1 x 10^(7-8) s
    EXPECT_FALSE(m.refracted);
    EXPECT_EQ(m.lineNumber, 1);
}

// The 17 digits of date and time end in three decimals of the second. Digits missing on the right
// must lower the precision without moving the others: "334  " is 33.400 s, not 0.334 s.
TEST(ReadObservationLine, ReadsUnreportedIodDigitsAsZeros) {
    struct Case {
        // Padded to 17 columns in every case; a shorter string would shift the uncertainty and the
        // angles after it to the left.
        std::string dateTime; // columns 24-40
        double second;
    };
    const Case cases[] = {{"20081122112233444", 33.444},
                          {"2008112211223344 ", 33.44},
                          {"200811221122334  ", 33.4},
                          {"20081122112233   ", 33},
                          {"200811221122     ", 0}};
    for (const Case& c : cases) {
        const std::string line =
            "23908 96 029C   4171 E " + c.dateTime + " 17 25 1216076+260652 37";
        const LineReading r = ReadOne(line);
        ASSERT_EQ(r.outcome, LineOutcome::Measurement) << c.dateTime << ": " << r.message;
        // The minute stands just before the blanked digits, so this shows that the blanks did not
        // shift the fields.
        EXPECT_EQ(r.measurement.minute, 22) << c.dateTime;
        EXPECT_NEAR(r.measurement.second, c.second, SECOND_TOLERANCE) << c.dateTime;
    }
}

// A code MX means M x 10^(X-8): "56" is 5 x 10^-2 = 0.05 s and "29" is 2 x 10^1 = 20 s. A blank
// code is accepted and gives 0.
TEST(ReadObservationLine, DecodesUncertaintiesAsMantissaTimesPowerOfTen) {
    struct Case {
        std::string code;
        double seconds;
    };
    // The time codes of the format description's table.
    const Case cases[] = {{"15", 0.001}, {"56", 0.05}, {"17", 0.1}, {"27", 0.2},
                          {"97", 0.9},   {"18", 1},    {"28", 2},   {"58", 5},
                          {"19", 10},    {"29", 20},   {"99", 90},  {"  ", 0}};
    for (const Case& c : cases) {
        const std::string line =
            "23908 96 029C   4171 E 20200316192205771 " + c.code + " 25 1216076+260652 37";
        const LineReading r = ReadOne(line);
        ASSERT_EQ(r.outcome, LineOutcome::Measurement) << c.code << ": " << r.message;
        // The tolerance is relative, since the values run from 0.001 to 90 s. For the blank code
        // it is 0, so the result must be exactly 0.
        EXPECT_NEAR(r.measurement.timeSigma, c.seconds, 1e-12 * c.seconds) << c.code;
    }
}

// These lines are legitimate but hold nothing to measure, so they must come back as NoPosition and
// not as Malformed. A stray "999" belongs here, although a day line or an observation outside a
// block is an error.
TEST(ReadObservationLine, SkipsLinesWithoutAPosition) {
    const std::string lines[] = {
        "",
        "   \t ",
        "\r",
        "# a comment",
        "                2007 O 20081122",     // station status: not available
        "                2007 C 200811231130", // station status: clouded out
        "23908 96 029C   4171 E 20200316192205771 17                      S+070 05", // brightness
        "23908 96 029C   4171 E 20200316192205771 17 25                   S", // code, no angles
        "0401401267504050320170296  010  1", // UK without a position
        "999",                               // end of an RDE block that never began
    };
    for (const std::string& line : lines) {
        // A new state for each line, so no block is open when "999" is read.
        const LineReading r = ReadOne(line);
        EXPECT_EQ(r.outcome, LineOutcome::NoPosition) << '"' << line << "\": " << r.message;
    }
}

// A line without angles is passed over only when its date (and, but for a station status line,
// its time) is whole: a line cut short or a broken date is reported like any other.
TEST(ReadObservationLine, NamesAnIodLineWithoutAnglesWhoseDateOrTimeIsNotWhole) {
    // Cutting this line at a column shows how the reader sees a short line: columns past its end
    // count as blanks, and the messages quote them as blanks up to the field's full width.
    const std::string line = IOD_PREFIX + "25 1216076+260652 37 S"; // a whole line
    const std::string blankDate = "IOD date \"        \" (columns 24-31) is not YYYYMMDD";
    const std::string blankTime = "IOD time \"         \" (columns 32-40) is not a time HHMMSS";
    struct Case {
        std::string line;
        std::string message; // empty: passed over
    };
    // Cut at 31 columns the date is whole and the time is the first thing missing; at 33 the time
    // has its hour alone, which is not enough; from 35 on it has hour and minute, and the line is
    // passed over. Dates and times that are written but impossible are reported even though the
    // line has no angles.
    const Case cases[] = {
        {line.substr(0, 20), blankDate},
        {line.substr(0, 22), blankDate},
        {line.substr(0, 27), "IOD date \"2020    \" (columns 24-31) is not YYYYMMDD"},
        {line.substr(0, 31), blankTime},
        {line.substr(0, 33), "IOD time \"19       \" (columns 32-40) is not a time HHMMSS"},
        {line.substr(0, 35), ""}, // hours and minutes: the seconds were not reported
        {line.substr(0, 40), ""},
        {line.substr(0, 47), ""}, // an angle format code but no angles
        {"23908 96 029C   4171 E 20201316192205771 17                      S+070 05",
         "IOD date \"20201316\" has month 13, not 1 to 12"},
        {"23908 96 029C   4171 E 20200316196105771 17                      S+070 05",
         "IOD time \"196105771\" (columns 32-40) has minute 61, not 0 to 59"},
        {"                2007 O 2008112", "IOD date \"2008112 \" (columns 24-31) is not YYYYMMDD"},
        {"                2007 C 20080230", "IOD date \"20080230\" has day 30, not in that month"},
        {"                2007 C 2008112311", ""}, // a status line needs no time
    };
    for (const Case& c : cases) {
        const LineReading r = ReadOne(c.line);
        // The expected outcome follows from the message, so a case cannot state two that disagree.
        EXPECT_EQ(r.outcome, c.message.empty() ? LineOutcome::NoPosition : LineOutcome::Malformed)
            << '"' << c.line << '"';
        // For a line passed over, this also requires the message to stay empty.
        EXPECT_EQ(r.message, c.message) << '"' << c.line << '"';
    }
}

// The messages are compared whole, so a change of wording, quoting or column numbers in the reader
// has to be repeated here. They quote the field as it was written.
TEST(ReadObservationLine, NamesWhatIsWrongWithAMalformedLine) {
    struct Case {
        std::string line;
        std::string message;
    };
    // Columns 1-23, so that a case begins with the date in column 24.
    const std::string date = "23908 96 029C   4171 E ";
    // The observation lines here are whole except for one fault, so the message can only be about
    // that one. Several faults sit just past a limit: hour 24, minute 60, 29 February in 2021,
    // which is no leap year, and azimuth 360, while 359.7583 and a declination of exactly 90 are
    // accepted elsewhere in these tests.
    const Case cases[] = {
        {"hello world", "not an IOD, UK or RDE observation line"},
        {"\xff\xfe\x00\x01garbage", "not an IOD, UK or RDE observation line"},
        {date + "20201316192205771 17 25 1216076+260652 37",
         "IOD date \"20201316\" has month 13, not 1 to 12"},
        {date + "20210229192205771 17 25 1216076+260652 37",
         "IOD date \"20210229\" has day 29, not in that month"},
        {date + "18990316192205771 17 25 1216076+260652 37",
         "IOD date \"18990316\" has year 1899, not 1957 to 2099"},
        {date + "2020031619x205771 17 25 1216076+260652 37",
         "IOD time \"19x205771\" (columns 32-40) is not a time HHMMSS"},
        {date + "20200316246205771 17 25 1216076+260652 37",
         "IOD time \"246205771\" (columns 32-40) has hour 24, not 0 to 23"},
        {date + "20200316192205771 17 85 1216076+260652 37",
         "IOD angle format code \"8\" (column 45) is not 1 to 7"},
        {date + "20200316192205771 17 27 1216076+260652 37",
         "epoch code \"7\" (column 46) is not 0 to 6"},
        {date + "20200316192205771 17 25 1216076 260652 37",
         "sign of the declination \" \" (column 55) is not + or -"},
        {date + "20200316192205771 17 25 1260076+260652 37",
         "right ascension \"1260076\" (columns 48-54) is not an angle HHMMmmm"},
        {date + "20200316192205771 17 25 2416076+260652 37",
         "right ascension \"2416076\" (columns 48-54) is not an angle HHMMmmm"},
        {date + "20200316192205771 17 25 1216076+910652 37",
         "declination \"910652\" (columns 56-61) is not an angle DDMMmm up to 90"},
        {date + "20200316192205771 17 45 3600000+100000 37",
         "azimuth \"3600000\" (columns 48-54) is not an angle DDDMMSS"},
        {date + "20200316192205771 1x 25 1216076+260652 37",
         "IOD time uncertainty \"1x\" (columns 42-43) is not MX"},
        {date + "20200316192205771 17 25 1216076+260652 3-",
         "IOD position uncertainty \"3-\" (columns 63-64) is not MX"},
        {date + "20200316192205771 17    1216076+260652 37",
         "IOD angles without an angle format code (column 45)"},
        {"2390x 96 029C   4171 E 20200316192205771 17 25 1216076+260652 37",
         "IOD catalogue number \"2390x\" (columns 1-5) is not 5 digits"},
        {"23908 96 029c   4171 E 20200316192205771 17 25 1216076+260652 37",
         "IOD international designator \"96 029c  \" (columns 7-15) is not YY NNNPPP"},
    };
    for (const Case& c : cases) {
        const LineReading r = ReadOne(c.line);
        EXPECT_EQ(r.outcome, LineOutcome::Malformed) << c.line;
        EXPECT_EQ(r.message, c.message) << c.line;
    }
}

// The expected numbers are worked out from the digits of the chosen line. One measurement is
// compared in full for each row, and the rest of the file must read without a malformed line.
TEST(ReadObservationLine, ReadsTheRealIodFiles) {
    struct Case {
        std::string file;
        std::size_t lines, measurements;
        // Counts from 0 among the measurements, not among the lines.
        std::size_t index; // the measurement checked
        std::string object, designator, station;
        int hour, minute;
        double second, angle1, angle2, angleSigma, timeSigma; // s, degrees, degrees, degrees, s
    };
    const Case cases[] = {
        {"iod_4171_20200316.iod", 15, 15, 9, "23908", "96029C", "4171", 21, 6, 46.764,
         Hours(3, 1.374, 0), Degrees(43, 34.46, 0), 0.3 / 60, 0.1},
        {"iod_2701_20040506.iod", 9, 9, 1, "90019", "03790B", "2701", 2, 7, 55.48,
         Hours(9, 29.080, 0), -Degrees(20, 33.64, 0), 4.0 / 60, 0.1},
        {"iod_8305_20031120.iod", 8, 8, 0, "23533", "95015A", "8305", 1, 10, 47.59,
         Hours(20, 27.142, 0), -28.9077, 0.02, 0.05},
        // The 8305 code 83 decodes to 0.00008 degrees, as written.
        {"iod_8305_20031120.iod", 8, 8, 1, "23533", "95015A", "8305", 1, 13, 5.07,
         Hours(19, 19.261, 0), 9.0806, 8e-5, 0.05},
        {"iod_0433_20010503.iod", 6, 6, 0, "21949", "92023A", "0433", 16, 46, 25.93,
         Hours(13, 44, 51.6), -Degrees(40, 58, 32), 0.5 / 3600, 0.05},
    };
    for (const Case& c : cases) {
        const std::vector<LineReading> readings = ReadFile(c.file);
        ASSERT_EQ(readings.size(), c.lines) << c.file;
        std::vector<Measurement> found;
        for (const LineReading& r : readings) {
            EXPECT_NE(r.outcome, LineOutcome::Malformed) << c.file << ": " << r.message;
            if (r.outcome == LineOutcome::Measurement)
                found.push_back(r.measurement);
        }
        // Fatal, because it also keeps the index below within the vector.
        ASSERT_EQ(found.size(), c.measurements) << c.file;
        const Measurement& m = found[c.index];
        EXPECT_EQ(m.object, c.object) << c.file;
        EXPECT_EQ(m.designator, c.designator) << c.file;
        EXPECT_EQ(m.station, c.station) << c.file;
        EXPECT_EQ(m.hour, c.hour) << c.file;
        EXPECT_EQ(m.minute, c.minute) << c.file;
        EXPECT_NEAR(m.second, c.second, SECOND_TOLERANCE) << c.file;
        EXPECT_NEAR(m.angle1, c.angle1, ANGLE_TOLERANCE) << c.file;
        EXPECT_NEAR(m.angle2, c.angle2, ANGLE_TOLERANCE) << c.file;
        EXPECT_NEAR(m.angleSigma, c.angleSigma, ANGLE_TOLERANCE) << c.file;
        EXPECT_NEAR(m.timeSigma, c.timeSigma, SECOND_TOLERANCE) << c.file;
        // Holds for the measurements chosen from these files, so it is not a column of the table.
        EXPECT_EQ(m.epochCode, 5) << c.file;
        // The index gives the line number only because every line of these files is a measurement.
        // A file with comments or status lines would need its line number in the table.
        EXPECT_EQ(m.lineNumber, static_cast<int64_t>(c.index + 1)) << c.file;
    }
}

// Columns 1-33 of a UK line (2675's first line), to which a test adds columns 34 on.
const std::string UK_PREFIX = "0401401267504050320170296  010  1";

// The position code in column 34 sets the layout of both angles and the unit of the accuracy.
// Codes 1 to 3 are right ascension and declination, 4 to 6 azimuth and elevation, and 7 to 9
// repeat the layouts of 4 to 6 with the refracted flag set.
TEST(ReadObservationLine, DecodesEveryUkPositionCode) {
    struct Case {
        // The code takes column 34, the first angle 35-42, the sign 43, the second angle 44-50,
        // the accuracy 51-54 and the epoch code 55.
        std::string columns34on; // code, RA or azimuth, Dec or elevation, accuracy, epoch
        AngleKind kind;
        int epochCode;
        bool refracted;
        double angle1, angle2, angleSigma; // degrees
    };
    // The accuracy has an implied decimal point that moves with the unit: "0501" under code 1 is
    // 050.1 arc seconds, " 50 " under code 2 is 05.00 arc minutes, and "0051" under code 3 is
    // 0.051 degrees. A line may end before the accuracy, as the one under code 8 does, and then it
    // is 0.
    const Case cases[] = {
        {"110270296-364120005015", RA, 5, false, Hours(10, 27, 2.96), -Degrees(36, 41, 20),
         50.1 / 3600},
        // The first 2675 line as published.
        {"2102706  +36412   50 5", RA, 5, false, Hours(10, 27.06, 0), Degrees(36, 41.2, 0),
         5.0 / 60},
        {"31027060 +366866700514", RA, 4, false, Hours(10, 27.06, 0), 36.68667, 0.051},
        // A blank sign is positive, a blank epoch code of date.
        {"31027060  36686670051  ", RA, 0, false, Hours(10, 27.06, 0), 36.68667, 0.051},
        {"412345305+45153050300 5", AZ, -1, false, Degrees(123, 45, 30.5), Degrees(45, 15, 30.5),
         30.0 / 3600},
        {"512345500-05155000150 5", AZ, -1, false, Degrees(123, 45.5, 0), -Degrees(5, 15.5, 0),
         1.5 / 60},
        {"635975830+89758300002 5", AZ, -1, false, 359.7583, 89.7583, 0.002},
        {"712345305+45153050300", AZ, -1, true, Degrees(123, 45, 30.5), Degrees(45, 15, 30.5),
         30.0 / 3600},
        {"812345500-0515500", AZ, -1, true, Degrees(123, 45.5, 0), -Degrees(5, 15.5, 0), 0},
        {"935975830+8975830    ", AZ, -1, true, 359.7583, 89.7583, 0},
    };
    for (const Case& c : cases) {
        const LineReading r = ReadOne(UK_PREFIX + c.columns34on);
        ASSERT_EQ(r.outcome, LineOutcome::Measurement) << c.columns34on << ": " << r.message;
        const Measurement& m = r.measurement;
        EXPECT_EQ(m.kind, c.kind) << c.columns34on;
        EXPECT_EQ(m.epochCode, c.epochCode) << c.columns34on;
        EXPECT_EQ(m.refracted, c.refracted) << c.columns34on;
        EXPECT_NEAR(m.angle1, c.angle1, ANGLE_TOLERANCE) << c.columns34on;
        EXPECT_NEAR(m.angle2, c.angle2, ANGLE_TOLERANCE) << c.columns34on;
        EXPECT_NEAR(m.angleSigma, c.angleSigma, ANGLE_TOLERANCE) << c.columns34on;
        // A UK line identifies its object by designator alone, so the catalogue number stays
        // empty.
        EXPECT_EQ(m.object, "") << c.columns34on;
        EXPECT_EQ(m.designator, "04014A") << c.columns34on;
        EXPECT_EQ(m.station, "2675") << c.columns34on;
        // Same for every case, since it comes from the prefix: "20170296" is 20:17:02.96, and the
        // time accuracy "010  " is 0.10 s.
        EXPECT_NEAR(m.second, 2.96, SECOND_TOLERANCE) << c.columns34on;
        EXPECT_NEAR(m.timeSigma, 0.1, SECOND_TOLERANCE) << c.columns34on;
    }
}

TEST(ReadObservationLine, SpellsNumericPiecesAsLettersWithoutIAndO) {
    const std::pair<std::string, std::string> cases[] = {
        {"01", "A"},  {"08", "H"},  {"09", "J"},  {"14", "P"},  {"24", "Z"},
        {"25", "AA"}, {"48", "AZ"}, {"49", "BA"}, {"99", "DC"}, {"AB", "AB"}};
    for (const auto& [piece, letters] : cases) {
        // The designator fills columns 1-7, so the two characters of the piece replace the "01" of
        // the prefix and substr(7) goes on with the station.
        const std::string line = "04014" + piece + UK_PREFIX.substr(7) + "2102706  +36412   50 5";
        const LineReading r = ReadOne(line);
        ASSERT_EQ(r.outcome, LineOutcome::Measurement) << piece << ": " << r.message;
        EXPECT_EQ(r.measurement.designator, "04014" + letters) << piece;
    }
}

// The cases are the two ends of each century's range: 57 to 99 belong to the 1900s and 00 to 56 to
// the 2000s.
TEST(ReadObservationLine, ReadsTheTwoDigitYearsOfUkLines) {
    const std::pair<std::string, int> cases[] = {
        {"57", 1957}, {"99", 1999}, {"00", 2000}, {"56", 2056}};
    for (const auto& [yy, year] : cases) {
        // Columns 12 and 13 hold the year, after the 7 of the designator and the 4 of the station.
        const std::string line =
            UK_PREFIX.substr(0, 11) + yy + UK_PREFIX.substr(13) + "2102706  +36412   50 5";
        const LineReading r = ReadOne(line);
        ASSERT_EQ(r.outcome, LineOutcome::Measurement) << yy << ": " << r.message;
        EXPECT_EQ(r.measurement.year, year) << yy;
    }
}

TEST(ReadObservationLine, ReadsTheRealUkFile) {
    const std::vector<LineReading> readings = ReadFile("uk_2675_20040503.uk");
    // Fatal, so that the fixed indexes 3 and 6 below exist.
    ASSERT_EQ(readings.size(), 10u);
    for (const LineReading& r : readings)
        ASSERT_EQ(r.outcome, LineOutcome::Measurement) << r.message;
    // 9607201267504050320423927  010  12162845  +41547   40 5
    const Measurement& m = readings[6].measurement;
    EXPECT_EQ(m.designator, "96072A");
    ExpectUtc(m, 2004, 5, 3, 20, 42, 39.27);
    EXPECT_NEAR(m.angle1, Hours(16, 28.45, 0), ANGLE_TOLERANCE);
    EXPECT_NEAR(m.angle2, Degrees(41, 54.7, 0), ANGLE_TOLERANCE);
    EXPECT_NEAR(m.angleSigma, 4.0 / 60, ANGLE_TOLERANCE);
    EXPECT_EQ(m.epochCode, 5);
    // The accuracy "100 " is 10.0 arcmin, the time accuracy "020  " 0.2 s.
    EXPECT_NEAR(readings[3].measurement.angleSigma, 10.0 / 60, ANGLE_TOLERANCE);
    EXPECT_NEAR(readings[3].measurement.timeSigma, 0.2, SECOND_TOLERANCE);
}

// An RDE observation line has only designator, time and angles. The year, month, station,
// accuracies and epoch code come from the block's header and the day from the last day line, so
// the lines must be read in order through one state.
TEST(ReadObservationLine, ReadsRdeBlocks) {
    const std::vector<LineReading> readings = ReadFile("rde_2420_200309.rde");
    ASSERT_EQ(readings.size(), 10u);
    std::vector<Measurement> found;
    for (const LineReading& r : readings) {
        // The header, the day lines and the end of a block are NoPosition, which is why 10 lines
        // give 6 measurements.
        ASSERT_NE(r.outcome, LineOutcome::Malformed) << r.message;
        if (r.outcome == LineOutcome::Measurement)
            found.push_back(r.measurement);
    }
    ASSERT_EQ(found.size(), 6u);
    EXPECT_EQ(found[0].designator, "03002C");
    EXPECT_EQ(found[0].day, 3);
    // 7704401 015519.00 212317+765245 under day 04 of header 2420 0309 0.211 1204.
    const Measurement& m = found[2];
    EXPECT_EQ(m.designator, "77044A");
    EXPECT_EQ(m.station, "2420");
    ExpectUtc(m, 2003, 9, 4, 1, 55, 19.0);
    EXPECT_NEAR(m.angle1, Hours(21, 23, 17), ANGLE_TOLERANCE);
    EXPECT_NEAR(m.angle2, Degrees(76, 52, 45), ANGLE_TOLERANCE);
    EXPECT_EQ(m.epochCode, 4);
    // From the header: "0.2" in "0.211" is the time accuracy in seconds, and "1204" is 120 arc
    // seconds followed by epoch code 4.
    EXPECT_NEAR(m.timeSigma, 0.2, SECOND_TOLERANCE);
    EXPECT_NEAR(m.angleSigma, 120.0 / 3600, ANGLE_TOLERANCE);
    EXPECT_EQ(m.lineNumber, 6);
    EXPECT_NEAR(found[1].second, 53.74, SECOND_TOLERANCE);

    // The format description's own block, without its 999.
    const std::vector<LineReading> primary =
        ReadText("2420 0405 0.211 1204\n05\n0401203 205744.76 185544+324606 4.0 5.8 3 R");
    // An observation is decoded as soon as its line is read, so a block that is never closed loses
    // nothing.
    ASSERT_EQ(primary.size(), 3u);
    ASSERT_EQ(primary[2].outcome, LineOutcome::Measurement) << primary[2].message;
    const Measurement& p = primary[2].measurement;
    EXPECT_EQ(p.designator, "04012C");
    ExpectUtc(p, 2004, 5, 5, 20, 57, 44.76);
    EXPECT_NEAR(p.angle1, Hours(18, 55, 44), ANGLE_TOLERANCE);
    EXPECT_NEAR(p.angle2, Degrees(32, 46, 6), ANGLE_TOLERANCE);
}

TEST(ReadObservationLine, NamesWhatIsWrongWithUkAndRdeLines) {
    struct Case {
        // Lines before the last one only set up the state; their own outcomes are not checked.
        std::string text;    // lines read through one state; the last one is checked
        std::string message; // of the last line
    };
    // Opens a block for September 2003 without a day line. An observation straight after it has no
    // day yet, and day 31 is refused because September has 30 days.
    const std::string header = "2420 0309 0.211 1204\n";
    const std::string observation = "7704401 015519.00 212317+765245 6.3 7.5 4 R";
    const Case cases[] = {
        {"0401400" + UK_PREFIX.substr(7) + "2102706  +36412   50 5",
         "UK designator \"0401400\" (columns 1-7) is not YYNNNPP"},
        {"04014012675041303" + UK_PREFIX.substr(17) + "2102706  +36412   50 5",
         "UK date \"041303\" has month 13, not 1 to 12"},
        {UK_PREFIX + "0102706  +36412   50 5", "UK position code \"0\" (column 34) is not 1 to 9"},
        {UK_PREFIX + "2102706  x36412   50 5",
         "sign of the declination \"x\" (column 43) is not + or -"},
        {UK_PREFIX + "2102706  +36412   5x 5",
         "UK position accuracy \" 5x \" (columns 51-54) is not 4 digits"},
        {UK_PREFIX + "2102706  +36412   50 8", "epoch code \"8\" (column 55) is not 0 to 6"},
        {"0401401267504050320170296  0x0  12102706  +36412   50 5",
         "UK time accuracy \"0x0  \" (columns 28-32) is not Sssss"},
        {observation, "RDE observation line outside a block (no header line before it)"},
        {"03", "RDE day line \"03\" outside a block (no header line before it)"},
        {header + observation, "RDE observation line before the block's first day line"},
        {header + "31", "RDE day line \"31\" has day 31, not in that month"},
        {header + "03\n999\n" + observation,
         "RDE observation line outside a block (no header line before it)"},
        {header + "03\n7704401 015519.00 242317+765245 6.3 7.5 4 R",
         "right ascension \"242317\" (columns 19-24) is not an angle HHMMSS"},
        {header + "03\n7704401 016019.00 212317+765245 6.3 7.5 4 R",
         "RDE time \"016019.00\" (columns 9-17) has minute 60, not 0 to 59"},
        {"2420 0313 0.211 1204", "RDE header month \"0313\" has month 13, not 1 to 12"},
        {"2420 0309 0.212 1204",
         "RDE position format code \"2\" (column 15) is not 1 (HHMMSS+DDMMSS)"},
        {"2420 0309 0.211 1207", "RDE epoch code \"7\" (column 20) is not 0 to 6"},
    };
    for (const Case& c : cases) {
        const std::vector<LineReading> readings = ReadText(c.text);
        // back() on an empty vector is undefined, so the test must stop here if nothing was read.
        ASSERT_FALSE(readings.empty());
        EXPECT_EQ(readings.back().outcome, LineOutcome::Malformed) << c.text;
        EXPECT_EQ(readings.back().message, c.message) << c.text;
    }
}

TEST(ReadObservationLine, SkipsAMalformedLineAndReadsOn) {
    // A bad line inside an RDE block leaves the block open; IOD and UK lines may follow.
    const std::vector<LineReading> readings =
        ReadText("2420 0309 0.211 1204\r\n"
                 "03\r\n"
                 "0300203 195141.71 005932+313611 4.4 4.4 0 S\r\n"
                 "0300203 195141.71 005932*313611 4.4 4.4 0 S\r\n"
                 "8502002 195853.74 010744+311633 5.1 5.1 0 S\r\n"
                 "999\n" +
                 IOD_PREFIX + "25 1216076+260652 37 S\n" + UK_PREFIX + "2102706  +36412   50 5");
    // In order: header, day line, observation, the line with "*" for its sign, observation, "999",
    // the IOD line and the UK line.
    const LineOutcome outcomes[] = {LineOutcome::NoPosition,  LineOutcome::NoPosition,
                                    LineOutcome::Measurement, LineOutcome::Malformed,
                                    LineOutcome::Measurement, LineOutcome::NoPosition,
                                    LineOutcome::Measurement, LineOutcome::Measurement};
    // The loop and the fixed indexes below rely on the two lengths being equal.
    ASSERT_EQ(readings.size(), std::size(outcomes));
    for (std::size_t i = 0; i < std::size(outcomes); ++i)
        EXPECT_EQ(readings[i].outcome, outcomes[i])
            << "line " << i + 1 << ": " << readings[i].message;
    // Day 3 comes from the day line above the malformed one, so the bad line did not disturb the
    // block.
    EXPECT_EQ(readings[4].measurement.day, 3);
    EXPECT_EQ(readings[4].measurement.lineNumber, 5);
    EXPECT_EQ(readings[6].measurement.station, "4171");
    EXPECT_EQ(readings[7].measurement.station, "2675");
}

} // namespace

// Each measurement says which format its line was in: the fit weights them by it.
TEST(ReadObservationLine, TellsTheFormatOfEachMeasurement) {
    const std::pair<std::string, ObservationFormat> files[] = {
        {"iod_4171_20200316.iod", ObservationFormat::Iod},
        {"uk_2675_20040503.uk", ObservationFormat::Uk},
        {"rde_2420_200309.rde", ObservationFormat::Rde}};
    for (const auto& [file, format] : files) {
        // Counted because the loop checks nothing when the file yields no measurement; the check
        // after it makes that a failure.
        int measurements = 0;
        for (const LineReading& r : ReadFile(file)) {
            if (r.outcome != LineOutcome::Measurement)
                continue;
            ++measurements;
            EXPECT_EQ(r.measurement.format, format) << file << ":" << r.measurement.lineNumber;
        }
        EXPECT_GT(measurements, 0) << file;
    }
}
