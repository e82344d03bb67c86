/*
 * Checks ShowAlert's layout, its answers to keys and clicks, and its refusal of boxes that are too
 * small. Each test scripts the keys, calls it and compares the returned label position, counted
 * from 1, with 0 for no choice or no alert. The drawn box is read back from the first wait,
 * because the alert is gone again once the call returns.
 */
#include "ui/headless.h"
#include "ui/toolkit.h"

#include <gtest/gtest.h>

namespace {

std::string Repeat(const std::string& text, int times) {
    std::string result;
    for (int k = 0; k < times; ++k)
        result += text;
    return result;
}

// The alert of the layout test: interior rows 10..13, columns 10..41, the narrowest that takes
// its buttons (3 + 16 + 13 columns); on screen row 13, "< Try Again >" at columns 13..25 and
// "< Cancel >" at columns 29..38.
int TryAgainAlert() {
    // "|" separates the lines of the text.
    return ShowAlert(4, "No match|Try", 10, 10, 13, 41, "Try Again", "Cancel", "");
}

} // namespace

TEST(ShowAlert, CentresTheLinesAndPutsARuleAndSpreadButtonsAtTheBottom) {
    HeadlessScreen screen({Key::Enter});
    EXPECT_EQ(TryAgainAlert(), 1);
    // The interior is 32 columns wide. "Try" leaves 29 blanks, 14 before and 15 after, so an odd
    // one goes to the right. The buttons take 13 + 10 columns, and the 9 left over make three gaps
    // of 3.
    EXPECT_EQ(screen.SeenText(1, 9, 9, 14, 42),
              "┌" + Repeat("─", 32) + "┐\n" +                                              //
                  "│" + std::string(12, ' ') + "No match" + std::string(12, ' ') + "│\n" + //
                  "│" + std::string(14, ' ') + "Try" + std::string(15, ' ') + "│\n" +      //
                  "├" + Repeat("─", 32) + "┤\n" +                                          //
                  "│   < Try Again >   < Cancel >   │\n" +                                 //
                  "└" + Repeat("─", 32) + "┘");
    // One column narrower than the buttons need: no alert and no key read, which matters as the
    // script is used up.
    EXPECT_EQ(ShowAlert(4, "No match|Try", 10, 10, 13, 40, "Try Again", "Cancel", ""), 0);
}

TEST(ShowAlert, AnswersEnterTabArrowsEscapeAndClicks) {
    // Focus wraps at both ends. The clicks in the gap beside a button, on the rule and outside the
    // box change nothing, and neither does Space, so Enter still gives 1.
    const std::pair<std::vector<Key>, int> cases[] = {
        {{Key::Enter}, 1},
        {{Key::Tab, Key::Enter}, 2},
        {{Key::Tab, Key::Tab, Key::Enter}, 1},
        {{Key::ShiftTab, Key::Enter}, 2},
        {{Key::Right, Key::Enter}, 2},
        {{Key::Right, Key::Left, Key::Enter}, 1},
        {{Key::Left, Key::Enter}, 2},
        {{Key::Escape}, 2},
        {{Click(13, 13)}, 1},
        {{Click(13, 37)}, 2},
        {{Key::Tab, DoubleClick(13, 24)}, 1},
        {{Click(13, 26), Click(12, 30), Click(1, 1), Key::Enter}, 1},
        {{Char('x'), Key::Space, Key::Up, Key::Other, Key::Backspace, Key::Enter}, 1},
    };
    for (const auto& [keys, chosen] : cases) {
        HeadlessScreen screen(keys);
        EXPECT_EQ(TryAgainAlert(), chosen) << "after " << keys.size() << " keys";
        EXPECT_EQ(screen.KeysLeft(), 0);
    }
}

TEST(ShowAlert, EscapeChoosesTheButtonLabelledCancelWhereverItStands) {
    struct Case {
        std::string label1, label2, label3;
        int chosen;
    };
    // The label matches in any case, and an empty label keeps its position: "Cancel" in third
    // place is 3 even when the second is empty. Without such a label Escape gives 0.
    const Case cases[] = {{"Cancel", "OK", "", 1},  {"Save", "Cancel", "", 2},
                          {"A", "B", "Cancel", 3},  {"A", "", "Cancel", 3},
                          {"Yes", "No", "", 0},     {"OK", "", "", 0},
                          {"Quit", "CANCEL", "", 2}};
    for (const Case& c : cases) {
        HeadlessScreen screen({Key::Escape});
        EXPECT_EQ(ShowAlert(4, "Sure?", 8, 10, 12, 70, c.label1, c.label2, c.label3), c.chosen)
            << c.label1 << "/" << c.label2 << "/" << c.label3;
    }
}

TEST(ShowAlert, AnEmptyFirstLabelGivesTheSingleButtonOK) {
    // The other two labels are dropped along with the empty first one, so Tab has nowhere to go
    // and Enter still gives 1.
    HeadlessScreen screen({Key::Tab, Key::Enter});
    EXPECT_EQ(ShowAlert(4, "Done", 10, 10, 12, 21, "", "Load", "No"), 1);
    EXPECT_EQ(screen.SeenText(1, 12, 10, 12, 21), "   < OK >   ");
}

TEST(ShowAlert, OmitsEmptyLabelsAndReturnsTheLabelsPosition) {
    HeadlessScreen screen({Key::Tab, Key::Enter});
    // Two buttons of 8 columns in 31 leave 15, hence three gaps of 5.
    EXPECT_EQ(ShowAlert(4, "Q", 10, 10, 12, 40, "Load", "", "Quit"), 3);
    EXPECT_EQ(screen.SeenText(1, 12, 10, 12, 40), "     < Load >     < Quit >     ");
}

TEST(ShowAlert, ShowsNothingAndReturns0WhenTheBoxIsTooSmall) {
    struct Case {
        int top, left, bottom, right;
        std::string label1, label2;
        bool shown;
    };
    // Three rows are the least: text, rule and buttons. The width must hold the buttons with 3
    // columns around each: 6 + 6 = 12 for OK (columns 10 to 21), 8 + 6 + 9 = 23 for Load and No
    // (10 to 32).
    const Case cases[] = {
        {10, 10, 11, 40, "OK", "", false},    {10, 10, 12, 20, "OK", "", false},
        {10, 10, 12, 21, "OK", "", true},     {10, 10, 12, 31, "Load", "No", false},
        {10, 10, 12, 32, "Load", "No", true}, {10, 10, 12, 21, "", "Load", true},
        {10, 10, 9, 40, "OK", "", false}};
    for (const Case& c : cases) {
        HeadlessScreen screen({Key::Enter});
        const std::string blank = screen.All();
        EXPECT_EQ(ShowAlert(4, "Hi", c.top, c.left, c.bottom, c.right, c.label1, c.label2, ""),
                  c.shown ? 1 : 0)
            << c.top << "," << c.left << "," << c.bottom << "," << c.right;
        // A refused alert must not wait for a key either.
        EXPECT_EQ(screen.Waits(), c.shown ? 1 : 0);
        EXPECT_EQ(screen.All(), blank);
    }
}

TEST(ShowAlert, KeepsToItsRowsWhenTheTextHasMoreLines) {
    HeadlessScreen screen({Key::Enter});
    // Rows 9 to 11 leave one row for text, so "B" and "C" are not shown.
    EXPECT_EQ(ShowAlert(4, "LATITUDE OUT OF RANGE|B|C", 9, 5, 11, 35, "OK", "", ""), 1);
    EXPECT_EQ(screen.SeenText(1, 9, 4, 11, 36), "│     LATITUDE OUT OF RANGE     │\n"
                                                "├───────────────────────────────┤\n"
                                                "│            < OK >             │");
}

TEST(ShowAlert, RestoresTheScreenAndTheWindowUnderIt) {
    // The first Enter answers the alert; "x" and the second Enter are left for RunDialog.
    HeadlessScreen screen({Key::Enter, Char('x'), Key::Enter});
    OpenWindow(1, 8, 16, 15, 64, 0, 7, 0, 7, 15, 0, 0, 0, -1, 1, "FileSpec");
    // Positions in the window count from 1: row 4, column 9 is screen row 11, column 24, which
    // lies under the alert.
    AddEditField(1, "*.SIT", 4, 9, 0, 0, 23, 22);
    const std::string before = screen.All();
    EXPECT_EQ(ShowAlert(4, "FileSpec is Incorrect", 10, 20, 12, 60, "OK", "", ""), 1);
    EXPECT_EQ(screen.All(), before);
    EXPECT_FALSE(screen.CursorVisible());
    // Typing must still reach the field after the alert, and the "x" lands at the end of its text.
    RunDialog(0, 1);
    EXPECT_EQ(EditFieldText(1), "*.SITx");
    EXPECT_EQ(screen.Text(11, 24, 11, 30), "*.SITx ");
}
