/*
 * Checks how element lines are built and appended to a file, byte for byte against hand-written
 * fixtures. BuildElementLines is tested on its text alone; the ElementFileTest cases then save
 * such lines in a temporary directory and read the file back. The failure cases provoke real
 * system errors through file size limits, special files and permissions, and expect both the right
 * error number and a file left as it was. Limits and signal actions belong to the whole process,
 * so a test either restores them or sets them in a child.
 */
#include "orbit/errors.h"
#include "results/element_file.h"
#include "results/format.h"
#include "tests/results/elements_fixture.h"
#include "tests/results/support.h"
#include "tests/support/foreign_locale.h"
#include "tests/support/unprivileged.h"

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

const std::string ONE_SAVE = "tests/results/data/one_save.TLE";
const std::string TWO_SAVES = "tests/results/data/two_saves.TLE";

ElementLines FirstLines() {
    return BuildElementLines("ISS", "25544U", MakeResultTexts(FirstSave()));
}

// A name of 25 characters and a short identifier, both fitted to their widths.
ElementLines SecondLines() {
    return BuildElementLines("ABCDEFGHIJKLMNOPQRSTUVWXY", "123", MakeResultTexts(SecondSave()));
}

// The bytes one save adds to a file: each of the three lines ends in CR LF, the last one too.
std::string Block(const ElementLines& lines) {
    return lines.nameLine + "\r\n" + lines.line1 + "\r\n" + lines.line2 + "\r\n";
}

// gtest makes a new fixture object for each TEST_F, so no test sees another's files. A failed
// ASSERT in SetUp skips the test body, but TearDown still runs.
class ElementFileTest : public testing::Test {
  protected:
    void SetUp() override {
        dir = MakeTempDir();
        ASSERT_FALSE(dir.path.empty());
    }
    void TearDown() override {
        RemoveTempDir(dir);
    }
    TempDir dir;
};

} // namespace

TEST(BuildElementLines, MatchesTheHandWrittenFixtureByteForByte) {
    const std::string both = ReadFile(TWO_SAVES);
    // One save is a name line of 20 characters, two lines of 69 and three CR LF pairs: 164 bytes,
    // so 328 for both.
    ASSERT_EQ(both.size(), 2 * (20 + 69 + 69 + 6));
    EXPECT_EQ(Block(FirstLines()), ReadFile(ONE_SAVE));
    EXPECT_EQ(Block(FirstLines()) + Block(SecondLines()), both);
}

TEST(BuildElementLines, WritesTheSameBytesInALocaleWithATwoBytePoint) {
    const ForeignNumericLocale locale;
    // A system that lacks localedef skips the test; any other trouble in setting up the locale
    // fails it.
    if (locale.LocaledefMissing())
        GTEST_SKIP() << locale.Failure();
    ASSERT_EQ(locale.Failure(), "");
    EXPECT_EQ(Block(FirstLines()) + Block(SecondLines()), ReadFile(TWO_SAVES));
}

TEST(BuildElementLines, PutsAFiveDigitNumberAndItsLetterInPlace) {
    const ElementLines lines = BuildElementLines("ABC", "12345X", MakeResultTexts(FirstSave()));
    EXPECT_EQ(lines.nameLine, "ABC" + std::string(17, ' '));
    EXPECT_EQ(lines.line1.substr(2, 6), "12345X");
    // The second line carries the number alone, with a blank where the first has the letter.
    EXPECT_EQ(lines.line2.substr(2, 6), "12345 ");
    EXPECT_EQ(lines.line1.size(), 69u);
    EXPECT_EQ(lines.line2.size(), 69u);
}

TEST_F(ElementFileTest, CreatesAFileHoldingExactlyTheThreeLines) {
    const std::string path = dir.path + "/NEW.TLE";
    AppendElementLines(path, FirstLines());
    EXPECT_EQ(ReadFile(path), ReadFile(ONE_SAVE));
    struct stat status {};
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // 0133 covers the owner's execute bit and the write and execute bits of group and others. The
    // read bits are not checked, as they may depend on the umask.
    EXPECT_EQ(status.st_mode & 0133, 0u) << "no execute bits, not writable by others";
}

TEST_F(ElementFileTest, AddsTheLinesAtTheEndOfAnExistingFile) {
    const std::string path = dir.path + "/OLD.TLE";
    WriteFile(path, ReadFile(ONE_SAVE));
    AppendElementLines(path, SecondLines());
    EXPECT_EQ(ReadFile(path), ReadFile(TWO_SAVES));
}

TEST_F(ElementFileTest, TakesBackslashesAsSeparators) {
    WriteFile(dir.path + "/OLD.TLE", ReadFile(ONE_SAVE));
    // Just the last separator is a backslash. The save must reach the existing OLD.TLE, not make a
    // file with a backslash in its name.
    std::string fileSpec = dir.path + "\\OLD.TLE";
    AppendElementLines(fileSpec, SecondLines());
    EXPECT_EQ(ReadFile(dir.path + "/OLD.TLE"), ReadFile(TWO_SAVES));
}

// A file size limit just above the existing file makes the write stop part-way, as a full disk
// does: the part written must be taken back.
TEST_F(ElementFileTest, LeavesTheFileAsItWasWhenTheWriteFails) {
    const std::string path = dir.path + "/OLD.TLE";
    const std::string before = ReadFile(ONE_SAVE);
    WriteFile(path, before);
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Growing a file past the limit raises SIGXFSZ, which by default ends the process. Ignored, it
    // lets the write fail with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    // Both start at 0, so a setrlimit that fails shows up below as a mismatch with ERR_DISK_FULL.
    int partWay = 0;
    int atTheLimit = 0;
    rlimit limited = saved;
    // Room for 50 of the 164 new bytes: the name line with its CR LF takes 22, and the next line
    // breaks off after 28.
    limited.rlim_cur = before.size() + 50;
    if (setrlimit(RLIMIT_FSIZE, &limited) == 0)
        partWay = RaisedNumber([&] { AppendElementLines(path, SecondLines()); });
    const std::string afterPartWay = ReadFile(path);
    // Now not a single byte fits, so the save fails with nothing to take back.
    limited.rlim_cur = before.size();
    if (setrlimit(RLIMIT_FSIZE, &limited) == 0)
        atTheLimit = RaisedNumber([&] { AppendElementLines(path, SecondLines()); });
    // The limit and the handler are put back before the results are checked, so a failed check
    // cannot leave later tests under them.
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(partWay, ERR_DISK_FULL);
    EXPECT_EQ(afterPartWay, before);
    EXPECT_EQ(atTheLimit, ERR_DISK_FULL);
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(ElementFileTest, RaisesTheNumbersOfTheFileErrors) {
    WriteFile(dir.path + "/FILE", "x");
    ASSERT_EQ(mkdir((dir.path + "/DIR").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo((dir.path + "/PIPE").c_str(), 0644), 0);
    // Writes to /dev/full fail as on a full disk. A name of 300 characters is over the usual Linux
    // limit of 255. The asterisk and the drive letters would be legal in a Linux file name, so
    // those refusals are the program's own rule.
    const std::pair<std::string, int> cases[] = {
        {"/dev/full", ERR_DISK_FULL},
        {dir.path + "/DIR", ERR_ACCESS},  // a directory where a file is meant
        {dir.path + "/PIPE", ERR_ACCESS}, // a FIFO nobody reads: refused, not waited on
        {dir.path + "/NODIR/X.TLE", ERR_PATH_NOT_FOUND},
        {dir.path + "/FILE/X.TLE", ERR_PATH_NOT_FOUND}, // a file where a directory is meant
        {dir.path + "/" + std::string(300, 'N'), ERR_BAD_FILE_NAME},
        {"", ERR_BAD_FILE_NAME},
        {dir.path + "/", ERR_BAD_FILE_NAME},
        {dir.path + "/*.TLE", ERR_BAD_FILE_NAME},
        {"A:SAT.TLE", ERR_DEVICE_UNAVAILABLE},
        {"C:\\ORBITS\\SAT.TLE", ERR_DEVICE_UNAVAILABLE},
    };
    for (const auto& [fileSpec, number] : cases)
        EXPECT_EQ(RaisedNumber([&] { AppendElementLines(fileSpec, FirstLines()); }), number)
            << fileSpec;
    EXPECT_EQ(ReadFile(dir.path + "/FILE"), "x");
}

// At the file size limit (ulimit -f) the save fails with 61 and the program goes on: the
// signal the limit raises must not end it. Run in a child, with the signal's default action.
TEST_F(ElementFileTest, ReportsTheFileSizeLimitAsDiskFull) {
    const std::string path = dir.path + "/OLD.TLE";
    const std::string before = ReadFile(ONE_SAVE);
    WriteFile(path, before);
    // The limit and signal action end with the child, so nothing needs restoring, but its changes
    // to the file stay for the check below. Death by SIGXFSZ would not count as an exit with code
    // 0.
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limited{};
            getrlimit(RLIMIT_FSIZE, &limited);
            limited.rlim_cur = before.size();
            const bool limitSet = setrlimit(RLIMIT_FSIZE, &limited) == 0;
            const int number = RaisedNumber([&] { AppendElementLines(path, SecondLines()); });
            _exit(limitSet && number == ERR_DISK_FULL ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(ReadFile(path), before);
}

TEST_F(ElementFileTest, AFailedSaveToANewFileLeavesNoFile) {
    const std::string path = dir.path + "/NEW.TLE";
    EXPECT_EXIT(
        {
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limited{};
            getrlimit(RLIMIT_FSIZE, &limited);
            limited.rlim_cur = 10; // the file is made, the lines do not fit
            const bool limitSet = setrlimit(RLIMIT_FSIZE, &limited) == 0;
            const int number = RaisedNumber([&] { AppendElementLines(path, FirstLines()); });
            _exit(limitSet && number == ERR_DISK_FULL ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_FALSE(std::filesystem::exists(path));
    AppendElementLines(path, FirstLines()); // without the limit the same save makes the file
    EXPECT_EQ(ReadFile(path), ReadFile(ONE_SAVE));
}

TEST_F(ElementFileTest, RefusesAReadOnlyFile) {
    const std::string path = dir.path + "/READONLY.TLE";
    WriteFile(path, "x");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    ASSERT_EQ(chmod(dir.path.c_str(), 0755), 0); // reachable when the body drops root's rights
    // Root may write to a file whatever its mode bits say, so the refusal shows only without
    // root's rights. The return value carries a failed check out to the EXPECT_TRUE.
    const auto body = [&] {
        EXPECT_EQ(RaisedNumber([&] { AppendElementLines(path, FirstLines()); }), ERR_ACCESS);
        return !HasFailure();
    };
    EXPECT_TRUE(RunAsUnprivileged(body));
    EXPECT_EQ(ReadFile(path), "x");
}

// The errno value travels with the number of a failed system call, for the alert to tell it.
TEST_F(ElementFileTest, CarriesTheSystemsErrorValue) {
    const std::pair<std::string, int> cases[] = {
        {"/dev/full", ENOSPC},
        {dir.path + "/" + std::string(300, 'N'), ENAMETOOLONG},
        {"A:SAT.TLE", 0}, // refused by us, not by the system
    };
    for (const auto& [fileSpec, systemError] : cases) {
        // RaisedNumber hands back just the number, so the exception is caught here to reach its
        // systemError.
        try {
            AppendElementLines(fileSpec, FirstLines());
            // Without this a save that raised nothing would pass, as the check sits in the
            // handler.
            ADD_FAILURE() << fileSpec << " raised nothing";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.systemError, systemError) << fileSpec;
        }
    }
}
