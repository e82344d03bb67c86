/*
 * Checks how a station list is read from a stream: which lines become stations, which yield
 * messages, and when the whole list is refused. Most tests pass literal text through one helper,
 * which labels it sites.txt, and compare the returned stations, messages and refused flag with
 * exact expectations. A faulty line costs only itself and is reported by its line number, while a
 * NUL byte discards everything read before it. Two tests leave the helper aside for part of their
 * input: one opens a data file, the other reads from a custom stream buffer.
 */
#include "observations/input_lines.h"
#include "observations/stations.h"
#include "tests/observations/endless_zeros.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

// Decimal text to double: exact to the last bit of the written value.
constexpr double TOLERANCE = 1e-12; // degrees or metres

StationList FromText(const std::string& text) {
    // The text comes from memory; the name passed along is what the expected messages start with,
    // as in "sites.txt:2:".
    std::istringstream in(text);
    return ReadStationList(in, "sites.txt");
}

TEST(ReadStationList, ReadsTheRealList) {
    std::ifstream in("tests/observations/data/stations_used.sites", std::ios::binary);
    // The path is relative, so the test must run from the directory that holds tests/. A failed
    // open stops here instead of showing up as an empty list.
    ASSERT_TRUE(in);
    const StationList list = ReadStationList(in, "stations_used.sites");
    EXPECT_TRUE(list.messages.empty());
    ASSERT_EQ(list.stations.size(), 7u);
    const Station& s = list.stations.at("0433");
    EXPECT_EQ(s.number, "0433");
    EXPECT_NEAR(s.position.latitude, -33.9406, TOLERANCE);
    EXPECT_NEAR(s.position.longitude, 18.5129, TOLERANCE);
    EXPECT_NEAR(s.position.altitude, 10, TOLERANCE);
    EXPECT_EQ(s.name, "Greg Roberts");
    EXPECT_NEAR(list.stations.at("2701").position.longitude, -79.3924, TOLERANCE);
}

TEST(ReadStationList, AcceptsTheQuirksOfRealLists) {
    // An uncommented column header, a trailing point, a fifth decimal, three decimals, a name
    // with blanks and trailing blanks, CR LF, tabs, a sign, and no final line end.
    const StationList list = FromText("# copy of another tool's list\n"
                                      "No   ID  Latitude Longitude   Elev   Observer\n"
                                      "\n"
                                      "8048 ST   49.4175 -123.6420      1.   Scott Tilley  \r\n"
                                      "9461 KO   47.9175   19.89365   938    Konkoly Obs\n"
                                      "9999 GR\t47.348\t+5.5151\t100\tGraves\n"
                                      "8335 XX   50.0      10.0      -3\n"
                                      "8336 XX   50.0      10.0      -3");
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(list.messages.empty()) << list.messages.front();
    struct Case {
        std::string number, name;
        double latitude, longitude, elevation;
    };
    // The header, comment and blank line have no entry here and must give no message either. The
    // last two rows have no observer, which leaves the name empty and is not a fault.
    const Case cases[] = {{"8048", "Scott Tilley", 49.4175, -123.642, 1},
                          {"9461", "Konkoly Obs", 47.9175, 19.89365, 938},
                          {"9999", "Graves", 47.348, 5.5151, 100},
                          {"8335", "", 50, 10, -3},
                          {"8336", "", 50, 10, -3}};
    // Equal counts plus a successful at() for each distinct number prove that no extra station
    // slipped in.
    ASSERT_EQ(list.stations.size(), std::size(cases));
    for (const Case& c : cases) {
        const Station& s = list.stations.at(c.number);
        EXPECT_EQ(s.name, c.name) << c.number;
        EXPECT_NEAR(s.position.latitude, c.latitude, TOLERANCE) << c.number;
        EXPECT_NEAR(s.position.longitude, c.longitude, TOLERANCE) << c.number;
        EXPECT_NEAR(s.position.altitude, c.elevation, TOLERANCE) << c.number;
    }
}

TEST(ReadStationList, NamesBadLinesAndKeepsTheRest) {
    const StationList list = FromText("4171 CB   52.8344    6.3785     10    Cees Bassa\n"
                                      "0001 AA   52.N       6.3785     10\n"
                                      "0002 AA   91         6.3785     10\n"
                                      "0003 AA   52.0       6.3785\n"
                                      "0004 AA   52.0       6.3785     1e3\n"
                                      "4171 CB   10.0       6.3785     10    Again\n"
                                      "0005 AA   -.5        --6        10\n");
    // Messages come in line order, one per bad line. "1e3" would be 1000 and within range, so it
    // is the exponent form that is refused. In the last line "-.5" passes as a latitude, and the
    // fault named is the longitude.
    const std::string messages[] = {
        "sites.txt:2: station 0001: latitude \"52.N\" is not a number within +-90",
        "sites.txt:3: station 0002: latitude \"91\" is not a number within +-90",
        "sites.txt:4: station 0003 needs an observer code, latitude, longitude and elevation",
        "sites.txt:5: station 0004: elevation \"1e3\" is not a number within +-100000",
        "sites.txt:6: station 4171 is listed again; its first entry is kept",
        "sites.txt:7: station 0005: longitude \"--6\" is not a number within +-360",
    };
    ASSERT_EQ(list.messages.size(), std::size(messages));
    for (std::size_t i = 0; i < std::size(messages); ++i)
        EXPECT_EQ(list.messages[i], messages[i]);
    ASSERT_EQ(list.stations.size(), 1u);
    // 52.8344 and not 10.0 shows that the repeated entry did not overwrite the first.
    EXPECT_NEAR(list.stations.at("4171").position.latitude, 52.8344, TOLERANCE);
}

TEST(ReadStationList, TakesEveryLineEndAndAByteOrderMark) {
    // A list saved with a byte-order mark, one with old Mac line ends, and one line of the
    // longest length allowed.
    const std::string longName(MAX_LINE_LENGTH - 38, 'n'); // the line's other 38 bytes
    // The byte-order mark is a literal of its own because a hex escape takes in every hex digit
    // that follows, and the 4 of "4171" is one.
    const std::string texts[] = {
        "\xEF\xBB\xBF"
        "4171 CB   52.8344    6.3785     10    Cees Bassa\r\n"
        "0433 GR  -33.9406   18.5129     10    Greg Roberts\r\n",
        "4171 CB   52.8344    6.3785     10    Cees Bassa\r"
        "0433 GR  -33.9406   18.5129     10    Greg Roberts\r",
        "4171 CB   52.8344    6.3785     10    Cees Bassa\n"
        "0433 GR  -33.9406   18.5129     10    " +
            longName + "\r\n",
    };
    for (const std::string& text : texts) {
        const StationList list = FromText(text);
        EXPECT_TRUE(list.messages.empty()) << list.messages.front();
        ASSERT_EQ(list.stations.size(), 2u) << text;
        EXPECT_EQ(list.stations.at("4171").name, "Cees Bassa");
        EXPECT_NEAR(list.stations.at("0433").position.latitude, -33.9406, TOLERANCE);
    }
    // The loop does not look at this name. Comparing it whole shows that a line of exactly
    // MAX_LINE_LENGTH bytes, line end not counted, is not cut short.
    EXPECT_EQ(FromText(texts[2]).stations.at("0433").name, longName);
}

TEST(ReadStationList, SkipsAnOverlongLineWhole) {
    // The long line starts with valid fields, so cutting it at the limit would wrongly add station
    // 0001. Its name is 3 << 20 = 3145728 bytes; taking the remainder as further lines would raise
    // more messages and break the count of one.
    const StationList list = FromText("4171 CB   52.8344    6.3785     10    Cees Bassa\n"
                                      "0001 AA   10.0       20.0       30    " +
                                      std::string(3 << 20, 'x') +
                                      "\n"
                                      "0433 GR  -33.9406   18.5129     10    Greg Roberts\n");
    ASSERT_EQ(list.messages.size(), 1u);
    EXPECT_EQ(list.messages[0], "sites.txt:2: line longer than 1024 characters");
    ASSERT_EQ(list.stations.size(), 2u);
    EXPECT_EQ(list.stations.count("0001"), 0u);
}

TEST(ReadStationList, RefusesAFileThatIsNotText) {
    // "\x7f" stands apart from "ELF" because E is a hex digit and would join the escape.
    const char binary[] = "4171 CB   52.8344    6.3785     10    Cees Bassa\n"
                          "0001 AA   91         6.3785     10\n"
                          "\x7f"
                          "ELF\x02\x01\x01\0\0\0\n";
    // The explicit length keeps the embedded NULs, where a plain conversion would stop at the
    // first one; the - 1 drops the literal's own terminator.
    const StationList list = FromText(std::string(binary, sizeof binary - 1));
    EXPECT_TRUE(list.refused);
    EXPECT_TRUE(list.stations.empty());
    ASSERT_EQ(list.messages.size(), 1u);
    EXPECT_EQ(list.messages[0], "sites.txt:3: a NUL byte: not a text file; the station list is "
                                "refused");

    // The buffer is declared before the stream that points to it, so it outlives the stream. With
    // no line end to wait for, the reader has to give up at the NUL itself.
    EndlessZeros zeros;
    std::istream endless(&zeros);
    const StationList none = ReadStationList(endless, "/dev/zero");
    EXPECT_TRUE(none.refused);
    ASSERT_EQ(none.messages.size(), 1u);
    EXPECT_EQ(none.messages[0], "/dev/zero:1: a NUL byte: not a text file; the station list is "
                                "refused");
    // Guards against a flag that is set for every list.
    EXPECT_FALSE(FromText("4171 CB   52.8344    6.3785     10    Cees Bassa\n").refused);
}

TEST(ReadStationList, ListsAHundredFaultsAndCountsTheRest) {
    std::string text;
    for (int i = 0; i < 250; ++i)
        text += "4171 CB   52.8344    6.3785     10    Cees Bassa\n"; // 249 listed again
    const StationList list = FromText(text);
    ASSERT_EQ(list.messages.size(), MAX_STATION_MESSAGES + 1);
    EXPECT_EQ(list.messages[0],
              "sites.txt:2: station 4171 is listed again; its first entry is kept");
    EXPECT_EQ(list.messages[MAX_STATION_MESSAGES - 1],
              "sites.txt:101: station 4171 is listed again; its first entry is kept");
    EXPECT_EQ(list.messages.back(), "sites.txt: 149 more lines with faults, not listed");
    EXPECT_EQ(list.stations.size(), 1u);
}

} // namespace
