/*
 * Drives SelectSite and ChooseSiteFile with scripted keys on a headless screen, then checks the
 * result and what was shown on the way. A screen is looked up by the number of the wait at which a
 * key was read, so the order and count of the keys decide which screen an expectation sees. Retype
 * and Then build the longer scripts and work out those wait numbers as they go. The fixture gives
 * each test an empty current directory, because the patterns typed are relative to it. KeysLeft()
 * being 0 shows that the dialogs took exactly the scripted path.
 */
#include "site/site_selection.h"
#include "ui/headless.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::string GOOD_RECORD = "Greenbelt\r\n38.75\r\n-77.125\r\n102.5\r\n10\r\n\r\n\r\n0\r\n";
const std::string OTHER_RECORD =
    "Mount Wilson\r\n34.25\r\n-118.0625\r\n1742\r\n10\r\n\r\n\r\n0\r\n";
// Stops after the second of the eight lines, which gets it rejected as a site file.
const std::string NOT_A_RECORD = "Greenbelt\r\n38.75\r\n";

// The pattern field of the FileSpec window as seen at wait `n`: screen row 11, columns 24 to 46.
std::string FieldSeenAt(const HeadlessScreen& screen, int n) {
    return screen.SeenText(n, 11, 24, 11, 46);
}

// `text` as the pattern field shows it, padded to the field's 23 columns.
std::string FieldShowing(const std::string& text) {
    // `text` must not exceed 23 characters: the subtraction is unsigned and would wrap to a huge
    // count. "*.SIT" gets 18 blanks.
    return text + std::string(static_cast<std::size_t>(23) - text.size(), ' ');
}

// The keys that empty a pattern field of `length` characters and type `pattern`.
std::vector<Key> Retype(std::size_t length, const std::string& pattern) {
    // One Backspace per character, so `length` has to match what the field holds at that moment: 5
    // for the initial "*.SIT".
    std::vector<Key> keys(length, Key::Backspace);
    Append(keys, Type(pattern));
    return keys;
}

// Appends `more` to `keys` and returns the number of the wait at which the first of them is read.
int Then(std::vector<Key>& keys, const std::vector<Key>& more) {
    // Taken before the append, since each key answers one wait and waits count from 1. With 10
    // keys from Retype(5, "*.XYZ") and one Enter already there, the next key is read at wait 12.
    const int wait = static_cast<int>(keys.size()) + 1;
    Append(keys, more);
    return wait;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Each test runs in a scratch directory of its own, which it leaves again afterwards.
class SiteSelection : public ::testing::Test {
  protected:
    void SetUp() override {
        // Read before anything can fail: TearDown runs even after a failed ASSERT here and needs a
        // directory to return to.
        home = std::filesystem::current_path();
        // A writable array, because mkdtemp replaces the X's in place with the name it made.
        char name[] = "/tmp/tarnex-select-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        scratch = name;
        std::filesystem::current_path(scratch);
    }
    void TearDown() override {
        // Step out first, so that the process is not left in a directory that no longer exists.
        std::filesystem::current_path(home);
        std::filesystem::remove_all(scratch);
    }
    static void Write(const std::string& path, const std::string& bytes) {
        // The temporary stream is closed at the end of the statement, so the bytes are in the file
        // before a dialog searches for it.
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::filesystem::path home;
    std::filesystem::path scratch;
};

TEST_F(SiteSelection, LoadOfferSetsOrKeepsLoadWanted) {
    Write("GOOD.SIT", GOOD_RECORD);
    struct Case {
        std::vector<Key> keys; // the answer to the offer, then Escape if the dialog opens
        bool before, after;    // loadWanted
    };
    const Case cases[] = {
        {{Key::Enter, Key::Escape}, false, true}, // Load
        {{Key::Tab, Key::Enter}, true, false},    // No
        {{Key::Escape}, false, false},            // no answer: stays false
        {{Key::Escape, Key::Escape}, true, true}, // no answer: stays true, the dialog opens
    };
    for (const Case& c : cases) {
        HeadlessScreen screen(c.keys);
        bool loadWanted = c.before;
        bool siteLoaded = true;
        // Distinct non-zero values, so that an unwanted write to the site would show.
        ObservingSite siteValues{1, 2, 3};
        SelectSite(loadWanted, siteLoaded, siteValues);
        EXPECT_EQ(loadWanted, c.after) << c.keys.size() << " keys, before " << c.before;
        EXPECT_EQ(screen.KeysLeft(), 0);
        EXPECT_TRUE(siteLoaded); // nothing read: unchanged
        EXPECT_EQ(siteValues.latitude, 1.0f);
        const std::string offer = screen.SeenAt(1);
        EXPECT_TRUE(Contains(offer, "You may load the Observing Site Latitude, Longitude"));
        EXPECT_TRUE(Contains(offer, "and Elevation information from an existing disk file."));
        EXPECT_TRUE(Contains(offer, "Select Load or No."));
        EXPECT_TRUE(Contains(offer, "< Load >") && Contains(offer, "< No >"));
        // The dialog is expected at wait 2 exactly when loading is wanted. In the No case wait 2
        // still shows the offer, as Tab only moved the focus; a lone Escape leaves no second wait
        // at all.
        EXPECT_EQ(Contains(screen.SeenAt(2), "Enter the FileSpec for the Observer's Site"),
                  c.after);
    }
}

TEST_F(SiteSelection, EscapeInTheDialogChoosesNothingAndClosesIt) {
    HeadlessScreen screen({Key::Escape});
    // The window's area with its frame, taken before it opens; the last expectation compares it
    // again to prove that closing restores what was underneath.
    const std::string before = screen.Text(7, 15, 16, 65);
    // Called directly, without the offer of SelectSite, so the dialog is already on screen at wait
    // 1.
    const SiteFileChoice choice = ChooseSiteFile();
    EXPECT_FALSE(choice.chosen);
    EXPECT_TRUE(Contains(screen.SeenText(1, 7, 15, 7, 65), "FileSpec")); // title in the frame
    EXPECT_TRUE(
        Contains(screen.SeenText(1, 9, 16, 9, 64), "Enter the FileSpec for the Observer's Site"));
    EXPECT_EQ(FieldSeenAt(screen, 1), FieldShowing("*.SIT"));
    EXPECT_TRUE(Contains(screen.SeenText(1, 15, 16, 15, 64), "< OK >"));
    EXPECT_EQ(screen.Text(7, 15, 16, 65), before);
}

TEST_F(SiteSelection, ListsTheMatchingFilesAndChoosesOne) {
    Write("ALPHA.SIT", GOOD_RECORD);
    Write("BRAVO.sit", GOOD_RECORD); // matched case-insensitively, listed as on disk
    Write("NOTES.TXT", GOOD_RECORD);
    // Matches "*.SIT" by name but is a directory, so it must stay out of the list.
    std::filesystem::create_directory("DIR.SIT");
    struct Case {
        std::vector<Key> keys;
        int listWait; // the wait at which the list is first seen
        std::string chosen;
    };
    // A typed letter moves to the entry starting with it. In the last case keys 1 to 8 turn
    // "*.SIT" into "*.sit" and key 9 accepts it, so the list is first seen at wait 10; it still
    // holds both files, as case does not matter.
    const Case cases[] = {
        {{Key::Enter, Char('B'), Key::Enter}, 2, "BRAVO.sit"},
        {{Key::Tab, Key::Space, Key::Enter}, 3, "ALPHA.SIT"}, // OK by space, the first entry
        {{Key::Tab, Key::Enter, Key::Enter}, 3, "ALPHA.SIT"}, // Enter on the button
        // Tab twice brings the focus back to the field, where typing edits the pattern.
        {{Key::Tab, Key::Tab, Key::Backspace, Key::Backspace, Key::Backspace, Char('s'), Char('i'),
          Char('t'), Key::Enter, Char('A'), Key::Enter},
         10,
         "ALPHA.SIT"},
    };
    for (const Case& c : cases) {
        HeadlessScreen screen(c.keys);
        const SiteFileChoice choice = ChooseSiteFile();
        EXPECT_TRUE(choice.chosen);
        EXPECT_EQ(choice.fileSpec, c.chosen);
        EXPECT_EQ(screen.KeysLeft(), 0);
        const std::string list = screen.SeenAt(c.listWait);
        EXPECT_TRUE(Contains(list, "ALPHA.SIT") && Contains(list, "BRAVO.sit")) << list;
        EXPECT_FALSE(Contains(list, "NOTES.TXT") || Contains(list, "DIR.SIT")) << list;
    }
}

// A name that is not plain text is shown cell by cell, and the file chosen is read by its real
// name.
TEST_F(SiteSelection, ANameWithControlBytesIsShownInItsCellsAndReadByItsRealName) {
    const std::string name = "A\tB\x1b\xff.SIT";
    Write(name, OTHER_RECORD);
    // Load in the offer, the pattern as it stands, then the first entry of the list, which is seen
    // at wait 3.
    HeadlessScreen screen({Key::Enter, Key::Enter, Key::Enter});
    bool loadWanted = false;
    bool siteLoaded = false;
    ObservingSite siteValues;
    SelectSite(loadWanted, siteLoaded, siteValues);
    EXPECT_EQ(screen.KeysLeft(), 0);
    EXPECT_TRUE(Contains(screen.SeenAt(3), "│ A?B??.SIT │")) << screen.SeenAt(3);
    EXPECT_TRUE(siteLoaded);
    EXPECT_EQ(siteValues.latitude, 34.25f);
}

TEST_F(SiteSelection, PatternInADirectoryListsBareNamesAndLoadsFromThere) {
    std::filesystem::create_directory("sites");
    Write("sites/KPNO.SIT", GOOD_RECORD);
    Write("sites/MWO.SIT", OTHER_RECORD);
    Write("MWO.SIT", GOOD_RECORD); // the same name here must not be the one read
    // Either slash separates directories, and "m*" matches MWO.SIT despite its case.
    for (const std::string pattern : {"sites/*.SIT", "sites\\*.SIT", "./sites/m*"}) {
        std::vector<Key> keys = {Key::Enter};
        Then(keys, Retype(5, pattern));
        Then(keys, {Key::Enter});
        const int list = Then(keys, {Char('M'), Key::Enter});
        HeadlessScreen screen(keys);
        bool loadWanted = false;
        bool siteLoaded = false;
        ObservingSite siteValues;
        SelectSite(loadWanted, siteLoaded, siteValues);
        EXPECT_TRUE(siteLoaded) << pattern;
        // 34.25 comes from sites/MWO.SIT. Had the directory been lost on the way from list to
        // load, the file of that name in the current directory would give 38.75.
        EXPECT_EQ(siteValues.latitude, 34.25f) << pattern;
        EXPECT_EQ(siteValues.longitude, -118.0625f) << pattern;
        EXPECT_EQ(siteValues.altitude, 1742.0f) << pattern;
        const std::string shown = screen.SeenAt(list);
        EXPECT_TRUE(Contains(shown, "│ MWO.SIT")) << shown; // the bare name, as an entry
        EXPECT_FALSE(Contains(shown, "/MWO") || Contains(shown, "\\MWO")) << shown;
    }
}

TEST_F(SiteSelection, NoMatchAlertTriesAgainOrCancels) {
    struct Case {
        std::vector<Key> answer; // to the no-match alert
        bool again;              // the field comes back with the typed pattern
    };
    const Case cases[] = {
        {{Key::Escape}, false}, {{Key::Tab, Key::Enter}, false}, {{Key::Enter}, true}};
    for (const Case& c : cases) {
        std::vector<Key> keys = Retype(5, "*.XYZ");
        Then(keys, {Key::Enter});
        const int alert = Then(keys, c.answer);
        // Only Try Again brings the field back, and it then takes one more Escape to leave. In the
        // other cases that key would stay unread and fail the KeysLeft() check.
        const int back = c.again ? Then(keys, {Key::Escape}) : 0;
        HeadlessScreen screen(keys);
        EXPECT_FALSE(ChooseSiteFile().chosen);
        EXPECT_EQ(screen.KeysLeft(), 0);
        const std::string shown = screen.SeenAt(alert);
        EXPECT_TRUE(Contains(shown, "No match to your file specification could be found."));
        EXPECT_TRUE(Contains(shown, "< Try Again >") && Contains(shown, "< Cancel >"));
        if (c.again) {
            EXPECT_EQ(FieldSeenAt(screen, back), FieldShowing("*.XYZ"));
        }
    }
}

TEST_F(SiteSelection, BadPatternAlertKeepsTheTypedPattern) {
    // A missing directory and a drive letter get different messages; the drive is refused with or
    // without a directory after it.
    const std::pair<std::string, std::string> cases[] = {
        {"nosuch/*.SIT", "FileSpec is Incorrect"},
        {"nosuch\\*.SIT", "FileSpec is Incorrect"},
        {"A:*.SIT", "Drive Selected is Not Available"},
        {"C:\\SITES\\*.SIT", "Drive Selected is Not Available"},
    };
    for (const auto& [pattern, message] : cases) {
        std::vector<Key> keys = Retype(5, pattern);
        Then(keys, {Key::Enter});
        // OK in the alert. For the 14 characters of "C:\SITES\*.SIT" the alert is at wait 21 and
        // the field is back at wait 22.
        const int alert = Then(keys, {Key::Enter});
        const int back = Then(keys, {Key::Escape});
        HeadlessScreen screen(keys);
        EXPECT_FALSE(ChooseSiteFile().chosen);
        EXPECT_EQ(screen.KeysLeft(), 0);
        EXPECT_TRUE(Contains(screen.SeenText(alert, 10, 20, 14, 60), message)) << pattern;
        EXPECT_TRUE(Contains(screen.SeenAt(back), "Enter the FileSpec")) << pattern;
        EXPECT_EQ(FieldSeenAt(screen, back), FieldShowing(pattern));
    }
}

// Unlike the alerts, which give the typed pattern back, Escape in the list starts over with
// "*.SIT". The second Escape is needed to leave the reopened dialog.
TEST_F(SiteSelection, CancelledListReopensTheDialogAfresh) {
    Write("ALPHA.SIT", GOOD_RECORD);
    std::vector<Key> keys = Retype(5, "A*.SIT");
    Then(keys, {Key::Enter});
    const int list = Then(keys, {Key::Escape});
    const int reopened = Then(keys, {Key::Escape});
    HeadlessScreen screen(keys);
    EXPECT_FALSE(ChooseSiteFile().chosen);
    EXPECT_EQ(screen.KeysLeft(), 0);
    EXPECT_TRUE(Contains(screen.SeenAt(list), "ALPHA.SIT"));
    EXPECT_EQ(FieldSeenAt(screen, reopened), FieldShowing("*.SIT"));
}

TEST_F(SiteSelection, TryAgainReopensTheDialogAndLoadsTheNextChoice) {
    Write("BAD.SIT", NOT_A_RECORD);
    Write("GOOD.SIT", GOOD_RECORD);
    std::vector<Key> keys = {Key::Enter};
    // A full name works as a pattern that matches one file, so the list holds just BAD.SIT and the
    // second Enter below picks it.
    Then(keys, Retype(5, "BAD.SIT"));
    Then(keys, {Key::Enter, Key::Enter});
    const int rejected = Then(keys, {Key::Enter}); // Try Again
    // The reopened dialog shows "*.SIT" again and not "BAD.SIT", so five Backspaces empty it. Its
    // first screen is wait 17, right after the alert at wait 16.
    const int reopened = Then(keys, Retype(5, "G*"));
    Then(keys, {Key::Enter, Key::Enter});
    HeadlessScreen screen(keys);
    bool loadWanted = false;
    bool siteLoaded = false;
    ObservingSite siteValues;
    SelectSite(loadWanted, siteLoaded, siteValues);
    EXPECT_EQ(screen.KeysLeft(), 0);
    EXPECT_TRUE(
        Contains(screen.SeenAt(rejected), "The selected file is NOT a Site File, or is corrupt."));
    EXPECT_EQ(FieldSeenAt(screen, reopened), FieldShowing("*.SIT"));
    EXPECT_TRUE(siteLoaded);
    EXPECT_EQ(siteValues.latitude, 38.75f);
    EXPECT_EQ(siteValues.longitude, -77.125f);
    EXPECT_EQ(siteValues.altitude, 102.5f);
}

TEST_F(SiteSelection, GivingUpAfterARejectedFileLeavesTheSiteNotLoaded) {
    Write("BAD.SIT", NOT_A_RECORD);
    struct Case {
        std::vector<Key> after; // the keys after the rejected file's alert
        const char* what;
    };
    // The last case edits "*.SIT" to "*.XYZ", which matches nothing, and answers that alert with
    // Escape.
    const Case cases[] = {
        {{Key::Tab, Key::Enter}, "Quit"},
        {{Key::Escape}, "no answer: Quit"},
        {{Key::Enter, Key::Escape}, "Try Again, then Escape in the dialog"},
        {{Key::Enter, Key::Backspace, Key::Backspace, Key::Backspace, Char('X'), Char('Y'),
          Char('Z'), Key::Enter, Key::Escape},
         "Try Again, then Cancel in the no-match alert"},
    };
    for (const Case& c : cases) {
        std::vector<Key> keys = {Key::Enter};
        Then(keys, Retype(5, "BAD.SIT"));
        Then(keys, {Key::Enter, Key::Enter});
        Then(keys, c.after);
        HeadlessScreen screen(keys);
        bool loadWanted = false;
        // Starts true, so the false expected below must come from the rejected file. Leaving
        // before a file is read keeps the flag, as the test of the offer checks.
        bool siteLoaded = true; // a site loaded before
        ObservingSite siteValues{10, 20, 30};
        SelectSite(loadWanted, siteLoaded, siteValues);
        EXPECT_EQ(screen.KeysLeft(), 0) << c.what;
        EXPECT_FALSE(siteLoaded) << c.what;
        EXPECT_TRUE(loadWanted) << c.what;
    }
}

} // namespace
