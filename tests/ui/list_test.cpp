/*
 * Drives ChooseFromList with scripted keys and clicks and checks the entry it returns, counted
 * from 1, or 0 when nothing is chosen. Most tests open the window first, because the list is sized
 * and centred over it, and the rows and columns clicked or read follow from that place. The views
 * come from the screen recorded at each wait for a key, since the list is gone again once the call
 * returns.
 */
#include "ui/headless.h"
#include "ui/toolkit.h"

#include <gtest/gtest.h>

namespace {

// The first letters all differ, so a typed letter can match one entry at most.
const std::vector<std::string> NAMES = {"ALPHA.SIT", "BRAVO.SIT",   "CHARLIE.SIT", "DELTA.SIT",
                                        "ECHO.SIT",  "FOXTROT.SIT", "GOLF.SIT",    "HOTEL.SIT",
                                        "INDIA.SIT", "JULIET.SIT"};

// The site dialog's window, interior rows 8..15 and columns 16..64. A list of NAMES over it
// shows 6 entries (the 8 rows less its frame) 13 columns wide (the longest name and a blank on
// each side), centred: interior rows 9..14 and columns 34..46.
void OpenFileSpecWindow() {
    OpenWindow(1, 8, 16, 15, 64, 0, 7, 0, 7, 15, 0, 0, 0, -1, 1, "FileSpec");
}

} // namespace

TEST(ChooseFromList, MovesByKeysAndChoosesWithEnter) {
    // A page is the 6 entries shown: PageDown goes from 1 to 7, a second one stops at 10 instead
    // of 13, and PageUp from 10 gives 4. Letters match in either case; a letter without a match
    // and Tab leave the highlight alone. Escape gives 0 even after a move.
    const std::pair<std::vector<Key>, int> cases[] = {
        {{Key::Enter}, 1},
        {{Key::Down, Key::Down, Key::Enter}, 3},
        {{Key::Down, Key::Up, Key::Up, Key::Enter}, 1},
        {{Key::End, Key::Enter}, 10},
        {{Key::End, Key::Down, Key::Enter}, 10},
        {{Key::End, Key::Home, Key::Enter}, 1},
        {{Key::PageDown, Key::Enter}, 7},
        {{Key::PageDown, Key::PageDown, Key::Enter}, 10},
        {{Key::End, Key::PageUp, Key::Enter}, 4},
        {{Char('d'), Key::Enter}, 4},
        {{Char('H'), Key::Enter}, 8},
        {{Char('z'), Key::Tab, Key::Enter}, 1},
        {{Key::Escape}, 0},
        {{Key::Down, Key::Escape}, 0},
    };
    for (const auto& [keys, chosen] : cases) {
        HeadlessScreen screen(keys);
        OpenFileSpecWindow();
        EXPECT_EQ(ChooseFromList(NAMES, 10), chosen) << "after " << keys.size() << " keys";
        EXPECT_EQ(screen.KeysLeft(), 0);
    }
}

TEST(ChooseFromList, ATypedLetterJumpsToTheNextEntryStartingWithIt) {
    const std::vector<std::string> items = {"ab", "B", "Ac", "b"};
    // The search starts after the highlighted entry and wraps round. From "ab", a finds "Ac" at 3
    // and a second a comes back to 1; b finds 2, then 4, then 2 again.
    const std::pair<std::vector<Key>, int> cases[] = {
        {Type("a"), 3}, {Type("aa"), 1}, {Type("b"), 2}, {Type("bb"), 4}, {Type("bbb"), 2}};
    for (const auto& [keys, chosen] : cases) {
        HeadlessScreen screen(keys);
        screen.Queue({Key::Enter});
        // No window is open here, so the list has to work over the bare screen too.
        EXPECT_EQ(ChooseFromList(items, 4), chosen);
    }
}

TEST(ChooseFromList, ScrollsWhenLongerThanItsBox) {
    HeadlessScreen screen({Key::End, Key::Enter});
    OpenFileSpecWindow();
    EXPECT_EQ(ChooseFromList(NAMES, 10), 10);
    // At the first wait entries 1 to 6 are shown, and the arrow in the bottom edge tells that more
    // follow.
    EXPECT_EQ(screen.SeenText(1, 8, 33, 15, 47), "┌─────────────┐\n"
                                                 "│ ALPHA.SIT   │\n"
                                                 "│ BRAVO.SIT   │\n"
                                                 "│ CHARLIE.SIT │\n"
                                                 "│ DELTA.SIT   │\n"
                                                 "│ ECHO.SIT    │\n"
                                                 "│ FOXTROT.SIT │\n"
                                                 "└────────────↓┘");
    // End scrolls just far enough to show entry 10 on the last row, so the view starts at 10 - 6 +
    // 1 = 5.
    EXPECT_EQ(screen.SeenText(2, 8, 33, 15, 47), "┌────────────↑┐\n"
                                                 "│ ECHO.SIT    │\n"
                                                 "│ FOXTROT.SIT │\n"
                                                 "│ GOLF.SIT    │\n"
                                                 "│ HOTEL.SIT   │\n"
                                                 "│ INDIA.SIT   │\n"
                                                 "│ JULIET.SIT  │\n"
                                                 "└─────────────┘");
}

TEST(ChooseFromList, AClickMovesTheHighlightAndADoubleClickChooses) {
    // Row 9 shows the first visible entry, so row 11 is entry 3. After End the view starts at
    // entry 5, and a double click on row 9 chooses that one. Clicks on the frame, at row 8 or
    // column 47, or outside the box change nothing.
    const std::pair<std::vector<Key>, int> cases[] = {
        {{Click(11, 40), Key::Enter}, 3},
        {{DoubleClick(12, 34)}, 4},
        {{Key::End, DoubleClick(9, 46)}, 5},
        {{Click(8, 40), Click(11, 47), Click(20, 5), Key::Enter}, 1},
    };
    for (const auto& [keys, chosen] : cases) {
        HeadlessScreen screen(keys);
        OpenFileSpecWindow();
        EXPECT_EQ(ChooseFromList(NAMES, 10), chosen);
    }
}

TEST(ChooseFromList, ShowsOnlyCountEntriesAndRestoresTheScreen) {
    HeadlessScreen screen({Key::End, Key::Enter});
    OpenFileSpecWindow();
    // Taken with the window already open, so the comparison covers just what the list drew.
    const std::string before = screen.All();
    // End stops at entry 3, although the vector holds ten names.
    EXPECT_EQ(ChooseFromList(NAMES, 3), 3);
    EXPECT_EQ(screen.All(), before);
    // An empty list returns at once. The script is used up by now, so waiting for a key would
    // throw, and the count of waits stays at 2.
    EXPECT_EQ(ChooseFromList(NAMES, 0), 0);
    EXPECT_EQ(screen.Waits(), 2);
}
