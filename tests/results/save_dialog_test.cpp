#include "results/results_screen.h"
#include "results/save_dialog.h"
#include "tests/results/elements_fixture.h"
#include "tests/results/support.h"
#include "tests/support/unprivileged.h"
#include "ui/headless.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

// The save offer runs in the "Output Data" window: each test opens it through ShowResults, as
// the case driver does.

namespace {

const std::string ONE_SAVE = "tests/results/data/one_save.TLE";

std::vector<Key> Repeat(const Key& key, int times) {
    return std::vector<Key>(static_cast<std::size_t>(times), key);
}

// Answers "Yes" to the save question, then fills the three fields from field 1 and accepts.
std::vector<Key> SaveAs(const std::string& name, const std::string& identifier,
                        const std::string& fileSpec) {
    return Keys({{Key::Enter},
                 Type(name),
                 {Key::Tab},
                 Type(identifier),
                 {Key::Tab},
                 Type(fileSpec),
                 {Key::Enter}});
}

// Clears field 3, which has the focus, types a new file specification and accepts it.
std::vector<Key> RetypeSpecification(const std::string& fileSpec) {
    return Keys({Repeat(Key::Backspace, 38), Type(fileSpec), {Key::Enter}});
}

// The first wait for input at which the screen showed `text`, or 0.
int FirstSeen(const HeadlessScreen& screen, const std::string& text) {
    for (int n = 1; n <= screen.Waits(); ++n)
        if (screen.SeenAt(n).find(text) != std::string::npos)
            return n;
    return 0;
}

class SaveDialogTest : public testing::Test {
  protected:
    void SetUp() override {
        dir = MakeTempDir();
        ASSERT_FALSE(dir.path.empty());
        ASSERT_LE(dir.path.size() + 14, 38u) << "specifications must fit the 38-character field";
    }
    void TearDown() override {
        RemoveTempDir(dir);
    }
    TempDir dir;
};

} // namespace

TEST_F(SaveDialogTest, SavesTheThreeLinesTypedIntoTheForm) {
    const std::string path = dir.path + "/NEW.TLE";
    HeadlessScreen screen(SaveAs("ISS", "25544U", path));
    ShowResults(FirstSave());
    EXPECT_EQ(screen.KeysLeft(), 0);
    EXPECT_EQ(ReadFile(path), ReadFile(ONE_SAVE));
    // The form in the window, which stays open after the save.
    EXPECT_EQ(screen.Text(11, 8, 11, 48), "Choose a name for the unknown satellite: ");
    EXPECT_EQ(screen.Text(14, 8, 14, 55), "Select a NORAD-style identifier (6 characters): ");
    EXPECT_EQ(screen.Text(17, 21, 17, 58), "Enter the FILESPEC for the data file: ");
    EXPECT_EQ(screen.Text(11, 53, 11, 55), "ISS");
    EXPECT_EQ(screen.Text(14, 67, 14, 72), "25544U");
    EXPECT_EQ(screen.Text(19, 21, 19, 20 + static_cast<int>(path.size())), path);
    EXPECT_NE(screen.Row(23).find("< OK >"), std::string::npos);
    EXPECT_NE(screen.Row(23).find("< Cancel >"), std::string::npos);
    EXPECT_NE(screen.Row(2).find("Output Data"), std::string::npos);
}

TEST_F(SaveDialogTest, AppendsToAnExistingFileAndAcceptsAClickOnOK) {
    const std::string path = dir.path + "/OLD.TLE";
    WriteFile(path, "first line\r\n");
    const std::vector<Key> keys = Keys({{Key::Enter},
                                        Type("ISS"),
                                        {Key::Tab},
                                        Type("25544U"),
                                        {Key::Tab},
                                        Type(path),
                                        {Click(23, 28)}}); // "< OK >" at interior row 21, column 25
    HeadlessScreen screen(keys);
    ShowResults(FirstSave());
    EXPECT_EQ(ReadFile(path), "first line\r\n" + ReadFile(ONE_SAVE));
}

TEST_F(SaveDialogTest, EscapeOnTheQuestionOpensTheForm) {
    const std::string path = dir.path + "/ESC.TLE";
    std::vector<Key> keys = SaveAs("ISS", "25544U", path);
    keys[0] = Key::Escape;
    HeadlessScreen screen(keys);
    ShowResults(FirstSave());
    EXPECT_EQ(ReadFile(path), ReadFile(ONE_SAVE));
}

TEST_F(SaveDialogTest, RefusesABadNameAndReturnsToTheFileField) {
    struct Case {
        std::string name; // the name part typed first
        std::string alert;
    };
    const Case cases[] = {{"ABCDEFGHI.TLE", "Invalid File Name"},
                          {"ABC.DEFG", "Invalid File Name"},
                          {"", "Invalid File Name"}};
    for (const Case& c : cases) {
        const std::string fixed = dir.path + "/FIXED.TLE";
        const std::string fileSpec = c.name.empty() ? "" : dir.path + "/" + c.name;
        HeadlessScreen screen(Keys({SaveAs("ISS", "25544U", fileSpec),
                                    {Key::Enter}, // OK in the alert
                                    RetypeSpecification(fixed)}));
        ShowResults(FirstSave());
        EXPECT_GT(FirstSeen(screen, c.alert), 0) << c.name;
        EXPECT_EQ(ReadFile(fixed), ReadFile(ONE_SAVE)) << c.name;
        EXPECT_EQ(ReadFile(dir.path + "/" + c.name), "") << c.name;
        RemoveFile(fixed); // for the next case
    }
}

TEST_F(SaveDialogTest, JudgesALongNameOnItsFirstTwelveCharacters) {
    const std::string path = dir.path + "/ABCDEFGH.DATX";
    HeadlessScreen screen(SaveAs("ISS", "25544U", path));
    ShowResults(FirstSave());
    EXPECT_EQ(ReadFile(path), ReadFile(ONE_SAVE));
}

// Each failed save shows its alert, comes back to the form with the focus on the file field and
// the other texts kept, and a corrected file specification then saves.
TEST_F(SaveDialogTest, ShowsFileErrorsAndReturnsToTheFileField) {
    ASSERT_EQ(mkdir((dir.path + "/SUB").c_str(), 0755), 0);
    const std::pair<std::string, std::string> cases[] = {
        {dir.path + "/NODIR/X.TLE", "FileSpec is Incorrect"},
        {dir.path + "\\NODIR\\X.TLE", "FileSpec is Incorrect"},
        {dir.path + "/SUB", "FileSpec is Incorrect"}, // a directory, not a file
        {dir.path + "/*.TLE", "FileSpec is Incorrect"},
        {"A:SAT.TLE", "Drive Selected is Not Available"},
        {"C:\\ORBITS\\SAT.TLE", "Drive Selected is Not Available"},
        {"/dev/full", "Disk full"},
    };
    for (const auto& [fileSpec, alert] : cases) {
        const std::string fixed = dir.path + "/FIXED.TLE";
        HeadlessScreen screen(Keys({SaveAs("ISS", "25544U", fileSpec),
                                    {Key::Enter}, // OK in the alert
                                    RetypeSpecification(fixed)}));
        ShowResults(FirstSave());
        EXPECT_GT(FirstSeen(screen, alert), 0) << fileSpec;
        EXPECT_EQ(screen.KeysLeft(), 0) << fileSpec;
        EXPECT_EQ(ReadFile(fixed), ReadFile(ONE_SAVE)) << fileSpec;
        RemoveFile(fixed);
    }
}

TEST_F(SaveDialogTest, KeepsAReadOnlyFileAndSaysTheSpecificationIsIncorrect) {
    const std::string path = dir.path + "/RO.TLE";
    WriteFile(path, "x");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // Writable for the user the body runs as, who must create FIXED.TLE there.
    ASSERT_EQ(chmod(dir.path.c_str(), 0777), 0);
    const std::string fixed = dir.path + "/FIXED.TLE";
    const auto body = [&] {
        HeadlessScreen screen(
            Keys({SaveAs("ISS", "25544U", path), {Key::Enter}, RetypeSpecification(fixed)}));
        ShowResults(FirstSave());
        EXPECT_GT(FirstSeen(screen, "FileSpec is Incorrect"), 0);
        return !HasFailure();
    };
    EXPECT_TRUE(RunAsUnprivileged(body));
    EXPECT_EQ(ReadFile(path), "x");
    EXPECT_EQ(ReadFile(fixed), ReadFile(ONE_SAVE));
}

TEST_F(SaveDialogTest, CancellingWithYesClosesTheWindow) {
    const std::vector<std::vector<Key>> ways = {
        {Key::Escape},                                        // Escape in a field
        {Key::Tab, Key::Tab, Key::Tab, Key::Tab, Key::Enter}, // Enter on "Cancel"
        {Key::ShiftTab, Key::Enter},                          // backwards onto "Cancel"
        {Click(23, 45)},                                      // a click on "Cancel"
    };
    for (const std::vector<Key>& way : ways) {
        HeadlessScreen screen(Keys({{Key::Enter}, way, {Key::Enter}})); // "YES"
        ShowResults(FirstSave());
        EXPECT_EQ(screen.KeysLeft(), 0);
        EXPECT_GT(FirstSeen(screen, "Cancel the Data Saving Process??"), 0);
        EXPECT_FALSE(Shows(screen, "Output Data"));
        EXPECT_FALSE(Shows(screen, "Epoch:"));
    }
}

TEST_F(SaveDialogTest, SpaceOnAButtonPressesNothing) {
    // "Yes", Shift+Tab onto "Cancel", space, then Escape: the cancel question comes with Escape.
    HeadlessScreen screen({Key::Enter, Key::ShiftTab, Key::Space, Key::Escape, Key::Enter});
    ShowResults(FirstSave());
    EXPECT_EQ(screen.KeysLeft(), 0);
    EXPECT_EQ(FirstSeen(screen, "Cancel the Data Saving Process??"), 5);
}

TEST_F(SaveDialogTest, DecliningTheCancelRebuildsTheFormFromTheTextsLastRead) {
    const std::string path = dir.path + "/NEW.TLE";
    // "XYZ" typed but never accepted is dropped: the form comes back empty, focus on field 1.
    const std::vector<std::vector<Key>> declines = {{Key::Tab, Key::Enter}, {Key::Escape}};
    for (const std::vector<Key>& decline : declines) {
        HeadlessScreen screen(Keys({{Key::Enter},
                                    Type("XYZ"),
                                    {Key::Escape},
                                    decline,
                                    Type("ISS"),
                                    {Key::Tab},
                                    Type("25544U"),
                                    {Key::Tab},
                                    Type(path),
                                    {Key::Enter}}));
        ShowResults(FirstSave());
        EXPECT_EQ(screen.KeysLeft(), 0);
        EXPECT_EQ(ReadFile(path), ReadFile(ONE_SAVE));
        RemoveFile(path);
    }
}

TEST_F(SaveDialogTest, DecliningTheCancelAfterAFailureKeepsTheFailedTexts) {
    ASSERT_EQ(mkdir((dir.path + "/SUB").c_str(), 0755), 0);
    // The directory is refused; "junk" typed after it is dropped by the declined cancel, so the
    // file specification is the directory again and "/X.TLE" completes it. The name comes back
    // as typed and the focus on field 3.
    HeadlessScreen screen(Keys({SaveAs("ISS", "25544U", dir.path + "/SUB"),
                                {Key::Enter},
                                Type("junk"),
                                {Key::Escape},
                                {Key::Tab, Key::Enter}, // "NO"
                                Type("/X.TLE"),
                                {Key::Enter}}));
    ShowResults(FirstSave());
    EXPECT_EQ(screen.KeysLeft(), 0);
    EXPECT_EQ(ReadFile(dir.path + "/SUB/X.TLE"), ReadFile(ONE_SAVE));
    EXPECT_EQ(screen.Text(11, 53, 11, 72), "ISS" + Blanks(17));
}

// After a file error the name and the identifier come back without the blanks the lines are
// padded with: the cursor stands after what was typed, and typing goes on there.
TEST_F(SaveDialogTest, AfterAFileErrorTheNameAndIdentifierTakeMoreTyping) {
    HeadlessScreen screen(Keys({SaveAs("IS", "2554", dir.path + "/NODIR/X.TLE"),
                                {Key::Enter}, // OK in the alert
                                {Key::ShiftTab, Key::ShiftTab},
                                Type("S"),
                                {Key::Tab},
                                Type("4U"),
                                {Key::Tab},
                                RetypeSpecification(dir.path + "/NEW.TLE")}));
    ShowResults(FirstSave());
    EXPECT_EQ(screen.KeysLeft(), 0);
    const int typed = FirstSeen(screen, "FileSpec is Incorrect") + 3; // before the "S"
    EXPECT_EQ(screen.SeenText(typed, 11, 53, 11, 72), "IS" + Blanks(18));
    EXPECT_EQ(ReadFile(dir.path + "/NEW.TLE"), ReadFile(ONE_SAVE));
}

// The known groups keep their alerts; a failure with no number of its own ("Disk not ready" as
// the catch-all of the system's errors) is told by the system's text, as the C library words it.
TEST(SaveErrorText, TellsAnInputOutputErrorByTheSystemsOwnText) {
    const std::pair<RuntimeError, std::string> cases[] = {
        {{ERR_DISK_NOT_READY, EIO}, "Input/output error"},
        {{ERR_DISK_NOT_READY, 0}, "Drive Selected is Not Available"},
        {{ERR_DEVICE_UNAVAILABLE, 0}, "Drive Selected is Not Available"},
        {{ERR_DISK_FULL, ENOSPC}, "Disk full"},
        {{ERR_ACCESS, EACCES}, "FileSpec is Incorrect"},
        {{ERR_FILE_NOT_FOUND, ENOENT}, "Specified File Not Found"},
    };
    for (const auto& [error, text] : cases)
        EXPECT_EQ(SaveErrorText(error), text) << error.number << " errno " << error.systemError;
}
