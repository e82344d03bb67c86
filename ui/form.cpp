#include "ui/form.h"

#include "ui/toolkit.h"

namespace {

// Where the focus stands: on push button `button` when it is not 0, else on edit field `field`.
struct Focus {
    int button = 0;
    int field = 1;
};

// The place of a focus in the cycle: fields 1..n at 0..n-1, then the buttons.
int CyclePosition(const FormControls& controls, const Focus& focus) {
    return focus.button == 0 ? focus.field - 1 : controls.fields + focus.button - 1;
}

Focus FocusAt(const FormControls& controls, int position) {
    const int size = controls.fields + controls.buttons;
    const int p = ((position % size) + size) % size;
    if (p < controls.fields)
        return {0, p + 1};
    return {p - controls.fields + 1, 0};
}

// The answer a press of `button` gives, when it gives one.
bool Pressed(const FormControls& controls, int button, FormAnswer& answer) {
    if (button == FORM_ACCEPT_BUTTON) {
        answer = FormAnswer::Accept;
        return true;
    }
    if (controls.cancelButton != 0 && button == controls.cancelButton) {
        answer = FormAnswer::Cancel;
        return true;
    }
    return false;
}

} // namespace

FormAnswer RunForm(const FormControls& controls, int firstField) {
    Focus focus{0, firstField};
    FormAnswer answer = FormAnswer::Accept;
    for (;;) {
        RunDialog(focus.button, focus.field);
        switch (DialogEvent(0)) {
        case EVENT_BUTTON_CLICKED:
            if (Pressed(controls, DialogEvent(1), answer))
                return answer;
            break;
        case EVENT_FIELD_CLICKED:
            focus = {0, DialogEvent(2)};
            break;
        case EVENT_ENTER:
            if (focus.button != 0 && focus.button == controls.cancelButton)
                return FormAnswer::Cancel;
            return FormAnswer::Accept;
        case EVENT_SPACE:
            if (controls.spacePressesButton && Pressed(controls, focus.button, answer))
                return answer;
            break;
        case EVENT_TAB:
            focus = FocusAt(controls, CyclePosition(controls, focus) + 1);
            break;
        case EVENT_SHIFT_TAB:
            focus = FocusAt(controls, CyclePosition(controls, focus) - 1);
            break;
        case EVENT_ESCAPE:
            return FormAnswer::Cancel;
        default:
            break;
        }
    }
}
