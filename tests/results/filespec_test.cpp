/*
 * Checks how DOS-style file specifications are split, judged, turned into host paths and used as
 * search patterns. The text functions run on tables of inputs, without touching the disk. The
 * searches run on a temporary directory that the fixture fills afresh for each test with ordinary
 * files and with entries that must not be counted. Failures are compared by the number
 * RaisedNumber returns.
 */
#include "orbit/errors.h"
#include "results/filespec.h"
#include "tests/results/support.h"
#include "tests/support/unprivileged.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Both slash kinds separate, and the later one wins: "a\b/c.tle" gives "a\b/". A colon ends the
// path where no separator follows, as in "A:SAT.TLE".
TEST(PathPart, EndsAtTheLastSeparatorElseTheLastColon) {
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\ORBITS\\SAT.TLE", "C:\\ORBITS\\"},
        {"A:SAT.TLE", "A:"},
        {"SAT.TLE", ""},
        {"", ""},
        {"orbits/sat.tle", "orbits/"},
        {"a\\b/c.tle", "a\\b/"},
        {"a/b\\c.tle", "a/b\\"},
        {"dir\\", "dir\\"},
        {"C:\\", "C:\\"},
        {"/", "/"},
    };
    for (const auto& [fileSpec, want] : cases)
        EXPECT_EQ(PathPart(fileSpec), want) << fileSpec;
}

// The extension starts after the first point, and later points count as its characters: "A.B.C"
// has the extension "B.C" and passes, while "A.BCD." has the four characters "BCD." and fails.
// Either part may be empty, but not the whole name.
TEST(CheckFileName, AcceptsEightDotThreeNamesOnly) {
    const std::pair<std::string, bool> cases[] = {
        {"ORBITS.TLE", true}, {"", false},
        {"ABCDEFGHI", false}, {"ABC.DEFG", false},
        {".TLE", true},       {"NAME.", true},
        {"A.B.C", true},      {"ABCDEFGH.DAT", true},
        {"ABCDEFGH", true},   {"ABCDEFGHI.D", false},
        {"A.BCD.", false},    {"a b*?.x y", true},
    };
    for (const auto& [name, valid] : cases)
        EXPECT_EQ(CheckFileName(name), valid ? "OK" : "Invalid File Name") << name;
}

TEST(HostPath, TurnsBackslashesIntoSlashes) {
    const std::pair<std::string, std::string> cases[] = {
        {"SAT.TLE", "SAT.TLE"},
        {"orbits\\sat.tle", "orbits/sat.tle"},
        {"\\tmp\\a\\b.tle", "/tmp/a/b.tle"},
        {"dir/a:b", "dir/a:b"},
    };
    for (const auto& [fileSpec, want] : cases)
        EXPECT_EQ(HostPath(fileSpec), want) << fileSpec;
}

// A colon before any separator means a drive, whatever the length of the name before it; "dir/a:b"
// in the test above is an ordinary name. The length 3 keeps the zero byte in the string, which
// would otherwise end at "a".
TEST(HostPath, RaisesForDrivesAndNamesThatCannotBeOpened) {
    const std::pair<std::string, int> cases[] = {
        {"", ERR_BAD_FILE_NAME},
        {"dir/", ERR_BAD_FILE_NAME},
        {"dir\\", ERR_BAD_FILE_NAME},
        {"*.TLE", ERR_BAD_FILE_NAME},
        {"dir\\SAT?.TLE", ERR_BAD_FILE_NAME},
        {std::string("a\0b", 3), ERR_BAD_FILE_NAME},
        {"A:SAT.TLE", ERR_DEVICE_UNAVAILABLE},
        {"C:\\ORBITS\\SAT.TLE", ERR_DEVICE_UNAVAILABLE},
        {"C:", ERR_DEVICE_UNAVAILABLE},
        {"net:dir/x", ERR_DEVICE_UNAVAILABLE},
    };
    for (const auto& [fileSpec, number] : cases)
        EXPECT_EQ(RaisedNumber([&] { std::ignore = HostPath(fileSpec); }), number) << fileSpec;
}

class MatchingFilesTest : public testing::Test {
  protected:
    // A fatal failure here skips the test body, but TearDown still runs.
    void SetUp() override {
        dir = MakeTempDir();
        ASSERT_FALSE(dir.path.empty());
        for (const char* name : {"SAT1.SIT", "sat2.sit", "Other.TLE", "noext", ".hidden.SIT"})
            WriteFile(dir.path + "/" + name, "x");
        // A directory, a dead link and a FIFO carry the .SIT extension too, so a search that
        // looked at names alone would count them. The live link must count as the file it leads
        // to.
        std::filesystem::create_directory(dir.path + "/DIR.SIT");
        WriteFile(dir.path + "/DIR.SIT/inner.SIT", "x");
        std::filesystem::create_symlink("SAT1.SIT", dir.path + "/link.SIT");
        std::filesystem::create_symlink("missing", dir.path + "/dead.SIT");
        ASSERT_EQ(mkfifo((dir.path + "/pipe.SIT").c_str(), 0644), 0);
    }
    void TearDown() override {
        RemoveTempDir(dir);
    }
    TempDir dir;
};

// Five entries qualify: SAT1.SIT, sat2.sit, Other.TLE, noext and link.SIT. "*.*" finds all five,
// noext included, although that name has no point. A hidden file stays out even when the pattern
// spells its full name.
TEST_F(MatchingFilesTest, CountsOrdinaryVisibleFilesCaseInsensitively) {
    const std::pair<std::string, int> cases[] = {
        {"*.SIT", 3}, // SAT1.SIT, sat2.sit, link.SIT; not the directory, FIFO or dead link
        {"*.sit", 3}, {"*.*", 5},      {"*", 5},           {"", 5},
        {"S?T*", 2},  {"s?t?.s?t", 2}, {"new.TLE", 0},     {"sat1.sit", 1},
        {"NOEXT", 1}, {"*.TLE", 1},    {"*e*", 2},         {"?", 0},
        {"*.SI", 0},  {"**.T*E", 1},   {".hidden.SIT", 0}, {"DIR.SIT", 0},
    };
    for (const auto& [pattern, count] : cases) {
        EXPECT_EQ(CountMatchingFiles(dir.path + "/" + pattern), count) << pattern;
        EXPECT_EQ(CountMatchingFiles(dir.path + "\\" + pattern), count) << pattern;
    }
}

TEST_F(MatchingFilesTest, ReturnsTheNamesAsOnDisk) {
    // The order is by byte value, so capitals come before small letters: "S", "l", "s".
    const std::vector<std::string> want = {"SAT1.SIT", "link.SIT", "sat2.sit"};
    EXPECT_EQ(MatchingFiles(dir.path + "/*.sit"), want);
}

TEST_F(MatchingFilesTest, SearchesTheCurrentDirectoryWithoutAPath) {
    const std::string before = std::filesystem::current_path();
    ASSERT_EQ(chdir(dir.path.c_str()), 0);
    const int all = CountMatchingFiles("");
    const int sites = CountMatchingFiles("*.SIT");
    // Go back before checking the counts, so that a wrong count cannot leave later tests in a
    // directory that TearDown removes.
    ASSERT_EQ(chdir(before.c_str()), 0);
    EXPECT_EQ(all, 5);
    EXPECT_EQ(sites, 3);
}

TEST_F(MatchingFilesTest, RaisesTheNumbersOfTheFailedSearch) {
    const std::pair<std::string, int> cases[] = {
        {dir.path + "/nodir/*.SIT", ERR_PATH_NOT_FOUND},
        {dir.path + "\\nodir\\x.TLE", ERR_PATH_NOT_FOUND},
        {dir.path + "/noext/*.SIT", ERR_PATH_NOT_FOUND}, // a file where a directory is meant
        {dir.path + "/" + std::string(300, 'a') + "/x", ERR_BAD_FILE_NAME},
        {std::string("*.S\0T", 5), ERR_BAD_FILE_NAME},
        {"A:*.SIT", ERR_DEVICE_UNAVAILABLE},
        {"C:\\ORBITS\\*.*", ERR_DEVICE_UNAVAILABLE},
    };
    for (const auto& [fileSpec, number] : cases)
        EXPECT_EQ(RaisedNumber([&] { std::ignore = CountMatchingFiles(fileSpec); }), number)
            << fileSpec;
}

TEST_F(MatchingFilesTest, RaisesAccessErrorForAnUnreadableDirectory) {
    // Root can read a directory whatever its mode, so the search has to run without root's rights
    // to meet the error.
    ASSERT_EQ(chmod((dir.path + "/DIR.SIT").c_str(), 0), 0);
    ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0); // reachable when the body drops root's rights
    const auto body = [&] {
        EXPECT_EQ(RaisedNumber([&] { std::ignore = CountMatchingFiles(dir.path + "/DIR.SIT/*"); }),
                  ERR_ACCESS);
        // The result tells the caller whether an expectation inside the body failed.
        return !HasFailure();
    };
    EXPECT_TRUE(RunAsUnprivileged(body));
}
