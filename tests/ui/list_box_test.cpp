#include "ui/headless.h"
#include "ui/toolkit.h"

#include <clocale>
#include <gtest/gtest.h>

namespace {

const std::vector<std::string> NAMES = {"ALPHA.SIT", "BRAVO.SIT",   "CHARLIE.SIT", "DELTA.SIT",
                                        "ECHO.SIT",  "FOXTROT.SIT", "GOLF.SIT",    "HOTEL.SIT",
                                        "INDIA.SIT", "JULIET.SIT"};

// The site dialog's window, interior rows 8..15 and columns 16..64. A list of NAMES over it
// shows 6 entries (the 8 rows less its frame) 13 columns wide (the longest name and a blank on
// each side), centred: interior rows 9..14 and columns 34..46.
void OpenFileSpecWindow() {
    OpenWindow(1, 8, 16, 15, 64, 0, 7, 0, 7, 15, 0, 0, 0, -1, 1, "FileSpec");
}

// `text` padded with blanks to `cells` code points.
std::string FitTo(const std::string& text, std::size_t cells) {
    std::u32string wide;
    for (std::size_t i = 0; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            wide.push_back(U'x'); // counts the characters of UTF-8 text
    return text + std::string(cells - wide.size(), ' ');
}

} // namespace

TEST(ChooseFromList, MovesByKeysAndChoosesWithEnter) {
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
    const std::pair<std::vector<Key>, int> cases[] = {
        {Type("a"), 3}, {Type("aa"), 1}, {Type("b"), 2}, {Type("bb"), 4}, {Type("bbb"), 2}};
    for (const auto& [keys, chosen] : cases) {
        HeadlessScreen screen(keys);
        screen.Queue({Key::Enter});
        EXPECT_EQ(ChooseFromList(items, 4), chosen);
    }
}

TEST(ChooseFromList, ScrollsWhenLongerThanItsBox) {
    HeadlessScreen screen({Key::End, Key::Enter});
    OpenFileSpecWindow();
    EXPECT_EQ(ChooseFromList(NAMES, 10), 10);
    EXPECT_EQ(screen.SeenText(1, 8, 33, 15, 47), "┌─────────────┐\n"
                                                 "│ ALPHA.SIT   │\n"
                                                 "│ BRAVO.SIT   │\n"
                                                 "│ CHARLIE.SIT │\n"
                                                 "│ DELTA.SIT   │\n"
                                                 "│ ECHO.SIT    │\n"
                                                 "│ FOXTROT.SIT │\n"
                                                 "└────────────↓┘");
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

TEST(ChooseFromList, TheWheelScrollsByOneEntryAndKeepsTheHighlightShown) {
    // Six of the ten entries are shown; the view starts at ALPHA (entry 1), highlighted.
    struct Case {
        std::vector<Key> keys; // Enter follows
        int chosen;
        const char* top; // the first entry shown then
    };
    const Case cases[] = {
        {{Wheel(false, 10, 40), Wheel(false, 10, 40)}, 3, "CHARLIE.SIT"}, // dragged along
        {std::vector<Key>(9, Wheel(false, 1, 1)), 5, "ECHO.SIT"},         // stops at the end
        {{Key::Down, Wheel(false, 10, 40)}, 2, "BRAVO.SIT"},
        {{Key::Down, Key::Down, Wheel(false, 10, 40)}, 3, "BRAVO.SIT"}, // the highlight stays
        {{Key::End, Wheel(true, 10, 40)}, 9, "DELTA.SIT"},
        {{Wheel(true, 10, 40)}, 1, "ALPHA.SIT"}, // already at the top
    };
    for (const Case& c : cases) {
        HeadlessScreen screen(c.keys);
        screen.Queue({Key::Enter});
        OpenFileSpecWindow();
        EXPECT_EQ(ChooseFromList(NAMES, 10), c.chosen) << c.top;
        EXPECT_EQ(screen.SeenText(screen.Waits(), 9, 35, 9, 45), FitTo(c.top, 11));
    }
}

// Names from a directory may hold any bytes: each character is shown in one cell (a control
// character, a malformed byte, a double-width or combining character as "?"), so the frame
// stays whole, and the index chosen is that of the real name.
TEST(ChooseFromList, ShowsEachCharacterOfANameInOneCell) {
    const char* const before = std::setlocale(LC_CTYPE, nullptr);
    const std::string saved = before == nullptr ? "C" : before;
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    const std::vector<std::string> items = {
        "A\nB\tC.SIT",         "\x1b[2J.SIT",      "BAD\xff\xfe.SIT", "\xc3.SIT",
        "DEL\x7f\xc2\x85.SIT", "\xe4\xb8\xad.SIT", "E\xcc\x81.SIT",   "\xc3\xa9t\xc3\xa9.SIT"};
    const std::vector<std::string> shown = {"A?B?C.SIT", "?[2J.SIT", "BAD??.SIT", "?.SIT",
                                            "DEL??.SIT", "?.SIT",    "E?.SIT",    "été.SIT"};
    HeadlessScreen screen({Key::Down, Key::Down, Key::Enter});
    OpenWindow(1, 5, 16, 18, 64, 0, 7, 0, 7, 15, 0, 0, 0, -1, 1, "");
    EXPECT_EQ(ChooseFromList(items, 8), 3);
    std::setlocale(LC_CTYPE, saved.c_str());
    // The longest shown name is 9 cells: the box is 11 wide, interior columns 35..45 and rows
    // 8..15 (the 8 entries centred in the 14 rows).
    EXPECT_EQ(screen.SeenText(1, 7, 34, 7, 46), "┌───────────┐");
    for (std::size_t k = 0; k < shown.size(); ++k)
        EXPECT_EQ(screen.SeenText(1, 8 + static_cast<int>(k), 34, 8 + static_cast<int>(k), 46),
                  "│ " + FitTo(shown[k], 10) + "│")
            << k;
    EXPECT_EQ(screen.SeenText(1, 16, 34, 16, 46), "└───────────┘");
}

TEST(ChooseFromList, ShowsOnlyCountEntriesAndRestoresTheScreen) {
    HeadlessScreen screen({Key::End, Key::Enter});
    OpenFileSpecWindow();
    const std::string before = screen.All();
    EXPECT_EQ(ChooseFromList(NAMES, 3), 3);
    EXPECT_EQ(screen.All(), before);
    EXPECT_EQ(ChooseFromList(NAMES, 0), 0);
    EXPECT_EQ(screen.Waits(), 2);
}
