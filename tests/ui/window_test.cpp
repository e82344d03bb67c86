/*
 * Checks windows, the text, rules and boxes drawn in them, and plain console output by reading
 * back the cells of a HeadlessScreen. Window calls take positions inside the window, while the
 * checks use screen positions that count from 1 and include the frame, which lies one cell outside
 * the interior. Closing windows must give back what they covered in whatever order they go, so
 * those tests compare the screen with a copy taken before the first window opened.
 */
#include "ui/headless.h"
#include "ui/toolkit.h"

#include <gtest/gtest.h>

namespace {

// Window 1 at interior rows 5..7, columns 11..20, with the given frame.
void OpenSmallWindow(int frame) {
    OpenWindow(1, 5, 11, 7, 20, 0, 7, 0, 7, 15, 0, 0, 0, -1, frame, "");
}

// Fills the whole screen with letters, a different one each row, so that restoring shows.
void PaintConsole() {
    for (int row = 1; row <= SCREEN_ROWS; ++row) {
        LocateCursor(row, 1);
        // Row 1 gets a and row 5 gets e, so a restored cell shows which row it came from.
        PrintText(std::string(SCREEN_COLUMNS, static_cast<char>('a' + row - 1)));
    }
}

// The line-drawing characters take several bytes each in UTF-8, so the string constructor that
// repeats a single char cannot build them.
std::string Repeat(const std::string& text, int times) {
    std::string result;
    for (int k = 0; k < times; ++k)
        result += text;
    return result;
}

} // namespace

TEST(Window, CentresTextAndRestoresTheScreenOnClose) {
    HeadlessScreen screen;
    const std::string before = screen.Text(2, 10, 4, 30);
    OpenWindow(1, 3, 11, 3, 29, 0, 7, 0, 7, 15, 0, 0, 0, -1, 1, "");
    PlaceCursor(1, 1);
    // Mode 4 centres: the interior is 19 columns wide and the text 11, which leaves (19 - 11) / 2
    // = 4 blanks on each side and puts the C at column 15.
    PrintInWindow(4, "CALCULATING");
    EXPECT_EQ(screen.Text(2, 10, 4, 30), "┌───────────────────┐\n"
                                         "│    CALCULATING    │\n"
                                         "└───────────────────┘");
    EXPECT_EQ(screen.ColourAt(3, 15), 0);
    EXPECT_EQ(screen.BackgroundAt(3, 15), 7);
    CloseWindow(1);
    EXPECT_EQ(screen.Text(2, 10, 4, 30), before);
}

TEST(Window, OverlappingWindowsRestoreInEitherOrder) {
    for (const bool firstClosedFirst : {true, false}) {
        HeadlessScreen screen;
        PaintConsole();
        const std::string painted = screen.All();
        OpenWindow(1, 5, 5, 10, 30, 0, 7, 0, 7, 15, 0, 0, 0, -1, 1, "");
        PlaceCursor(1, 1);
        PrintInWindow(2, "ONE");
        OpenWindow(2, 8, 20, 15, 50, 0, 7, 0, 7, 15, 0, 0, 0, -1, 2, "");
        PlaceCursor(1, 1);
        PrintInWindow(2, "TWO");
        // With their frames, window 1 covers rows 4..11 and columns 4..31, and window 2 rows 7..16
        // and columns 19..51. Both claim rows 7..11, columns 19..31, and there the later window 2
        // is on top.
        CloseWindow(firstClosedFirst ? 1 : 2);
        if (firstClosedFirst) {
            // Window 1's own cells give back the paint; the overlap stays window 2's.
            EXPECT_EQ(screen.Text(5, 4, 5, 8), "eeeee");
            EXPECT_EQ(screen.Text(9, 4, 9, 18), std::string(15, 'i')); // left of the overlap
            // Columns 17 and 18 are paint again, and window 2 starts with its frame at column 19.
            EXPECT_EQ(screen.Text(7, 17, 8, 23), "gg╔════\nhh║TWO ");
        } else {
            EXPECT_EQ(screen.Text(5, 5, 5, 7), "ONE");
            // "TWO" stood here, and closing window 2 brings back the blank interior of window 1.
            EXPECT_EQ(screen.Text(8, 20, 8, 22), "   ");
            EXPECT_EQ(screen.Text(11, 4, 11, 32), "└" + Repeat("─", 26) + "┘k");
        }
        CloseWindow(firstClosedFirst ? 2 : 1);
        EXPECT_EQ(screen.All(), painted) << "first closed first: " << firstClosedFirst;
    }
}

TEST(Window, ThreeWindowsClosedFromTheMiddleRestoreExactly) {
    HeadlessScreen screen;
    PaintConsole();
    // All gives 80 characters and a line break for each row. The paint is one byte per character,
    // so row 14 starts at 13 * 81, and nine rows without the last break are 9 * 81 - 1 bytes.
    const std::string painted = screen.All();
    OpenWindow(1, 4, 4, 12, 40, 0, 7, 0, 7, 15, 0, 0, 0, -1, 1, "");
    OpenWindow(2, 8, 20, 18, 60, 0, 7, 0, 7, 15, 0, 0, 0, -1, 1, "");
    PlaceCursor(1, 1);
    PrintInWindow(2, "MIDDLE");
    OpenWindow(3, 10, 10, 20, 30, 0, 7, 0, 7, 15, 0, 0, 0, -1, 2, "");
    // Window 3 lies partly over window 2, so closing it afterwards must not bring back cells of
    // window 2, which is gone by then.
    CloseWindow(2);
    CloseWindow(3);
    // Only window 1 is left: the rows below it are the paint again.
    EXPECT_EQ(screen.Text(14, 1, 22, 80), painted.substr(13 * 81, 9 * 81 - 1));
    EXPECT_EQ(screen.Text(4, 4, 4, 6), "   ");
    EXPECT_EQ(screen.Text(8, 20, 8, 25), "      "); // where window 2 printed
    EXPECT_EQ(screen.Text(10, 10, 10, 12), "   ");  // where window 3 stood
    CloseWindow(1);
    EXPECT_EQ(screen.All(), painted);
}

TEST(OpenWindow, OpensNothingOutsideRows3To24AndColumns2To79) {
    struct Case {
        int top, left, bottom, right;
        bool opens;
    };
    // The limits hold for the interior and leave room for the frame, which at the largest size
    // covers rows 2..25 and columns 1..80. A single cell is a valid window, but a bottom above the
    // top or a right edge before the left is refused.
    const Case cases[] = {{3, 2, 24, 79, true},  {2, 10, 5, 20, false}, {20, 10, 25, 20, false},
                          {5, 1, 8, 20, false},  {5, 10, 8, 80, false}, {8, 10, 5, 20, false},
                          {5, 20, 8, 10, false}, {12, 40, 12, 40, true}};
    for (const Case& c : cases) {
        HeadlessScreen screen;
        const std::string blank = screen.All();
        OpenWindow(1, c.top, c.left, c.bottom, c.right, 0, 7, 0, 7, 15, 0, 0, 0, -1, 1, "");
        EXPECT_EQ(screen.All() != blank, c.opens)
            << c.top << "," << c.left << "," << c.bottom << "," << c.right;
    }
}

TEST(OpenWindow, ReopeningANumberClosesTheOldWindowFirst) {
    HeadlessScreen screen;
    PaintConsole();
    const std::string painted = screen.All();
    OpenSmallWindow(1);
    OpenWindow(1, 15, 40, 16, 50, 0, 7, 0, 7, 15, 0, 0, 0, -1, 1, "");
    // This is the old window with its frame, rows 4..8 and columns 10..21, and the paint is back
    // there while the new window is open.
    EXPECT_EQ(screen.Text(4, 10, 8, 21), "dddddddddddd\n"
                                         "eeeeeeeeeeee\n"
                                         "ffffffffffff\n"
                                         "gggggggggggg\n"
                                         "hhhhhhhhhhhh");
    CloseWindow(1);
    EXPECT_EQ(screen.All(), painted);
}

TEST(OpenWindow, CentresTheTitleInTheTopEdge) {
    HeadlessScreen screen;
    OpenWindow(1, 5, 11, 6, 29, 0, 7, 0, 7, 15, 0, 0, 0, -1, 1, "FileSpec");
    // The title with a blank on each side takes 10 of the 19 columns. The other 9 are split 4 and
    // 5, with the odd one on the right.
    EXPECT_EQ(screen.Text(4, 10, 4, 30), "┌──── FileSpec ─────┐");
    OpenWindow(2, 10, 11, 11, 29, 0, 7, 0, 7, 15, 0, 0, 0, -1, 2, "A title far too long");
    // A long title is cut to 15 characters, which leaves room for its two blanks and one piece of
    // edge at each end.
    EXPECT_EQ(screen.Text(9, 10, 9, 30), "╔═ A title far too ═╗");
}

TEST(PrintInWindow, Mode2WrapsAtTheRightEdge) {
    HeadlessScreen screen;
    OpenSmallWindow(1);
    PlaceCursor(1, 7);
    // Position 7 is screen column 17, so A to D fill columns 17..20 and the rest goes on in the
    // next row. The cursor stays after the H, where the second call continues.
    PrintInWindow(2, "ABCDEFGH");
    PrintInWindow(2, "IJ");
    EXPECT_EQ(screen.Text(5, 11, 6, 20), "      ABCD\n"
                                         "EFGHIJ    ");
}

TEST(PrintInWindow, Mode4CentresOnTheRowAndClipsALongText) {
    HeadlessScreen screen;
    OpenSmallWindow(1);
    // Mode 4 uses just the row of the cursor: column 9 has no effect, and the text starts after
    // (10 - 4) / 2 = 3 blanks.
    PlaceCursor(2, 9);
    PrintInWindow(4, "ABCD");
    PlaceCursor(3, 1);
    PrintInWindow(4, "ABCDEFGHIJKLM");
    EXPECT_EQ(screen.Text(6, 10, 7, 21), "│   ABCD   │\n"
                                         "│ABCDEFGHIJ│");
}

TEST(DrawRule, JoinsASingleOrADoubleFrame) {
    // The rule itself is a single line in either frame; only the joints at its ends change.
    const std::pair<int, std::string> cases[] = {{1, "├──────────┤"}, {2, "╟──────────╢"}};
    for (const auto& [frame, rule] : cases) {
        HeadlessScreen screen;
        OpenSmallWindow(frame);
        DrawRule(2);
        EXPECT_EQ(screen.Text(6, 10, 6, 21), rule);
        DrawRule(9); // outside the window: nothing
        // Reads the bottom edge to show that the refused rule left it whole.
        EXPECT_EQ(screen.Text(8, 10, 8, 21), frame == 1 ? "└──────────┘" : "╚══════════╝");
    }
}

TEST(DrawBox, DrawsASingleLineBoxAtInteriorPositions) {
    HeadlessScreen screen;
    OpenSmallWindow(2);
    // The arguments are the top, left, bottom and right of the box itself, so its corners stand at
    // screen rows 5 and 7 and columns 12 and 15. It is a single line even inside a double frame.
    DrawBox(1, 2, 3, 5);
    EXPECT_EQ(screen.Text(4, 10, 8, 21), "╔══════════╗\n"
                                         "║ ┌──┐     ║\n"
                                         "║ │  │     ║\n"
                                         "║ └──┘     ║\n"
                                         "╚══════════╝");
}

TEST(Console, PrintsBlinkingTextInColour23) {
    HeadlessScreen screen;
    SetColours(7, 0, 0);
    ClearScreen();
    LocateCursor(10, 34);
    // Colour 23 is 16 + 7: the 16 means blinking and the 7 is the colour kept in the cell.
    // ColourAt puts the two together again.
    SetForeground(23);
    PrintText("CALCULATING");
    EXPECT_EQ(screen.Text(10, 33, 10, 45), " CALCULATING ");
    EXPECT_EQ(screen.ColourAt(10, 34), 23);
    EXPECT_EQ(screen.ColourAt(10, 44), 23);
    EXPECT_EQ(screen.ColourAt(10, 45), 7);
    // The cell array counts from 0, so [9][33] is row 10, column 34, the first letter.
    EXPECT_TRUE(CurrentScreen().cells[9][33].blink);
    EXPECT_EQ(CurrentScreen().cells[9][33].fg, 7);
}

TEST(Console, ClearScreenUsesTheConsoleColours) {
    HeadlessScreen screen;
    SetColours(0, 7, 0);
    ClearScreen();
    EXPECT_EQ(screen.ColourAt(25, 80), 0);
    EXPECT_EQ(screen.BackgroundAt(1, 1), 7);
    SoundBell();
    EXPECT_EQ(screen.Bells(), 1);
}

TEST(Console, PrintTextRunsOnIntoTheNextRowAndStopsAtTheEnd) {
    HeadlessScreen screen;
    LocateCursor(3, 79);
    PrintText("ABCD");
    // A and B fill the last two columns of row 3, and C goes to column 1 of row 4, not under the
    // A.
    EXPECT_EQ(screen.Text(3, 79, 4, 80), "AB\n  ");
    EXPECT_EQ(screen.Text(4, 1, 4, 2), "CD");
    LocateCursor(25, 79);
    PrintText("XYZ");
    // There is no row after 25, so the Z is dropped and the screen does not scroll.
    EXPECT_EQ(screen.Text(25, 79, 25, 80), "XY");
}

TEST(HeadlessScreen, ThrowsWhenTheScriptRunsDryAndDetachesOnDestruction) {
    {
        HeadlessScreen screen({Key::Escape});
        OpenSmallWindow(1);
        RunDialog(0, 0);
        EXPECT_EQ(DialogEvent(0), EVENT_ESCAPE);
        // The one key is used up, so this call throws at its wait. That wait is still counted and
        // its screen recorded, which is why SeenAt(2) can show the window.
        EXPECT_THROW(RunDialog(0, 0), ScriptRunDry);
        EXPECT_EQ(screen.Waits(), 2);
        EXPECT_NE(screen.SeenAt(2).find("┌──────────┐"), std::string::npos);
    }
    EXPECT_EQ(CurrentBackend(), nullptr);
    OpenSmallWindow(1); // no backend: cells only, waiting for a key throws
    EXPECT_THROW(RunDialog(0, 0), ScriptRunDry);
    // With no backend attached the bell has nowhere to ring, and the call must simply return.
    SoundBell();
}
