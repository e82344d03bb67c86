/*
 * Turns window and console calls into changes of the one toolkit state that State() returns.
 * Printing and drawing in a window start from interior positions of the current window, turn them
 * into screen positions and leave the clipping to PutCell and PutText. Console calls keep their
 * own position and colours and pay no heed to the window stack. Drawing only changes cells in
 * memory; UpdateScreen and SoundBell pass them to the backend. UseBackend must come before any of
 * this, as it resets the whole state.
 */
#include "ui/toolkit.h"

#include "ui/backend.h"
#include "ui/screen_model.h"

#include <algorithm>

namespace {

const Area WHOLE_SCREEN{};
// One cell stays free on every side for the frame, which can thus reach rows 2..25 and columns
// 1..80 but not row 1.
const Area WINDOW_LIMITS{3, 2, 24, 79}; // where the program's window interiors may lie

// Writes `text` from the print position, wrapping at the interior's right edge.
void PrintWrapping(Window& w, const std::u32string& text) {
    const int width = w.interior.right - w.interior.left + 1;
    for (const char32_t c : text) {
        // The wrap waits for the next character, so text that exactly fills a row leaves printCol
        // at width + 1 and starts no new row. Rows below the interior are clipped by PutCell while
        // printRow still counts on.
        if (w.printCol > width) {
            w.printCol = 1;
            ++w.printRow;
        }
        PutCell(w.interior.top + w.printRow - 1, w.interior.left + w.printCol - 1, c, w.textFg,
                w.textBg, w.interior);
        ++w.printCol;
    }
}

void PrintCentred(Window& w, const std::u32string& text) {
    const int width = w.interior.right - w.interior.left + 1;
    const int length = static_cast<int>(text.size());
    // With width 20 and length 5 the text starts at column 8, the odd blank going to the right.
    // Text as wide as the interior or wider starts at column 1 and loses its tail to the clip.
    const int col = length >= width ? 1 : (width - length) / 2 + 1;
    const int end = PutText(w.interior.top + w.printRow - 1, w.interior.left + col - 1, text,
                            w.textFg, w.textBg, w.interior);
    w.printCol = end - w.interior.left + 1;
}

} // namespace

void InitMenus() {}

void InitWindowing() {}

void ShowMouse() {
    if (Backend* b = State().backend)
        b->SetMouse(true);
}

void HideMouse() {
    if (Backend* b = State().backend)
        b->SetMouse(false);
}

void OpenWindow(int window, int top, int left, int bottom, int right, int textFg, int textBg,
                int fg, int bg, int highlight, int movable, int closable, int resizable, int modal,
                int frame, const std::string& title) {
    // Moving, closing and resizing by the user are not offered; every window is modal.
    static_cast<void>(movable);
    static_cast<void>(closable);
    static_cast<void>(resizable);
    static_cast<void>(modal);
    if (window < 1 || window > 10)
        return;
    // Once top <= bottom and left <= right hold, two opposite corners inside the limits prove the
    // whole interior inside.
    const bool fits = top <= bottom && left <= right && Inside(WINDOW_LIMITS, top, left) &&
                      Inside(WINDOW_LIMITS, bottom, right);
    if (!fits)
        return;
    // Comes after the checks, so a rejected call leaves an open window of this number alone, and
    // before PushWindow, so the cells saved there don't include the old window.
    RemoveWindow(window);
    Window w;
    w.number = window;
    w.interior = Area{top, left, bottom, right};
    w.textFg = textFg;
    w.textBg = textBg;
    w.fg = fg;
    w.bg = bg;
    w.highlight = highlight;
    w.frame = frame;
    PushWindow(w, Decode(title));
}

void CloseWindow(int window) {
    // The range keeps the toolkit's own boxes, 11 and 12, out of the program's reach.
    if (window >= 1 && window <= 10)
        RemoveWindow(window);
}

void PlaceCursor(int row, int col) {
    Window& w = CurrentWindow();
    w.printRow = row;
    w.printCol = col;
}

void PrintInWindow(int mode, const std::string& text) {
    Window& w = CurrentWindow();
    if (mode == 4)
        PrintCentred(w, Decode(text));
    else
        PrintWrapping(w, Decode(text));
}

void DrawRule(int row) {
    const Window& w = CurrentWindow();
    const int screenRow = w.interior.top + row - 1;
    if (screenRow < w.interior.top || screenRow > w.interior.bottom)
        return;
    // A single line, joining a double frame with ╟ ╢ and a single frame with ├ ┤.
    for (int c = w.interior.left; c <= w.interior.right; ++c)
        PutCell(screenRow, c, U'─', w.fg, w.bg, w.interior);
    if (w.frame == 1 || w.frame == 2) {
        // The joints replace frame cells, which lie just outside the interior, so clipping to the
        // interior would drop them.
        PutCell(screenRow, w.interior.left - 1, w.frame == 2 ? U'╟' : U'├', w.fg, w.bg,
                WHOLE_SCREEN);
        PutCell(screenRow, w.interior.right + 1, w.frame == 2 ? U'╢' : U'┤', w.fg, w.bg,
                WHOLE_SCREEN);
    }
}

void DrawBox(int top, int left, int bottom, int right) {
    const Window& w = CurrentWindow();
    if (top > bottom || left > right)
        return;
    // Interior position 1 is the interior's first cell, hence the - 1: top 2 in a window starting
    // at screen row 5 gives row 6.
    const int t = w.interior.top + top - 1;
    const int b = w.interior.top + bottom - 1;
    const int l = w.interior.left + left - 1;
    const int r = w.interior.left + right - 1;
    for (int c = l + 1; c < r; ++c) {
        PutCell(t, c, U'─', w.textFg, w.textBg, w.interior);
        PutCell(b, c, U'─', w.textFg, w.textBg, w.interior);
    }
    for (int row = t + 1; row < b; ++row) {
        PutCell(row, l, U'│', w.textFg, w.textBg, w.interior);
        PutCell(row, r, U'│', w.textFg, w.textBg, w.interior);
    }
    PutCell(t, l, U'┌', w.textFg, w.textBg, w.interior);
    PutCell(t, r, U'┐', w.textFg, w.textBg, w.interior);
    PutCell(b, l, U'└', w.textFg, w.textBg, w.interior);
    PutCell(b, r, U'┘', w.textFg, w.textBg, w.interior);
}

void SetColours(int fg, int bg, int border) {
    static_cast<void>(border); // the screen has no border area
    Toolkit& t = State();
    t.consoleFg = fg;
    t.consoleBg = bg;
}

void SetForeground(int fg) {
    State().consoleFg = fg;
}

void ClearScreen() {
    Toolkit& t = State();
    // Splits the colour as cells hold it: foreground 31 becomes 15 with blink set. Open windows
    // stay on the stack, though their cells are blanked.
    for (auto& row : t.screen.cells)
        for (Cell& cell : row)
            cell = Cell{U' ', t.consoleFg % 16, t.consoleBg % 8, t.consoleFg >= 16};
    t.consoleRow = 1;
    t.consoleCol = 1;
}

void LocateCursor(int row, int col) {
    Toolkit& t = State();
    t.consoleRow = std::clamp(row, 1, SCREEN_ROWS);
    t.consoleCol = std::clamp(col, 1, SCREEN_COLUMNS);
}

void PrintText(const std::string& text) {
    Toolkit& t = State();
    // Like a console, the text runs on into the next row; it stops at the screen's end.
    for (const char32_t c : Decode(text)) {
        // The column may rest at 81 after a full row; the next character then moves to the row
        // below.
        if (t.consoleCol > SCREEN_COLUMNS) {
            t.consoleCol = 1;
            ++t.consoleRow;
        }
        PutCell(t.consoleRow, t.consoleCol, c, t.consoleFg, t.consoleBg, WHOLE_SCREEN);
        ++t.consoleCol;
    }
}

void SoundBell() {
    Toolkit& t = State();
    if (t.backend == nullptr)
        return;
    t.backend->Bell();
    t.backend->Present(t.screen);
}

void UpdateScreen() {
    Toolkit& t = State();
    if (t.backend != nullptr)
        t.backend->Present(t.screen);
}

void UseBackend(Backend* backend) {
    Toolkit& t = State();
    // The reset must precede storing the pointer, or it would wipe it. Open windows, console
    // settings and the last event are dropped; the former backend is not deleted, so its owner
    // remains responsible for it.
    t = Toolkit{};
    t.backend = backend;
}

Backend* CurrentBackend() {
    return State().backend;
}

const ScreenCells& CurrentScreen() {
    // Refers to the live cells, so later drawing shows through it; copy it to keep a snapshot.
    return State().screen;
}
