/*
 * Puts edit fields and push buttons into the current window and runs them until something happens
 * that the caller must act on. AddEditField and AddButton store controls by number in the window;
 * RunDialog gives one of them the focus, handles editing keys itself, and leaves the first other
 * event in the toolkit state, where DialogEvent reads it. Text and cursor stay in the window
 * between runs, so a caller can call RunDialog again after an event and read EditFieldText when it
 * is done.
 */
#include "ui/screen_model.h"
#include "ui/toolkit.h"

#include <algorithm>

namespace {

constexpr int CONSUMED = -1; // the key was handled inside the dialog

bool Printable(const Key& key) {
    return key.code == KeyCode::Character && key.character >= 32 && key.character <= 126;
}

// One bell for a key the field refuses.
void RefuseKey() {
    if (Backend* backend = State().backend)
        backend->Bell();
}

// Edits the field by one key; CONSUMED, or EVENT_NONE when the key does not edit.
int EditByKey(EditField& f, const Key& key) {
    const int length = static_cast<int>(f.text.size());
    Toolkit& t = State();
    switch (key.code) {
    case KeyCode::Character:
        if (!Printable(key))
            return EVENT_NONE;
        // Overwriting keeps the length, so it works in a full field too; at the end of the text
        // the key goes to the insert branch, which maxLength limits. With maxLength 3 and the text
        // abc, typing x at cursor 1 gives axc, but at cursor 3 it is refused.
        if (t.overwrite && f.cursor < length) {
            f.text[f.cursor++] = static_cast<char32_t>(key.character);
        } else if (length < f.maxLength) {
            f.text.insert(f.text.begin() + f.cursor, static_cast<char32_t>(key.character));
            ++f.cursor;
        } else {
            RefuseKey(); // the field is full
        }
        return CONSUMED;
    case KeyCode::Foreign:
        RefuseKey(); // a character the field cannot hold
        return CONSUMED;
    case KeyCode::Left:
        f.cursor = std::max(0, f.cursor - 1);
        return CONSUMED;
    case KeyCode::Right:
        f.cursor = std::min(length, f.cursor + 1);
        return CONSUMED;
    case KeyCode::Home:
        f.cursor = 0;
        return CONSUMED;
    case KeyCode::End:
        f.cursor = length;
        return CONSUMED;
    case KeyCode::Backspace:
        if (f.cursor > 0)
            f.text.erase(static_cast<std::size_t>(--f.cursor), 1);
        return CONSUMED;
    case KeyCode::Delete:
        if (f.cursor < length)
            f.text.erase(static_cast<std::size_t>(f.cursor), 1);
        return CONSUMED;
    case KeyCode::Insert:
        // The mode belongs to the toolkit, not to the field, so it carries over to other fields.
        t.overwrite = !t.overwrite;
        return CONSUMED;
    default:
        return EVENT_NONE;
    }
}

// The event a key means to the dialog whatever has the focus, or EVENT_NONE.
int EventOfKey(const Key& key) {
    switch (key.code) {
    case KeyCode::Enter:
        return EVENT_ENTER;
    case KeyCode::Tab:
        return EVENT_TAB;
    case KeyCode::ShiftTab:
        return EVENT_SHIFT_TAB;
    case KeyCode::Escape:
        return EVENT_ESCAPE;
    case KeyCode::Up:
        return EVENT_UP;
    case KeyCode::Down:
        return EVENT_DOWN;
    case KeyCode::PageUp:
        return EVENT_PAGE_UP;
    case KeyCode::PageDown:
        return EVENT_PAGE_DOWN;
    case KeyCode::Left:
        return EVENT_LEFT;
    case KeyCode::Right:
        return EVENT_RIGHT;
    case KeyCode::Home:
        return EVENT_HOME;
    case KeyCode::End:
        return EVENT_END;
    case KeyCode::Character:
        return key.character == ' ' ? EVENT_SPACE : EVENT_NONE;
    default:
        return EVENT_NONE;
    }
}

// Sets the event of a click on a control of the window; false when it hit none.
bool ClickEvent(const Window& w, const Key& key, DialogResult& event) {
    // Buttons are tried before fields, so a button wins where the two overlap. The Inside test
    // leaves out any part of a control that lies beyond the interior.
    for (const auto& [number, b] : w.buttons) {
        const int row = w.interior.top + b.row - 1;
        const int left = w.interior.left + b.col - 1;
        const int right = left + static_cast<int>(b.label.size()) + 3;
        if (key.row == row && key.column >= left && key.column <= right &&
            Inside(w.interior, key.row, key.column)) {
            event = DialogResult{EVENT_BUTTON_CLICKED, number, 0};
            return true;
        }
    }
    for (const auto& [number, f] : w.fields) {
        const int row = w.interior.top + f.row - 1;
        const int left = w.interior.left + f.col - 1;
        if (key.row == row && key.column >= left && key.column < left + f.width &&
            Inside(w.interior, key.row, key.column)) {
            event = DialogResult{EVENT_FIELD_CLICKED, 0, number};
            return true;
        }
    }
    return false;
}

} // namespace

void AddEditField(int field, const std::string& text, int row, int col, int fg, int bg, int width,
                  int maxLength) {
    Window& w = CurrentWindow();
    EditField f;
    f.text = Decode(text);
    f.row = row;
    f.col = col;
    // Colours 0 and 0 together stand for the window's own text colours, so that pair cannot be
    // chosen for a field.
    const bool windowColours = fg == 0 && bg == 0;
    f.fg = windowColours ? w.textFg : fg;
    f.bg = windowColours ? w.textBg : bg;
    f.width = std::max(1, width);
    f.maxLength = std::max(0, maxLength);
    f.cursor = static_cast<int>(f.text.size());
    // Adding a number already in use replaces that field, its text and cursor included.
    w.fields[field] = f;
    DrawField(w, w.fields[field]);
}

std::string EditFieldText(int field) {
    const Window& w = CurrentWindow();
    const auto found = w.fields.find(field);
    return found == w.fields.end() ? std::string() : Encode(found->second.text);
}

void AddButton(int button, int state, const std::string& label, int row, int col, int unused1,
               int unused2, int unused3) {
    static_cast<void>(unused1);
    static_cast<void>(unused2);
    static_cast<void>(unused3);
    Window& w = CurrentWindow();
    w.buttons[button] = PushButton{state, Decode(label), row, col};
    DrawButton(w, w.buttons[button], false);
}

void RunDialog(int button, int field) {
    Toolkit& t = State();
    Window& w = CurrentWindow();
    // A nonzero button number rules out the field, even when no such button exists; then nothing
    // has the focus.
    const bool onButton = button != 0 && w.buttons.contains(button);
    EditField* focus = nullptr;
    if (button == 0 && w.fields.contains(field))
        focus = &w.fields[field];
    for (auto& [number, f] : w.fields) {
        // The cursor jumps to the end only when the focus arrives. A field that still has it from
        // the last run keeps its cursor, so a return for an Up or Down event does not move it.
        if (&f == focus && !f.focused)
            f.cursor = static_cast<int>(f.text.size()); // the field gets the focus
        f.focused = &f == focus;
    }
    for (const auto& [number, b] : w.buttons)
        DrawButton(w, b, onButton && number == button);
    t.screen.cursorVisible = false;
    for (;;) {
        if (focus != nullptr)
            DrawField(w, *focus);
        const Key key = NextKey();
        if (key.code == KeyCode::Click || key.code == KeyCode::DoubleClick) {
            if (ClickEvent(w, key, t.event))
                return;
            continue;
        }
        // The focused field sees the key first, so Left, Right, Home, End and space edit it and
        // become events only when no field has the focus. Enter, Tab, Up, Down and Escape pass
        // through to EventOfKey.
        if (focus != nullptr && EditByKey(*focus, key) == CONSUMED)
            continue;
        const int kind = EventOfKey(key);
        if (kind == EVENT_NONE || (kind == EVENT_SPACE && !onButton))
            continue; // a key that means nothing here
        t.event = DialogResult{kind, 0, 0};
        return;
    }
}

int DialogEvent(int which) {
    const DialogResult& e = State().event;
    switch (which) {
    case 0:
        return e.kind;
    case 1:
        return e.button;
    case 2:
        return e.field;
    default:
        return 0;
    }
}
