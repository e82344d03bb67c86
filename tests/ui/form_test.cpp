/*
 * Runs RunForm over a window of two edit fields and one or two buttons, with scripted keys and
 * clicks, and checks its answer and the text left in each field. RunForm keeps the focus itself,
 * so a case shows where the focus went by typing an "x" or pressing Enter there. The window must
 * hold the controls that the FormControls value describes, which is why the button count is passed
 * to OpenForm.
 */
#include "ui/form.h"
#include "ui/headless.h"
#include "ui/toolkit.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A window with interior rows 5..10 and columns 11..60 holding
//   field 1 "" at screen row 6, columns 13..22,
//   field 2 "" at screen row 6, columns 30..34,
//   button 1 "< OK >" (default) at screen row 8, columns 29..34,
//   button 2 "< Cancel >" at screen row 8, columns 40..49, when there are two buttons.
void OpenForm(int buttons) {
    OpenWindow(1, 5, 11, 10, 60, 0, 7, 0, 7, 15, 0, 0, 0, -1, 1, "");
    AddEditField(1, "", 2, 3, 0, 0, 10, 8);
    AddEditField(2, "", 2, 20, 0, 0, 5, 5);
    AddButton(1, 2, "OK", 4, 19, 0, 0, 1);
    // Without Cancel the focus cycle has three stops instead of four.
    if (buttons == 2)
        AddButton(2, 1, "Cancel", 4, 30, 0, 0, 1);
}

const FormControls OK_AND_CANCEL{2, 2, 2, false};
// With this set Space on OK accepts, while with OK_AND_CANCEL Space on a button does nothing. In a
// field Space types a blank with either.
const FormControls OK_ONLY{2, 1, 0, true};

// One run of the form: the controls, the field that has the focus first, the keys, and the answer
// and texts expected.
struct Case {
    const char* name;
    FormControls controls;
    int firstField;
    std::vector<Key> keys;
    FormAnswer want;
    std::string field1, field2; // the texts typed into each
};

} // namespace

// The focus cycle is fields 1, 2, then OK (and Cancel), round again; "x" shows where it is.
TEST(RunForm, MovesTheFocusRoundOneCycleAndAnswersAsTheFocusStands) {
    // From field 1, four Tabs visit field 2, OK, Cancel and field 1 again, so the x lands in field
    // 1. Shift+Tab goes the other way: Cancel, OK, field 2. With one button, three Tabs are enough
    // to come round. Enter accepts from a field or OK and cancels on Cancel; Escape cancels from
    // anywhere tried here.
    const Case cases[] = {
        {"Enter in a field accepts", OK_AND_CANCEL, 1, {Key::Enter}, FormAnswer::Accept, "", ""},
        {"from the first field given",
         OK_AND_CANCEL,
         2,
         {Char('x'), Key::Enter},
         FormAnswer::Accept,
         "",
         "x"},
        {"Tab to field 2",
         OK_AND_CANCEL,
         1,
         {Key::Tab, Char('x'), Key::Enter},
         FormAnswer::Accept,
         "",
         "x"},
        {"Tab to OK",
         OK_AND_CANCEL,
         1,
         {Key::Tab, Key::Tab, Key::Enter},
         FormAnswer::Accept,
         "",
         ""},
        {"Tab to Cancel",
         OK_AND_CANCEL,
         1,
         {Key::Tab, Key::Tab, Key::Tab, Key::Enter},
         FormAnswer::Cancel,
         "",
         ""},
        {"Tab round to field 1",
         OK_AND_CANCEL,
         1,
         {Key::Tab, Key::Tab, Key::Tab, Key::Tab, Char('x'), Key::Enter},
         FormAnswer::Accept,
         "x",
         ""},
        {"Shift+Tab from field 1 to Cancel",
         OK_AND_CANCEL,
         1,
         {Key::ShiftTab, Key::Enter},
         FormAnswer::Cancel,
         "",
         ""},
        {"Shift+Tab to OK",
         OK_AND_CANCEL,
         1,
         {Key::ShiftTab, Key::ShiftTab, Key::Enter},
         FormAnswer::Accept,
         "",
         ""},
        {"Shift+Tab from OK to field 2",
         OK_AND_CANCEL,
         1,
         {Key::ShiftTab, Key::ShiftTab, Key::ShiftTab, Char('x'), Key::Enter},
         FormAnswer::Accept,
         "",
         "x"},
        {"Escape cancels", OK_AND_CANCEL, 1, {Key::Escape}, FormAnswer::Cancel, "", ""},
        {"a click on OK", OK_AND_CANCEL, 1, {Click(8, 30)}, FormAnswer::Accept, "", ""},
        {"a click on Cancel", OK_AND_CANCEL, 1, {Click(8, 41)}, FormAnswer::Cancel, "", ""},
        {"a click on field 2",
         OK_AND_CANCEL,
         1,
         {Click(6, 31), Char('x'), Key::Enter},
         FormAnswer::Accept,
         "",
         "x"},
        {"space on a button is nothing",
         OK_AND_CANCEL,
         1,
         {Key::Tab, Key::Tab, Key::Space, Key::Tab, Key::Space, Key::Escape},
         FormAnswer::Cancel,
         "",
         ""},
        {"one button: Tab from field 2 to OK",
         OK_ONLY,
         1,
         {Key::Tab, Key::Tab, Key::Tab, Char('x'), Key::Enter},
         FormAnswer::Accept,
         "x",
         ""},
        {"one button: Shift+Tab from field 1 to OK",
         OK_ONLY,
         1,
         {Key::ShiftTab, Key::Space},
         FormAnswer::Accept,
         "",
         ""},
        {"one button: space in a field types",
         OK_ONLY,
         1,
         {Key::Space, Key::Enter},
         FormAnswer::Accept,
         " ",
         ""},
        {"one button: Enter on OK", OK_ONLY, 2, {Key::Tab, Key::Enter}, FormAnswer::Accept, "", ""},
        {"one button: Escape", OK_ONLY, 1, {Key::Tab, Key::Escape}, FormAnswer::Cancel, "", ""},
    };
    for (const Case& c : cases) {
        HeadlessScreen screen(c.keys);
        OpenForm(c.controls.buttons);
        EXPECT_EQ(RunForm(c.controls, c.firstField), c.want) << c.name;
        // The texts are read before CloseWindow, which takes the fields away and would leave both
        // reading as empty.
        EXPECT_EQ(EditFieldText(1), c.field1) << c.name;
        EXPECT_EQ(EditFieldText(2), c.field2) << c.name;
        // Catches an answer given too early. If Space on Cancel cancelled, the answer in that case
        // would still be right, but the Escape after it would be left unread.
        EXPECT_EQ(screen.KeysLeft(), 0) << c.name;
        CloseWindow(1);
    }
}
