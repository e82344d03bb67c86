/*
 * Runs scripted keys and clicks through RunDialog on a small form and checks the event that ended
 * it, the field texts and the cells drawn. Each test creates the HeadlessScreen first, since it
 * supplies the keys and records the output, then opens the form and runs the dialog. Field texts,
 * the cursor and the focus last from one RunDialog call to the next, and several tests depend on
 * that.
 */
#include "ui/headless.h"
#include "ui/toolkit.h"

#include <gtest/gtest.h>

namespace {

// A window with interior rows 5..10 and columns 11..60 holding
//   field 1 "ABC" at screen row 6, columns 13..22 (at most 8 characters),
//   field 2 "" at screen row 6, columns 30..34 (at most 5),
//   button 1 "< OK >" (default) at screen row 8, columns 29..34,
//   button 2 "< Cancel >" at screen row 8, columns 40..49.
void OpenForm() {
    OpenWindow(1, 5, 11, 10, 60, 0, 7, 0, 7, 15, 0, 0, 0, -1, 1, "");
    // Positions count from 1 inside the window: row 2, column 3 is screen row 5 + 2 - 1 = 6 and
    // column 11 + 3 - 1 = 13. The width of 10 then ends at column 22.
    AddEditField(1, "ABC", 2, 3, 0, 0, 10, 8);
    AddEditField(2, "", 2, 20, 0, 0, 5, 5);
    // The second argument is 2 for the default button and 1 for an ordinary one.
    AddButton(1, 2, "OK", 4, 19, 0, 0, 1);
    AddButton(2, 1, "Cancel", 4, 30, 0, 0, 1);
}

} // namespace

TEST(EditField, EditsAtTheCursor) {
    struct Case {
        std::vector<Key> keys; // Enter follows
        std::string want;
    };
    // The cursor starts after the C. Left, Left, Delete, Backspace goes to just after the A,
    // removes the B in front and then the A behind, which leaves "C". Insert switches between
    // inserting and overwriting: after Insert and Left, x replaces the C, and y, now at the end,
    // is appended, giving "ABxy".
    const Case cases[] = {
        {Type("de"), "ABCde"},
        {{Key::Left, Key::Left, Char('x')}, "AxBC"},
        {{Key::Home, Char('x')}, "xABC"},
        {{Key::Home, Key::End, Char('x')}, "ABCx"},
        {{Key::Home, Key::Left, Char('x')}, "xABC"},
        {{Key::Right, Key::Right, Char('x')}, "ABCx"},
        {{Key::Backspace}, "AB"},
        {{Key::Home, Key::Backspace}, "ABC"},
        {{Key::Home, Key::Delete}, "BC"},
        {{Key::Delete}, "ABC"},
        {{Key::Left, Key::Left, Key::Delete, Key::Backspace}, "C"},
        {{Key::Space, Char('~')}, "ABC ~"},
        {{Key::Insert, Key::Home, Char('x'), Char('y')}, "xyC"},
        {{Key::Insert, Key::Left, Char('x'), Char('y')}, "ABxy"},
        {{Key::Insert, Key::Insert, Key::Home, Char('x')}, "xABC"},
        {{Char('\t'), Char('\x7f'), Char('\x01'), Key::Other}, "ABC"},
    };
    for (const Case& c : cases) {
        HeadlessScreen screen(Keys({c.keys, {Key::Enter}}));
        OpenForm();
        RunDialog(0, 1);
        EXPECT_EQ(EditFieldText(1), c.want) << "case " << &c - cases;
        EXPECT_EQ(DialogEvent(0), EVENT_ENTER);
        // Shows that no earlier key ended the dialog and that Enter was read.
        EXPECT_EQ(screen.KeysLeft(), 0);
    }
}

TEST(EditField, StopsAtItsMaximumLengthAndKeepsALongerStartText) {
    // The field holds 8 characters, so d to h fit after "ABC", and i and j are refused with one
    // bell each.
    HeadlessScreen screen(Keys({Type("defghij"), {Key::Enter}}));
    OpenForm();
    RunDialog(0, 1);
    EXPECT_EQ(EditFieldText(1), "ABCdefgh");
    EXPECT_EQ(screen.Bells(), 2);

    screen.Queue({Char('x'), Key::Insert, Key::Left, Char('y'), Key::Enter});
    // Adding field 1 again replaces its text. The 10 characters stay although the maximum is 8; x
    // is refused, and after Insert and Left the y takes the place of the J.
    AddEditField(1, "ABCDEFGHIJ", 2, 3, 0, 0, 10, 8);
    RunDialog(0, 1);
    EXPECT_EQ(EditFieldText(1), "ABCDEFGHIy"); // overwriting does not lengthen it
    // Two Backspaces cut the text from 10 characters to 8, which is still full, so the first z is
    // refused. The third leaves 7, the second z fits, and w is refused again.
    screen.Queue({Key::Insert, Key::Backspace, Key::Backspace, Char('z'), Key::Backspace, Char('z'),
                  Char('w'), Key::Enter});
    RunDialog(0, 1);
    EXPECT_EQ(EditFieldText(1), "ABCDEFGz"); // typing again only once under the maximum
}

// A character outside printable ASCII (one key, however many bytes the terminal sent for it)
// is refused with one bell, in a field that has room as in one that is full.
TEST(EditField, RefusesACharacterOutsideAsciiWithOneBell) {
    HeadlessScreen screen({Key::Foreign, Char('d'), Key::Foreign, Key::Enter});
    OpenForm();
    RunDialog(0, 1);
    EXPECT_EQ(EditFieldText(1), "ABCd");
    EXPECT_EQ(screen.Bells(), 2);
    EXPECT_EQ(DialogEvent(0), EVENT_ENTER);
}

TEST(EditField, ShowsItsTextInTheFieldAndTheCursorAtTheEditPosition) {
    HeadlessScreen screen({Key::Home, Key::Enter});
    OpenForm();
    AddEditField(1, "ABCDEFGH", 2, 3, 0, 0, 5, 20); // screen row 6, columns 13..17
    EXPECT_EQ(screen.Text(6, 12, 6, 18), " ABCDE ");
    // SeenText(n, ...) reads the screen as it stood at the nth wait for a key. At the first wait
    // the view has moved on by 4, so that E to H take columns 13..16 and the cursor has column 17;
    // at the second, Home has moved it back.
    RunDialog(0, 1);
    // At the start the cursor stands after the text: the field scrolls to show it.
    EXPECT_EQ(screen.SeenText(1, 6, 12, 6, 18), " EFGH  ");
    EXPECT_EQ(screen.SeenText(2, 6, 12, 6, 18), " ABCDE ");
    EXPECT_EQ(screen.CursorRow(), 6);
    EXPECT_EQ(screen.CursorColumn(), 13);
    EXPECT_TRUE(screen.CursorVisible());
}

TEST(EditField, TheCursorStartsAtTheEndWhenTheFieldGetsTheFocus) {
    HeadlessScreen screen({Key::Home, Key::Tab, Key::Tab, Char('x'), Key::Enter});
    OpenForm();
    // Home leaves the cursor at the start before Tab ends this call. If that position outlived the
    // change of focus, the later x would give "xABC".
    RunDialog(0, 1);
    RunDialog(0, 2); // the focus leaves field 1
    RunDialog(0, 1);
    EXPECT_EQ(EditFieldText(1), "ABCx");

    // While the focus stays on the field, the edit position stays too.
    screen.Queue({Key::Home, Key::Up, Char('x'), Key::Enter});
    // Up ends this call with the cursor still at the start, so the x typed in the next call goes
    // in front of "ABCx".
    RunDialog(0, 1);
    EXPECT_EQ(DialogEvent(0), EVENT_UP);
    RunDialog(0, 1);
    EXPECT_EQ(EditFieldText(1), "xABCx");
}

TEST(RunDialog, EndsAtDialogEventsInAField) {
    const std::pair<Key, int> cases[] = {{Key::Enter, EVENT_ENTER},
                                         {Key::Tab, EVENT_TAB},
                                         {Key::ShiftTab, EVENT_SHIFT_TAB},
                                         {Key::Escape, EVENT_ESCAPE},
                                         {Key::Up, EVENT_UP},
                                         {Key::Down, EVENT_DOWN},
                                         {Key::PageUp, EVENT_PAGE_UP},
                                         {Key::PageDown, EVENT_PAGE_DOWN}};
    for (const auto& [key, event] : cases) {
        // The script holds this one key, so if it did not end the dialog the next wait would throw
        // ScriptRunDry.
        HeadlessScreen screen({key});
        OpenForm();
        RunDialog(0, 1);
        EXPECT_EQ(DialogEvent(0), event);
        EXPECT_EQ(EditFieldText(1), "ABC");
    }
}

TEST(RunDialog, EndsAtDialogEventsOnAButtonAndIgnoresOtherKeys) {
    // Left, Right, Home and End move the cursor in a field, but on a button they end the dialog.
    const std::pair<Key, int> cases[] = {{Key::Space, EVENT_SPACE}, {Key::Enter, EVENT_ENTER},
                                         {Key::Left, EVENT_LEFT},   {Key::Right, EVENT_RIGHT},
                                         {Key::Home, EVENT_HOME},   {Key::End, EVENT_END},
                                         {Key::Tab, EVENT_TAB},     {Key::Escape, EVENT_ESCAPE}};
    for (const auto& [key, event] : cases) {
        HeadlessScreen screen(
            {Char('a'), Key::Backspace, Key::Delete, Key::Insert, Key::Other, key});
        OpenForm();
        // Both a button and a field are named here, and the button gets the focus.
        RunDialog(2, 1);
        EXPECT_EQ(DialogEvent(0), event);
        // Five ignored keys and the one that ends the dialog.
        EXPECT_EQ(screen.Waits(), 6);
        EXPECT_EQ(EditFieldText(1), "ABC"); // the focus was on the button
    }
}

TEST(RunDialog, ReportsClicksOnButtonsAndFieldsAndIgnoresOthers) {
    struct Case {
        Key click;
        int event, button, field;
    };
    // The clicks test the edges: button 1 covers columns 29..34, so 34 hits and 35 misses, and
    // field 1 ends at 22, so 23 misses. After a miss the dialog goes on and the queued Escape
    // becomes the event, with 0 for both button and field.
    const Case cases[] = {{Click(8, 29), EVENT_BUTTON_CLICKED, 1, 0},
                          {Click(8, 34), EVENT_BUTTON_CLICKED, 1, 0},
                          {Click(8, 49), EVENT_BUTTON_CLICKED, 2, 0},
                          {Click(6, 30), EVENT_FIELD_CLICKED, 0, 2},
                          {Click(6, 22), EVENT_FIELD_CLICKED, 0, 1},
                          {DoubleClick(8, 45), EVENT_BUTTON_CLICKED, 2, 0},
                          {Click(8, 35), EVENT_ESCAPE, 0, 0},
                          {Click(6, 23), EVENT_ESCAPE, 0, 0},
                          {Click(1, 1), EVENT_ESCAPE, 0, 0},
                          {Click(4, 29), EVENT_ESCAPE, 0, 0}};
    for (const Case& c : cases) {
        HeadlessScreen screen({c.click, Key::Escape});
        OpenForm();
        RunDialog(0, 1);
        EXPECT_EQ(DialogEvent(0), c.event) << c.click.row << "," << c.click.column;
        EXPECT_EQ(DialogEvent(1), c.button) << c.click.row << "," << c.click.column;
        EXPECT_EQ(DialogEvent(2), c.field) << c.click.row << "," << c.click.column;
    }
}

TEST(AddButton, DrawsTheLabelBetweenMarksAndHighlightsTheDefaultAndTheFocus) {
    HeadlessScreen screen({Key::Enter});
    OpenForm();
    EXPECT_EQ(screen.Text(8, 29, 8, 49), "< OK >     < Cancel >");
    // Column 31 is the O of "OK" and column 44 the n of "Cancel", so the labels are checked and
    // not the marks.
    EXPECT_EQ(screen.ColourAt(8, 31), 15); // the default button
    EXPECT_EQ(screen.ColourAt(8, 44), 0);
    RunDialog(2, 0);
    EXPECT_EQ(screen.ColourAt(8, 44), 15); // the focused button, reversed
    EXPECT_EQ(screen.BackgroundAt(8, 44), 0);
    EXPECT_EQ(screen.BackgroundAt(8, 31), 7);
}

TEST(CloseWindow, TakesTheWindowsControlsAway) {
    HeadlessScreen screen({Click(8, 30), Key::Escape});
    OpenForm();
    OpenWindow(2, 15, 11, 18, 60, 0, 7, 0, 7, 15, 0, 0, 0, -1, 1, "");
    // Window 1 closes while window 2 is the newest. The queued click falls where its OK button
    // stood.
    CloseWindow(1);
    EXPECT_EQ(EditFieldText(1), "");
    RunDialog(0, 1); // window 2 has no controls: the click means nothing
    EXPECT_EQ(DialogEvent(0), EVENT_ESCAPE);
}
