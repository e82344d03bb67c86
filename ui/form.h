#pragma once

// The dialog loop shared by the program's forms (the observation form, the save form and the
// FileSpec dialog): RunDialog over the current window's controls, the focus moved round one
// cycle, until the user accepts or asks to cancel.

// The controls a form's focus moves over: edit fields 1 to `fields`, then push buttons 1 to
// `buttons`; Tab goes forward round that cycle and Shift+Tab back. Button 1 accepts.
struct FormControls {
    int fields = 1;
    int buttons = 1;
    int cancelButton = 0;            // the button that asks to cancel; 0 when there is none
    bool spacePressesButton = false; // space with the focus on a button presses it
};

inline constexpr int FORM_ACCEPT_BUTTON = 1;

enum class FormAnswer { Accept, Cancel };

// Runs the current window's form, the focus first on edit field `firstField`, until the user
// accepts (a click on button 1, Enter anywhere but on the cancel button, space on button 1 when
// space presses buttons) or asks to cancel (a click on the cancel button, Enter or space on it,
// Escape). A click on an edit field moves the focus there; other events change nothing.
[[nodiscard]] FormAnswer RunForm(const FormControls& controls, int firstField);
