#pragma once

// What a backend presents and delivers: the toolkit's cells out, keys and clicks in.
// The ncurses backend serves the program, the headless backend the tests.

#include "ui/toolkit.h"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

// One character cell of the screen.
struct Cell {
    char32_t character = U' '; // Unicode code point; frames use the box-drawing characters
    int fg = 7;                // 0..15
    int bg = 0;                // 0..7
    bool blink = false;
};

// The whole 80x25 screen, row by row from the top left.
struct ScreenCells {
    std::array<std::array<Cell, SCREEN_COLUMNS>, SCREEN_ROWS> cells{};
    int cursorRow = 1;    // where the terminal cursor stands, screen row
    int cursorColumn = 1; // and column
    bool cursorVisible = false;
};

enum class KeyCode {
    Character, // a printable character in `character`
    Enter,
    Tab,
    ShiftTab,
    Escape,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    Backspace,
    Click,       // left button at screen `row`, `column`
    DoubleClick, // double left click at screen `row`, `column`
    WheelUp,     // the mouse wheel turned away from the user, at screen `row`, `column`
    WheelDown,   // and towards the user
    Foreign,     // a typed character outside printable ASCII, which no field takes
    Other,       // any key that means nothing to the toolkit
};

// One key or click from the user.
struct Key {
    KeyCode code = KeyCode::Other;
    char character = 0; // for KeyCode::Character; space is ' '
    int row = 0;        // for clicks: screen row
    int column = 0;     // and column

    static const Key Enter, Tab, ShiftTab, Escape, Space, Up, Down, Left, Right, Home, End, PageUp,
        PageDown, Insert, Delete, Backspace, Foreign, Other;
};

inline const Key Key::Enter{KeyCode::Enter};
inline const Key Key::Tab{KeyCode::Tab};
inline const Key Key::ShiftTab{KeyCode::ShiftTab};
inline const Key Key::Escape{KeyCode::Escape};
inline const Key Key::Space{KeyCode::Character, ' '};
inline const Key Key::Up{KeyCode::Up};
inline const Key Key::Down{KeyCode::Down};
inline const Key Key::Left{KeyCode::Left};
inline const Key Key::Right{KeyCode::Right};
inline const Key Key::Home{KeyCode::Home};
inline const Key Key::End{KeyCode::End};
inline const Key Key::PageUp{KeyCode::PageUp};
inline const Key Key::PageDown{KeyCode::PageDown};
inline const Key Key::Insert{KeyCode::Insert};
inline const Key Key::Delete{KeyCode::Delete};
inline const Key Key::Backspace{KeyCode::Backspace};
inline const Key Key::Foreign{KeyCode::Foreign};
inline const Key Key::Other{KeyCode::Other};

// The typed character c.
[[nodiscard]] Key Char(char c);
// A left click, or a double click, at screen row and column.
[[nodiscard]] Key Click(int row, int column);
[[nodiscard]] Key DoubleClick(int row, int column);
// The mouse wheel turned up or down, one step, with the pointer at screen row and column.
[[nodiscard]] Key Wheel(bool up, int row, int column);
// The keys that type `text`, one character each.
[[nodiscard]] std::vector<Key> Type(const std::string& text);
// The keys of several steps, one after another.
[[nodiscard]] std::vector<Key> Keys(std::initializer_list<std::vector<Key>> steps);
// Appends `more` to `keys`.
void Append(std::vector<Key>& keys, const std::vector<Key>& more);

// Thrown when input is wanted and none can come: no backend is set, or the headless backend's
// script has run dry.
struct ScriptRunDry {
    int waits = 0; // how many keys had been delivered
};

class Backend {
  public:
    virtual ~Backend() = default;
    // Shows the cells; called before every wait for input and after a bell.
    virtual void Present(const ScreenCells& screen) = 0;
    // The next key or click; blocks until there is one.
    virtual Key WaitForKey() = 0;
    virtual void Bell() = 0;
    // Mouse reports on or off.
    virtual void SetMouse(bool on) = 0;
};

// The backend the toolkit presents to from now on, and which it reads keys from; the toolkit's
// windows, controls and cells are reset to a blank screen.
void UseBackend(Backend* backend);

// The toolkit's current cells.
[[nodiscard]] const ScreenCells& CurrentScreen();

// The backend set by UseBackend, or nullptr.
[[nodiscard]] Backend* CurrentBackend();

// For tests: "" when the toolkit's window stack and saved cells are consistent (numbers unique,
// every window inside the screen with exactly the cells of its area saved, controls inside
// their window, and closing every window leaving no frame or control drawn), else what is wrong.
[[nodiscard]] std::string ToolkitInconsistency();
