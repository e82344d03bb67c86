#pragma once

// The toolkit's inner state, shared by its own files only: the cells, the window stack with the
// cells saved under each window, the controls of each window, the console's colours and
// position, and the backend. Dialog code includes ui/toolkit.h, never this.

#include "ui/backend.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

// A rectangle of screen cells, rows top..bottom and columns left..right, from 1.
struct Area {
    int top = 1;
    int left = 1;
    int bottom = SCREEN_ROWS;
    int right = SCREEN_COLUMNS;
};

struct EditField {
    std::u32string text;
    int row = 1; // interior row
    int col = 1; // interior column
    int fg = 0;  // colours of the text
    int bg = 7;
    int width = 1;     // columns shown
    int maxLength = 1; // characters that typing may reach
    int cursor = 0;    // edit position, 0 .. text length
    int scroll = 0;    // first character shown
    bool focused = false;
};

struct PushButton {
    int state = 1; // 1 normal, 2 default
    std::u32string label;
    int row = 1; // interior row
    int col = 1; // interior column of "<"
};

struct Window {
    int number = 0; // 1..10 for the program's windows; the toolkit's own boxes have theirs
    Area interior;
    Area outer;     // interior plus the frame, clipped to the screen
    int textFg = 0; // colours of the interior and its texts
    int textBg = 7;
    int fg = 0; // colours of the frame
    int bg = 7;
    int highlight = 15;
    int frame = 0;    // 0 none, 1 single, 2 double
    int printRow = 1; // print position, interior row and column
    int printCol = 1;
    std::vector<Cell> saved; // the cells under `outer`, row by row
    std::map<int, EditField> fields;
    std::map<int, PushButton> buttons;
};

struct DialogResult {
    int kind = EVENT_NONE;
    int button = 0;
    int field = 0;
};

struct Toolkit {
    ScreenCells screen;
    std::vector<Window> windows; // the stack, the current window last
    Window desktop;              // stands in for a window when none is open
    Backend* backend = nullptr;
    int consoleFg = 7;
    int consoleBg = 0;
    bool consoleBlink = false;
    int consoleRow = 1;
    int consoleCol = 1;
    bool overwrite = false; // Insert toggles typing between inserting and overwriting
    DialogResult event;
};

// Window numbers of the toolkit's own boxes, apart from the program's 1..10.
inline constexpr int ALERT_WINDOW = 11;
inline constexpr int LIST_WINDOW = 12;

// The one toolkit state of the process.
[[nodiscard]] Toolkit& State();

// The current window: the last opened, or the desktop when none is open.
[[nodiscard]] Window& CurrentWindow();

// Cell at screen row and column, or nullptr outside the screen.
[[nodiscard]] Cell* CellAt(int row, int column);

// Writes one character in the colours at a screen position inside `clip`; fg 16+ blinks.
void PutCell(int row, int column, char32_t character, int fg, int bg, const Area& clip);

// Writes `text` from a screen position, clipped to `clip`; returns the column after it.
int PutText(int row, int column, const std::u32string& text, int fg, int bg, const Area& clip);

// The code points of UTF-8 `text` (a malformed byte becomes '?'), and back.
[[nodiscard]] std::u32string Decode(const std::string& text);
[[nodiscard]] std::string Encode(const std::u32string& text);

// The code points of UTF-8 `text` with every one that does not take exactly one cell of the
// terminal (control characters, malformed bytes, double-width and combining characters, by the
// locale's character widths) as '?': one cell each, for names that come from outside.
[[nodiscard]] std::u32string OneCellEach(const std::string& text);

// `before`, `text` and `after` in one string.
[[nodiscard]] std::u32string Enclosed(std::u32string_view before, std::u32string_view text,
                                      std::u32string_view after);

// A toolkit box numbered `number` (ALERT_WINDOW, LIST_WINDOW) with the given interior, in the
// window colours, single frame.
[[nodiscard]] Window BoxWindow(int number, const Area& interior);

// Pushes a window with its cells saved, frame and blank interior drawn; it becomes current.
void PushWindow(const Window& window, const std::u32string& title);

// Removes the window numbered `number` from the stack and gives back the cells under it, also
// when windows opened later overlap it. Does nothing when there is no such window.
void RemoveWindow(int number);

// Draws a control of the window: a focused button reversed in the highlight colour, a default
// button in the highlight colour; a field with the focus puts the terminal cursor at its edit
// position.
void DrawButton(const Window& window, const PushButton& button, bool focused);
void DrawField(const Window& window, EditField& field);

// Presents the cells to the backend and waits for its next key. Without a backend there is no
// input: throws ScriptRunDry.
[[nodiscard]] Key NextKey();

// Whether a screen position falls in the area.
[[nodiscard]] bool Inside(const Area& area, int row, int column);

// Closes a toolkit box on every way out of its dialog, and puts the terminal cursor back.
class BoxGuard {
  public:
    explicit BoxGuard(int number);
    ~BoxGuard();
    BoxGuard(const BoxGuard&) = delete;
    BoxGuard& operator=(const BoxGuard&) = delete;

  private:
    int number_;
    int cursorRow_;
    int cursorColumn_;
    bool cursorVisible_;
};
