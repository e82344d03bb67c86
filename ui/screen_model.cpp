/*
 * Keeps the screen as a grid of character cells and draws windows, buttons and edit fields into
 * it. State holds the one shared toolkit: the cells, the open windows from oldest to newest, the
 * desktop and the backend. Drawing goes to the cells, and NextKey presents them to the backend
 * before it waits for input. PushWindow saves the cells a window covers and RemoveWindow puts them
 * back, even when later windows lie on top. Rows and columns count from 1, and CellAt turns them
 * into indices from 0.
 */
#include "ui/screen_model.h"

#include <algorithm>
#include <cwchar>

namespace {

// DrawFrame relies on this order: the corners top left, top right, bottom left and bottom right,
// then the horizontal and the vertical line.
constexpr char32_t SINGLE_FRAME[] = {U'┌', U'┐', U'└', U'┘', U'─', U'│'};
constexpr char32_t DOUBLE_FRAME[] = {U'╔', U'╗', U'╚', U'╝', U'═', U'║'};

// Takes Area's default bounds, which must match the cell grid, because CellAt indexes the grid for
// whatever lies inside them.
const Area WHOLE_SCREEN{};

// An area wholly off the screen comes back with its bottom above its top or its right before its
// left, so loops over it do nothing.
Area Clipped(const Area& area) {
    return {std::max(area.top, 1), std::max(area.left, 1), std::min(area.bottom, SCREEN_ROWS),
            std::min(area.right, SCREEN_COLUMNS)};
}

// The code point starting at text[i], advancing i; '?' for a malformed sequence.
char32_t NextCodePoint(const std::string& text, std::size_t& i) {
    // The caller must ensure i is below the size. This byte is consumed whatever follows, so a
    // loop such as Decode's moves on even through malformed text.
    const auto lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80)
        return lead;
    int more = 0;
    char32_t value = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        value = lead & 0x07;
    } else {
        return U'?';
    }
    // Each continuation byte adds six bits. For E2 94 80 the value goes from 2 to 0x94 to 0x2500,
    // which is '─'.
    for (int k = 0; k < more; ++k) {
        // The byte that breaks the sequence is not consumed, so it starts the next code point: C3
        // 41 gives '?' and then 'A'.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            return U'?';
        value = (value << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    return value;
}

void DrawFrame(const Window& w, const std::u32string& title) {
    if (w.frame != 1 && w.frame != 2)
        return;
    const char32_t* f = w.frame == 1 ? SINGLE_FRAME : DOUBLE_FRAME;
    const int top = w.interior.top - 1;
    const int bottom = w.interior.bottom + 1;
    const int left = w.interior.left - 1;
    const int right = w.interior.right + 1;
    for (int c = left + 1; c < right; ++c) {
        // The frame lies one cell outside the interior and may fall off the screen; PutCell drops
        // those cells.
        PutCell(top, c, f[4], w.fg, w.bg, WHOLE_SCREEN);
        PutCell(bottom, c, f[4], w.fg, w.bg, WHOLE_SCREEN);
    }
    for (int r = top + 1; r < bottom; ++r) {
        PutCell(r, left, f[5], w.fg, w.bg, WHOLE_SCREEN);
        PutCell(r, right, f[5], w.fg, w.bg, WHOLE_SCREEN);
    }
    PutCell(top, left, f[0], w.fg, w.bg, WHOLE_SCREEN);
    PutCell(top, right, f[1], w.fg, w.bg, WHOLE_SCREEN);
    PutCell(bottom, left, f[2], w.fg, w.bg, WHOLE_SCREEN);
    PutCell(bottom, right, f[3], w.fg, w.bg, WHOLE_SCREEN);
    if (title.empty())
        return;
    // At most 15 characters and two spaces are shown, centred on the top line. With left 1, right
    // 22 and the title "Menu", six cells start at 1 + (22 - 6) / 2 = 9.
    const std::u32string shown = Enclosed(U" ", title.substr(0, 15), U" ");
    const int width = right - left + 1;
    const int start = left + std::max(0, (width - static_cast<int>(shown.size())) / 2);
    // The clip leaves out both corners, so a title too long for a narrow window cannot overwrite
    // them.
    PutText(top, start, shown, w.fg, w.bg, Area{top, left + 1, top, right - 1});
}

} // namespace

// The toolkit is created by the first call and lives until the program ends; all callers share it.
Toolkit& State() {
    static Toolkit toolkit;
    return toolkit;
}

// The answer changes with each push or removal, so ask again after either. With no window open it
// is the desktop.
Window& CurrentWindow() {
    Toolkit& t = State();
    return t.windows.empty() ? t.desktop : t.windows.back();
}

bool Inside(const Area& area, int row, int column) {
    return row >= area.top && row <= area.bottom && column >= area.left && column <= area.right;
}

// The pointer leads into the shared screen, so writing through it changes the picture. Off the
// screen it is null.
Cell* CellAt(int row, int column) {
    if (!Inside(WHOLE_SCREEN, row, column))
        return nullptr;
    return &State().screen.cells[row - 1][column - 1];
}

void PutCell(int row, int column, char32_t character, int fg, int bg, const Area& clip) {
    if (!Inside(clip, row, column))
        return;
    // The clip may reach beyond the screen, hence the second test. A foreground of 16 or more
    // means blinking: 30 is stored as colour 14 with blink. The background wraps at 8.
    if (Cell* cell = CellAt(row, column))
        *cell = Cell{character, fg % 16, bg % 8, fg >= 16};
}

// The result is the column after the last character, counting those that were clipped away.
int PutText(int row, int column, const std::u32string& text, int fg, int bg, const Area& clip) {
    for (const char32_t c : text)
        PutCell(row, column++, c, fg, bg, clip);
    return column;
}

std::u32string Decode(const std::string& text) {
    std::u32string result;
    for (std::size_t i = 0; i < text.size();)
        result.push_back(NextCodePoint(text, i));
    return result;
}

// The reverse of Decode for well-formed text: 0x2500 takes the three-byte branch and gives E2 94
// 80.
std::string Encode(const std::u32string& text) {
    std::string result;
    for (const char32_t c : text) {
        if (c < 0x80) {
            result.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            result.push_back(static_cast<char>(0xC0 | (c >> 6)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            result.push_back(static_cast<char>(0xE0 | (c >> 12)));
            result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            result.push_back(static_cast<char>(0xF0 | (c >> 18)));
            result.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            result.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return result;
}

// Guarantees that the length of the result is its width on the screen, which callers use for
// layout. Control characters and those that are not one column wide, such as combining marks,
// become '?'. The answer of wcwidth depends on the current locale.
std::u32string OneCellEach(const std::string& text) {
    std::u32string cells = Decode(text);
    for (char32_t& c : cells) {
        const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
        if (control || (c >= 0x80 && wcwidth(static_cast<wchar_t>(c)) != 1))
            c = U'?';
    }
    return cells;
}

// Built by appending: operator+ on a literal trips a false -Wrestrict of GCC 12 at -O3.
std::u32string Enclosed(std::u32string_view before, std::u32string_view text,
                        std::u32string_view after) {
    std::u32string result;
    result.reserve(before.size() + text.size() + after.size());
    result.append(before).append(text).append(after);
    return result;
}

// The outer area and the saved cells are left for PushWindow to fill in.
Window BoxWindow(int number, const Area& interior) {
    Window w;
    w.number = number;
    w.interior = interior;
    w.frame = 1;
    return w;
}

void PushWindow(const Window& window, const std::u32string& title) {
    Toolkit& t = State();
    Window w = window;
    const int edge = (w.frame == 1 || w.frame == 2) ? 1 : 0;
    w.outer = Clipped(Area{w.interior.top - edge, w.interior.left - edge, w.interior.bottom + edge,
                           w.interior.right + edge});
    // The cells must be saved before anything is painted, row by row over the outer area, because
    // RemoveWindow computes its indices from that layout. As the outer area is clipped to the
    // screen, CellAt is not null here.
    w.saved.clear();
    for (int r = w.outer.top; r <= w.outer.bottom; ++r)
        for (int c = w.outer.left; c <= w.outer.right; ++c)
            w.saved.push_back(*CellAt(r, c));
    for (int r = w.interior.top; r <= w.interior.bottom; ++r)
        for (int c = w.interior.left; c <= w.interior.right; ++c)
            PutCell(r, c, U' ', w.textFg, w.textBg, WHOLE_SCREEN);
    DrawFrame(w, title);
    t.windows.push_back(std::move(w));
}

void RemoveWindow(int number) {
    Toolkit& t = State();
    // If several windows share the number, the oldest goes. An unknown number changes nothing, not
    // even the cursor.
    std::size_t index = 0;
    while (index < t.windows.size() && t.windows[index].number != number)
        ++index;
    if (index == t.windows.size())
        return;
    const Window& gone = t.windows[index];
    const int width = gone.outer.right - gone.outer.left + 1;
    // Each cell under the window goes back to where it would be had the window never been
    // open: into the saved cells of the first later window covering it, else onto the screen.
    for (int r = gone.outer.top; r <= gone.outer.bottom; ++r) {
        for (int c = gone.outer.left; c <= gone.outer.right; ++c) {
            // Saved cells are found by their offset in the outer area: with top 3, left 10 and
            // width 10, the cell at row 4, column 12 has index 1 * 10 + 2 = 12.
            const Cell under = gone.saved[(r - gone.outer.top) * width + (c - gone.outer.left)];
            bool covered = false;
            for (std::size_t above = index + 1; above < t.windows.size() && !covered; ++above) {
                Window& w = t.windows[above];
                if (!Inside(w.outer, r, c))
                    continue;
                const int wWidth = w.outer.right - w.outer.left + 1;
                // That window saved the picture of the one now leaving, and would bring it back
                // when closed. Windows above it saved its own picture here, so they need no
                // change.
                w.saved[(r - w.outer.top) * wWidth + (c - w.outer.left)] = under;
                covered = true;
            }
            if (!covered)
                *CellAt(r, c) = under;
        }
    }
    t.windows.erase(t.windows.begin() + static_cast<std::ptrdiff_t>(index));
    t.screen.cursorVisible = false;
}

// The button's row and column count from 1 inside the interior. Focus swaps the colours, with the
// text colour as background, and takes precedence over state 2, which changes only the foreground.
void DrawButton(const Window& window, const PushButton& button, bool focused) {
    int fg = window.textFg;
    int bg = window.textBg;
    if (focused) {
        fg = window.highlight;
        bg = window.textFg;
    } else if (button.state == 2) {
        fg = window.highlight;
    }
    PutText(window.interior.top + button.row - 1, window.interior.left + button.col - 1,
            Enclosed(U"< ", button.label, U" >"), fg, bg, window.interior);
}

// Also corrects the field itself: the cursor is forced into 0..length and the scroll position is
// stored for the next drawing.
void DrawField(const Window& window, EditField& field) {
    const int length = static_cast<int>(field.text.size());
    field.cursor = std::clamp(field.cursor, 0, length);
    // A field without the focus shows its start; with it, it scrolls so that the edit
    // position, which may stand after the last character, is shown.
    if (field.cursor < field.scroll)
        field.scroll = field.cursor;
    // With 12 characters, width 10 and the cursor at 12, scroll becomes 3: nine characters show,
    // and the last cell is blank for the cursor.
    if (field.cursor > field.scroll + field.width - 1)
        field.scroll = field.cursor - field.width + 1;
    if (!field.focused)
        field.scroll = 0;
    field.scroll = std::clamp(field.scroll, 0, std::max(0, length));
    const int row = window.interior.top + field.row - 1;
    const int left = window.interior.left + field.col - 1;
    for (int k = 0; k < field.width; ++k) {
        const int i = field.scroll + k;
        PutCell(row, left + k, i < length ? field.text[i] : U' ', field.fg, field.bg,
                window.interior);
    }
    // Fields without the focus leave the screen's cursor alone, so they can be drawn in any order
    // around the focused one.
    if (field.focused) {
        ScreenCells& s = State().screen;
        s.cursorRow = row;
        s.cursorColumn = left + field.cursor - field.scroll;
        s.cursorVisible = Inside(window.interior, s.cursorRow, s.cursorColumn);
    }
}

Key NextKey() {
    Toolkit& t = State();
    // Without a backend no key could ever come, so this throws instead of waiting.
    if (t.backend == nullptr)
        throw ScriptRunDry{};
    t.backend->Present(t.screen);
    return t.backend->WaitForKey();
}

// Create the guard before pushing its window and moving the cursor, since it remembers the cursor
// as it stands now.
BoxGuard::BoxGuard(int number)
    : number_(number), cursorRow_(State().screen.cursorRow),
      cursorColumn_(State().screen.cursorColumn), cursorVisible_(State().screen.cursorVisible) {}

BoxGuard::~BoxGuard() {
    // Runs on every way out, including an exception thrown from NextKey. The window goes first
    // because RemoveWindow hides the cursor, which would undo the restored visibility.
    RemoveWindow(number_);
    ScreenCells& s = State().screen;
    s.cursorRow = cursorRow_;
    s.cursorColumn = cursorColumn_;
    s.cursorVisible = cursorVisible_;
}
