#include "orbit/errors.h"
#include "site/site_file.h"
#include "site/site_records.h"
#include "tests/support/unprivileged.h"
#include "ui/headless.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <sys/stat.h>

namespace {

const std::string DATA = "tests/site/data/";
const std::string NOT_A_SITE_FILE = "The selected file is NOT a Site File, or is corrupt.";

// Reads `fileSpec` answering the alert, if one comes, with Escape.
SiteRead ReadAnsweringEscape(const std::string& fileSpec, bool& alerted) {
    HeadlessScreen screen({Key::Escape});
    const SiteRead read = ReadSiteFile(fileSpec);
    alerted = screen.Waits() > 0 && screen.SeenAt(1).find(NOT_A_SITE_FILE) != std::string::npos;
    return read;
}

TEST(ReadSiteFile, LoadsTheLastCompleteRecord) {
    struct Case {
        std::string file;
        float latitude, longitude, altitude; // degrees, degrees, metres
    };
    // Every value is exact in single precision, so the comparisons are exact.
    const Case cases[] = {
        {"one_record.SIT", 38.75f, -77.125f, 102.5f},
        {"no_final_line_end.SIT", 38.75f, -77.125f, 102.5f},
        {"lf_line_ends.SIT", 38.75f, -77.125f, 102.5f},
        {"cr_line_ends.SIT", 38.75f, -77.125f, 102.5f},
        {"two_records.SIT", 38.75f, -77.125f, 102.5f},
        {"letters.SIT", 40.5f, 0.0f, 102.5f}, // 40.5N reads 40.5, W75.25 reads 0
        {"quoted_comma.SIT", 34.25f, -118.0625f, 1742.0f},
    };
    for (const Case& c : cases) {
        bool alerted = false;
        const SiteRead read = ReadAnsweringEscape(DATA + c.file, alerted);
        EXPECT_EQ(read.result, SiteReadResult::Loaded) << c.file;
        EXPECT_FALSE(alerted) << c.file;
        EXPECT_EQ(read.site.latitude, c.latitude) << c.file;
        EXPECT_EQ(read.site.longitude, c.longitude) << c.file;
        EXPECT_EQ(read.site.altitude, c.altitude) << c.file;
    }
}

TEST(ReadSiteFile, RejectsWhatIsNotWholeSiteRecords) {
    const std::string files[] = {
        "empty_line_after.SIT",  // the empty line starts a record that runs past the end
        "ends_after_fourth.SIT", // latitude, longitude and altitude read, the record unfinished
        "unquoted_comma.SIT",    // the comma shifts every item: the last line starts a record
        "reserved_overflow.SIT", // 32768 is beyond a 16-bit integer
        "latitude_overflow.SIT", // 1E39 is beyond single precision
        "empty.SIT",             // no record at all
        "binary.SIT",            // control bytes, though the lines would read as a record
        "NOSUCH.SIT",            // missing
        "",                      // the directory itself
        "../data",               // a directory by a relative path
    };
    for (const std::string& file : files) {
        bool alerted = false;
        const SiteRead read = ReadAnsweringEscape(DATA + file, alerted);
        EXPECT_EQ(read.result, SiteReadResult::NotLoaded) << file;
        EXPECT_TRUE(alerted) << file;
        EXPECT_EQ(read.site.latitude, 0.0f) << file;
        EXPECT_EQ(read.site.altitude, 0.0f) << file;
    }
}

TEST(ReadSiteFile, AlertAnswersTryAgainOrQuit) {
    const std::pair<std::vector<Key>, SiteReadResult> cases[] = {
        {{Key::Enter}, SiteReadResult::TryAgain},
        {{Key::Tab, Key::Enter}, SiteReadResult::NotLoaded},
        {{Key::Escape}, SiteReadResult::NotLoaded},
    };
    for (const auto& [keys, want] : cases) {
        HeadlessScreen screen(keys);
        EXPECT_EQ(ReadSiteFile(DATA + "empty.SIT").result, want);
        EXPECT_NE(screen.SeenAt(1).find("< Try Again >"), std::string::npos);
        EXPECT_NE(screen.SeenAt(1).find("< Quit >"), std::string::npos);
    }
}

// A scratch directory, removed at the end of the test.
class SiteFileScratch : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/tarnex-site-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        directory = name;
    }
    void TearDown() override {
        std::filesystem::remove_all(directory);
    }
    std::string directory;
};

TEST_F(SiteFileScratch, RefusesHugeFilesAndFifosUnread) {
    // Valid records repeated past 1 MiB: refused for the size alone.
    const std::string record = "Greenbelt\r\n38.75\r\n-77.125\r\n102.5\r\n10\r\n\r\n\r\n0\r\n";
    const std::string huge = directory + "/HUGE.SIT";
    {
        std::ofstream out(huge, std::ios::binary);
        for (std::size_t written = 0; written <= (1u << 20); written += record.size())
            out << record;
    }
    const std::string fifo = directory + "/FIFO.SIT"; // opening must not wait for a writer
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {huge, fifo}) {
        bool alerted = false;
        EXPECT_EQ(ReadAnsweringEscape(path, alerted).result, SiteReadResult::NotLoaded) << path;
        EXPECT_TRUE(alerted) << path;
    }
}

TEST_F(SiteFileScratch, RefusesAFileItCannotRead) {
    const std::string readable = directory + "/READABLE.SIT";
    const std::string unreadable = directory + "/UNREAD.SIT";
    std::filesystem::copy_file(DATA + "one_record.SIT", readable);
    std::filesystem::copy_file(DATA + "one_record.SIT", unreadable);
    ASSERT_EQ(chmod(unreadable.c_str(), 0), 0);
    ASSERT_EQ(chmod(directory.c_str(), 0755), 0); // reachable when the body drops root's rights
    const auto body = [&] {
        bool alerted = false;
        EXPECT_EQ(ReadAnsweringEscape(readable, alerted).result, SiteReadResult::Loaded);
        EXPECT_FALSE(alerted);
        const SiteRead read = ReadAnsweringEscape(unreadable, alerted);
        EXPECT_EQ(read.result, SiteReadResult::NotLoaded);
        EXPECT_TRUE(alerted);
        EXPECT_EQ(read.site.latitude, 0.0f);
        return !HasFailure();
    };
    EXPECT_TRUE(RunAsUnprivileged(body));
}

TEST_F(SiteFileScratch, ReadsThroughBackslashesAndRefusesDrives) {
    std::filesystem::create_directory(directory + "/sites");
    std::filesystem::copy_file(DATA + "one_record.SIT", directory + "/sites/ONE.SIT");
    bool alerted = false;
    const SiteRead read = ReadAnsweringEscape(directory + "/sites\\ONE.SIT", alerted);
    EXPECT_EQ(read.result, SiteReadResult::Loaded);
    EXPECT_EQ(read.site.longitude, -77.125f);
    EXPECT_EQ(ReadAnsweringEscape("A:ONE.SIT", alerted).result, SiteReadResult::NotLoaded);
    EXPECT_TRUE(alerted);
}

TEST(ParseSiteRecords, ReadsTheLeadingDecimalNumberOfEachItem) {
    struct Case {
        std::string latitude; // the text of item 2
        float want;           // degrees
    };
    const Case cases[] = {
        {"40.5N", 40.5f},
        {"N40.5", 0.0f},
        {"-12.25", -12.25f},
        {"+7", 7.0f},
        {"-.5", -0.5f},
        {"5.", 5.0f},
        {"1.5E2", 150.0f},
        {"1.5d2", 150.0f},
        {"2.5D-1", 0.25f},
        {"1E", 1.0f},
        {"1E+", 1.0f},
        {"3E+1x", 30.0f},
        {"1.2.3", 1.2f},
        {"-", 0.0f},
        {".", 0.0f},
        {"", 0.0f},
        {"  12.5  ", 12.5f},
        {"inf", 0.0f},
        {"nan", 0.0f},
        {"0x1A", 0.0f},
        {"1E-60", 0.0f},
        {"1e-45", std::numeric_limits<float>::denorm_min()}, // the nearest float, 1.4e-45
        {"0E99999", 0.0f},
        {"3.4E38", 3.4e38f},
        {"-3.4E38", -3.4e38f},
        {"00012", 12.0f},
    };
    for (const Case& c : cases) {
        const SiteParse parse = ParseSiteRecords("x\n" + c.latitude + "\n2\n3\n4\n\n\n0\n");
        EXPECT_EQ(parse.error, 0) << c.latitude;
        EXPECT_EQ(parse.site.latitude, c.want) << c.latitude;
        EXPECT_EQ(parse.site.longitude, 2.0f) << c.latitude;
    }
}

TEST(ParseSiteRecords, SplitsItemsAtBlanksCommasAndLineEnds) {
    struct Case {
        std::string bytes;
        int16_t error;
        float latitude, longitude, altitude; // degrees, degrees, metres
    };
    const Case cases[] = {
        {"x,1,2,3,4,,,0", 0, 1, 2, 3},                      // one line, commas
        {"x\r\n1 2 3\r\n4\r\n\r\n\r\n0\r\n", 0, 1, 2, 3},   // numbers split at blanks
        {"x\n1  ,  2\t,3\n4\n\n\n0", 0, 1, 2, 3},           // blanks before a separator skipped
        {"  a b ,1,2,3,4,,,0", 0, 1, 2, 3},                 // blanks inside a text item
        {"\"a,\nb\"\n1\n2\n3\n4\n\n\n0", 0, 1, 2, 3},       // a quoted text spans a line end
        {"\"a\"b\n1\n2\n3\n\n\n0", 0, 0, 1, 2},             // after the quote the next item begins
        {"x\r\n1\r\r\n2\n", ERR_PAST_END_OF_FILE, 0, 0, 0}, // CR then CR LF: two lines
        {"x\n1\n2\n3\n4\n\n\n0\n ", ERR_PAST_END_OF_FILE, 0, 0, 0},  // a blank starts a record
        {"\"x\n1\n2\n3\n4\n\n\n0\n", ERR_PAST_END_OF_FILE, 0, 0, 0}, // unclosed quote
        {"x\n1\n2\n3\n4\n\n\n32767", 0, 1, 2, 3},
        {"x\n1\n2\n3\n4\n\n\n-32768.4", 0, 1, 2, 3},
        {"x\n1\n2\n3\n4\n\n\n32767.5", ERR_OVERFLOW, 0, 0, 0},
        {"x\n1\n2\n3\n4\n\n\n1E99999", ERR_OVERFLOW, 0, 0, 0},
        {"x\n1\n2\n3\n4E39\n\n\n0", ERR_OVERFLOW, 0, 0, 0}, // the ignored elevation too
        {"x\n1\n1E400\n3\n4\n\n\n0", ERR_OVERFLOW, 0, 0, 0},
        {"x\n1\n1E-999999999\n3\n4\n\n\n0", 0, 1, 0, 3},
        {"x\n1\n1E999999999\n3\n4\n\n\n0", ERR_OVERFLOW, 0, 0, 0},
        // 2000 zeros after the point: 1e-2001 times the exponent's power of ten
        {"x\n1\n0." + std::string(2000, '0') + "1E2010\n3\n4\n\n\n0", 0, 1, 1e9f, 3},
        {"x\n1\n0." + std::string(2000, '0') + "1E2040\n3\n4\n\n\n0", ERR_OVERFLOW, 0, 0, 0},
        {"", ERR_PAST_END_OF_FILE, 0, 0, 0},
        {"x\n1\n2\n3\n4\n\x01\n\n0", ERR_ACCESS, 0, 0, 0},           // a control byte: binary
        {"x\r\n1\r\n2\r\n3\r\n4\r\n\r\n\r\n0\r\n\x1a", 0, 1, 2, 3},  // DOS end-of-file mark
        {"x\n1\n2\n3\n4\n\x1a\n\n0", ERR_PAST_END_OF_FILE, 0, 0, 0}, // the file ends at it
    };
    for (const Case& c : cases) {
        const SiteParse parse = ParseSiteRecords(c.bytes);
        EXPECT_EQ(parse.error, c.error) << testing::PrintToString(c.bytes);
        EXPECT_EQ(parse.site.latitude, c.latitude) << testing::PrintToString(c.bytes);
        EXPECT_EQ(parse.site.longitude, c.longitude) << testing::PrintToString(c.bytes);
        EXPECT_EQ(parse.site.altitude, c.altitude) << testing::PrintToString(c.bytes);
    }
}

} // namespace
