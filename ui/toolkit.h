#pragma once

// The window toolkit the dialogs run on: an 80x25 screen of cells with numbered overlapping
// windows, alert boxes, push buttons, edit fields and a list box. Rows and columns count from 1.
// Positions are relative to the interior of the current (last opened) window, except those of
// OpenWindow, ShowAlert and the console operations, which are screen positions.
// Flags are 0 (no) or -1 (yes). Colours: 0-7 the eight basic colours, 15 bright white,
// colour + 16 blinks.

#include <string>
#include <vector>

inline constexpr int SCREEN_ROWS = 25;
inline constexpr int SCREEN_COLUMNS = 80;

// Kinds of event that end RunDialog, as DialogEvent(0) reports them.
inline constexpr int EVENT_NONE = 0;
inline constexpr int EVENT_BUTTON_CLICKED = 1;
inline constexpr int EVENT_FIELD_CLICKED = 2;
inline constexpr int EVENT_ENTER = 6;
inline constexpr int EVENT_TAB = 7;
inline constexpr int EVENT_SHIFT_TAB = 8;
inline constexpr int EVENT_ESCAPE = 9;
inline constexpr int EVENT_UP = 10;
inline constexpr int EVENT_DOWN = 11;
inline constexpr int EVENT_LEFT = 12;
inline constexpr int EVENT_RIGHT = 13;
inline constexpr int EVENT_SPACE = 14;
inline constexpr int EVENT_HOME = 15;
inline constexpr int EVENT_END = 16;
inline constexpr int EVENT_PAGE_UP = 17;
inline constexpr int EVENT_PAGE_DOWN = 18;

// Colours of the program's screens and windows.
inline constexpr int BLACK = 0;
inline constexpr int WHITE = 7;
inline constexpr int BRIGHT_WHITE = 15;

// Flags of OpenWindow.
inline constexpr int NO = 0;
inline constexpr int YES = -1;

// Frames of OpenWindow.
inline constexpr int FRAME_SINGLE = 1;
inline constexpr int FRAME_DOUBLE = 2;

// Print modes of PrintInWindow and ShowAlert.
inline constexpr int PRINT_WRAPPED = 2; // from the print position, wrapping at the right edge
inline constexpr int PRINT_CENTRED = 4; // centred on the print position's row

// States of AddButton.
inline constexpr int BUTTON_NORMAL = 1;
inline constexpr int BUTTON_DEFAULT = 2;

// Rows top..bottom and columns left..right: of the screen for OpenWindow and ShowAlert, of the
// current window's interior for DrawBox.
struct Rectangle {
    int top = 1;
    int left = 1;
    int bottom = 1;
    int right = 1;
};

// Where an edit field stands in its window's interior, how many columns it shows and how many
// characters typing may reach.
struct EditPlace {
    int row = 1;
    int col = 1;
    int width = 1;
    int maxLength = 1;
};

// Start-up, once, in this order; HideMouse once at the end.
void InitMenus();
void InitWindowing();
void ShowMouse();
void HideMouse();

// Opens window `window` (1..10) with interior rows top..bottom and columns left..right, filled
// with blanks in textFg on textBg; frame 1 single, 2 double line, one cell outside the
// interior, title (up to 15 characters) in its top edge. An open window of that number is
// closed first. An interior outside rows 3..24 or columns 2..79 opens nothing.
// The new window becomes the current one.
void OpenWindow(int window, int top, int left, int bottom, int right, int textFg, int textBg,
                int fg, int bg, int highlight, int movable, int closable, int resizable, int modal,
                int frame, const std::string& title);

// OpenWindow for the program's dialog windows: black on white, highlight bright white, modal,
// not movable, closable or resizable.
inline void OpenDialogWindow(int window, const Rectangle& interior, int frame,
                             const std::string& title) {
    OpenWindow(window, interior.top, interior.left, interior.bottom, interior.right, BLACK, WHITE,
               BLACK, WHITE, BRIGHT_WHITE, NO, NO, NO, YES, frame, title);
}

// Closes window `window`: restores the cells under it; its buttons and edit fields go.
// The window opened last among those still open becomes current. Closing a window that is not
// open does nothing.
void CloseWindow(int window);

// Puts the print position of the current window at interior row `row`, column `col`.
void PlaceCursor(int row, int col);

// Prints `text` in the current window's text colours. Mode 2 prints from the print position
// and wraps at the right edge of the interior; mode 4 centres the text on the print
// position's row. The print position moves past the text.
void PrintInWindow(int mode, const std::string& text);

// A line across the current window at interior row `row`, joined to the frame.
void DrawRule(int row);

// A single-line box in the current window, its corners at the given interior positions.
void DrawBox(int top, int left, int bottom, int right);
inline void DrawBox(const Rectangle& box) {
    DrawBox(box.top, box.left, box.bottom, box.right);
}

// Edit field `field` (1..20) of the current window at interior row `row`, column `col`,
// `width` columns wide, holding `text`; typing inserts up to `maxLength` characters.
// fg = bg = 0 takes the window's text colours. A field of that number is replaced.
void AddEditField(int field, const std::string& text, int row, int col, int fg, int bg, int width,
                  int maxLength);

// AddEditField at `place`, in the window's text colours.
inline void AddEditField(int field, const std::string& text, const EditPlace& place) {
    AddEditField(field, text, place.row, place.col, 0, 0, place.width, place.maxLength);
}

// The current text of edit field `field`; empty when there is no such field.
[[nodiscard]] std::string EditFieldText(int field);

// Push button `button` (1..50) of the current window, drawn "< label >" from interior row
// `row`, column `col`; state 1 normal, 2 default. A button of that number is replaced.
void AddButton(int button, int state, const std::string& label, int row, int col, int unused1,
               int unused2, int unused3);

// AddButton without the three unused arguments.
inline void AddButton(int button, int state, const std::string& label, int row, int col) {
    AddButton(button, state, label, row, col, 0, 0, 1);
}

// Runs the current window's controls until the first dialog event: the focus is on `button` if
// it is not 0, else on edit field `field`, whose text the typed keys edit (the cursor starts at
// the end of the text). Editing keys in a field (printable characters, Left, Right, Home, End,
// Backspace, Delete, Insert), and space in a field, are consumed; a character the field refuses
// (outside printable ASCII, or with the field full) rings the bell once; clicks outside every
// control, the mouse wheel and keys that mean nothing are ignored; every other key or click ends
// the call.
void RunDialog(int button, int field);

// What ended the last RunDialog: DialogEvent(0) the kind (EVENT_*), DialogEvent(1) the number
// of the clicked button, DialogEvent(2) the number of the clicked edit field.
[[nodiscard]] int DialogEvent(int which);

// A modal box in a window of its own, interior rows top..bottom and columns left..right (screen
// positions). "|" breaks `text` into lines printed in `mode` (4 centres them) from the first
// row; a rule on the second-last row; the buttons spread over the last row. Empty labels are
// omitted; an empty first label gives the single button "OK". Enter chooses the default (button
// 1 until Tab, Shift+Tab, Left or Right moves it), a click the clicked button, Escape the button
// labelled "Cancel", else 0. Returns the number of the chosen label (1..3) or 0. Shows nothing
// and returns 0 when the box has under 3 rows or is narrower than 3 plus, per button, its
// label's length plus 7. The screen under the box is restored when it returns.
[[nodiscard]] int ShowAlert(int mode, const std::string& text, int top, int left, int bottom,
                            int right, const std::string& label1, const std::string& label2,
                            const std::string& label3);

// ShowAlert in the screen rectangle `box`.
[[nodiscard]] inline int ShowAlert(int mode, const std::string& text, const Rectangle& box,
                                   const std::string& label1, const std::string& label2,
                                   const std::string& label3) {
    return ShowAlert(mode, text, box.top, box.left, box.bottom, box.right, label1, label2, label3);
}

// A modal framed list of the first `count` items over the current window, scrolling when longer
// than its box: Up, Down, PgUp, PgDn, Home, End move; a typed letter jumps to the next entry that
// starts with it; the mouse wheel scrolls by one entry a step; Enter or a double click chooses.
// An entry shows each character that takes one cell as it is and any other (a control character,
// an invalid byte, a double-width or combining character) as "?". Returns the index (from 1)
// chosen, 0 when cancelled with Escape. The screen under the list is restored when it returns.
[[nodiscard]] int ChooseFromList(const std::vector<std::string>& items, int count);

// Console operations on the whole screen, outside the windows.
void SetColours(int fg, int bg, int border); // colours for the console's later prints and clears
void SetForeground(int fg);                  // only the foreground (23 is 7 blinking)
void ClearScreen();                          // every cell blank in the console colours
void LocateCursor(int row, int col);         // console print position, screen row and column
void PrintText(const std::string& text);     // at the console print position, which moves on
void SoundBell();                            // one BEL to the terminal

// Sends the screen as it stands to the terminal without waiting for a key: for what must be
// seen during a computation, or when the program ends.
void UpdateScreen();
