#include "ui/ncurses_backend.h"

#include "ui/clicks.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <curses.h>
#include <iterator>
#include <langinfo.h>
#include <stdexcept>
#include <string>

namespace {

// The signals that end the program with the terminal restored (SIGPIPE: a write to a pipe or
// socket that nobody reads any more, as when the terminal behind a connection is gone).
constexpr int HANDLED_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE};
constexpr std::size_t SIGNAL_COUNT = std::size(HANDLED_SIGNALS);
// Presses and releases as they come (the library's click resolution is off) and the wheel.
constexpr mmask_t MOUSE_EVENTS =
    BUTTON1_PRESSED | BUTTON1_RELEASED | BUTTON4_PRESSED | BUTTON5_PRESSED;
// Shown line by line, each wrapped at the terminal's width.
const char* const TOO_SMALL[] = {"TARNEX needs a terminal of at least 80 x 25.",
                                 "Please enlarge the window."};

// A key's escape sequence as terminals commonly send it.
struct KeySequence {
    const char* text;
    int code;
};

// What xterm-like terminals, tmux, screen, the Linux console and rxvt send for the keys the
// dialogs use. A terminal description may lack some of them (vt100 has no Home, End, Delete
// or Shift+Tab; xterm's Home and End differ from tmux's): unknown, such a key would arrive as
// Escape followed by its characters typed into the field.
constexpr KeySequence COMMON_SEQUENCES[] = {
    {"\033[Z", KEY_BTAB},   {"\033[A", KEY_UP},   {"\033[B", KEY_DOWN}, {"\033[C", KEY_RIGHT},
    {"\033[D", KEY_LEFT},   {"\033OA", KEY_UP},   {"\033OB", KEY_DOWN}, {"\033OC", KEY_RIGHT},
    {"\033OD", KEY_LEFT},   {"\033[H", KEY_HOME}, {"\033OH", KEY_HOME}, {"\033[1~", KEY_HOME},
    {"\033[7~", KEY_HOME},  {"\033[F", KEY_END},  {"\033OF", KEY_END},  {"\033[4~", KEY_END},
    {"\033[8~", KEY_END},   {"\033[2~", KEY_IC},  {"\033[3~", KEY_DC},  {"\033[5~", KEY_PPAGE},
    {"\033[6~", KEY_NPAGE},
};

constexpr int CTRL_L = 12; // asks for the screen to be drawn afresh

volatile std::sig_atomic_t pendingSignal = 0;

// Whether curses is started and not yet ended: the exit hook ends it if nobody else did.
bool cursesOpen = false;

void OnSignal(int signal) {
    pendingSignal = signal;
}

void EndAtExit() {
    if (cursesOpen) {
        endwin();
        cursesOpen = false;
    }
}

// The alternate character set's stand-in for a line-drawing character; '?' for other
// characters that a terminal without Unicode cannot show.
chtype Narrow(char32_t c) {
    if (c < 0x80)
        return static_cast<chtype>(c);
    switch (c) {
    case U'─':
    case U'═':
        return ACS_HLINE;
    case U'│':
    case U'║':
        return ACS_VLINE;
    case U'┌':
    case U'╔':
        return ACS_ULCORNER;
    case U'┐':
    case U'╗':
        return ACS_URCORNER;
    case U'└':
    case U'╚':
        return ACS_LLCORNER;
    case U'┘':
    case U'╝':
        return ACS_LRCORNER;
    case U'├':
    case U'╟':
        return ACS_LTEE;
    case U'┤':
    case U'╢':
        return ACS_RTEE;
    case U'↑':
        return ACS_UARROW;
    case U'↓':
        return ACS_DARROW;
    default:
        return '?';
    }
}

// Teaches curses the common sequences its terminal description leaves unbound or binds to an
// extended key the toolkit does not know (Linux binds Escape [ Z to one, Shift+Tab elsewhere).
void AddCommonSequences() {
    for (const KeySequence& sequence : COMMON_SEQUENCES) {
        const int bound = key_defined(sequence.text);
        if (bound == 0 || bound > KEY_MAX)
            define_key(sequence.text, sequence.code);
    }
}

Key Translate(int ch) {
    switch (ch) {
    case '\n':
    case '\r':
    case KEY_ENTER:
        return Key::Enter;
    case '\t':
        return Key::Tab;
    case KEY_BTAB:
        return Key::ShiftTab;
    case 27:
        return Key::Escape;
    case KEY_UP:
        return Key::Up;
    case KEY_DOWN:
        return Key::Down;
    case KEY_LEFT:
        return Key::Left;
    case KEY_RIGHT:
        return Key::Right;
    case KEY_HOME:
        return Key::Home;
    case KEY_END:
        return Key::End;
    case KEY_PPAGE:
        return Key::PageUp;
    case KEY_NPAGE:
        return Key::PageDown;
    case KEY_IC:
        return Key::Insert;
    case KEY_DC:
        return Key::Delete;
    case KEY_BACKSPACE:
    case 127:
    case 8:
        return Key::Backspace;
    default:
        if (ch >= 32 && ch <= 126)
            return Char(static_cast<char>(ch));
        return Key::Other;
    }
}

// What the backend knows of its terminal.
struct Terminal {
    SCREEN* screen = nullptr;
    bool open = false;
    bool unicode = false; // box characters as Unicode, else the alternate character set
    int colours = 0;      // colours the terminal has: 0 (none, or too few), 8, or 16 and more
    bool tooSmall = false;
    ScreenCells wanted;      // the last screen presented
    ScreenCells shown;       // what the terminal shows of it
    bool shownValid = false; // false: send every cell next time
    short pairs[16][8] = {}; // colour pair of fg x bg, 0 until made
    short nextPair = 1;
    struct sigaction saved[SIGNAL_COUNT] = {};
    ClickHistory clicks;
};

short PairOf(Terminal& s, int fg, int bg) {
    short& pair = s.pairs[fg][bg];
    if (pair == 0 && s.nextPair < COLOR_PAIRS) {
        init_pair(s.nextPair, static_cast<short>(fg), static_cast<short>(bg));
        pair = s.nextPair++;
    }
    return pair;
}

// How a cell's colours are drawn. Colours 8..15 (the highlight, 15, bright white) are bold, and
// drawn as themselves where the terminal has 16 colours; with 8, in their dark colour, which must
// then differ from the background, as bold need not brighten (15 on 7 is bold 0 on 7); with none,
// a light background is reverse video, and the highlight stands out of it in normal video.
void Appearance(Terminal& s, const Cell& cell, attr_t& attributes, short& pair) {
    attributes = cell.blink ? A_BLINK : A_NORMAL;
    pair = 0;
    const bool bright = cell.fg >= 8;
    if (bright)
        attributes |= A_BOLD;
    if (s.colours >= 16) {
        pair = PairOf(s, cell.fg, cell.bg);
        return;
    }
    if (s.colours == 8) {
        int fg = cell.fg % 8;
        if (bright && fg == cell.bg)
            fg = cell.bg == 0 ? 7 : 0;
        pair = PairOf(s, fg, cell.bg);
    } else if (cell.bg != 0 && !bright) {
        attributes |= A_REVERSE; // dark on light stays readable as reversed video
    }
}

void DrawCell(Terminal& s, int row, int column, const Cell& cell) {
    attr_t attributes = A_NORMAL;
    short pair = 0;
    Appearance(s, cell, attributes, pair);
    if (s.unicode) {
        const wchar_t text[2] = {static_cast<wchar_t>(cell.character), L'\0'};
        cchar_t shown;
        setcchar(&shown, text, attributes, pair, nullptr);
        mvwadd_wch(stdscr, row, column, &shown);
    } else {
        mvwaddch(stdscr, row, column, Narrow(cell.character) | attributes | COLOR_PAIR(pair));
    }
}

bool SameCell(const Cell& a, const Cell& b) {
    return a.character == b.character && a.fg == b.fg && a.bg == b.bg && a.blink == b.blink;
}

// Sends the cells that differ from what the terminal shows, then the cursor, in one refresh.
void Draw(Terminal& s) {
    for (int r = 0; r < SCREEN_ROWS; ++r)
        for (int c = 0; c < SCREEN_COLUMNS; ++c)
            if (!s.shownValid || !SameCell(s.wanted.cells[r][c], s.shown.cells[r][c]))
                DrawCell(s, r, c, s.wanted.cells[r][c]);
    if (s.wanted.cursorVisible) {
        wmove(stdscr, s.wanted.cursorRow - 1, s.wanted.cursorColumn - 1);
        curs_set(1);
    } else {
        curs_set(0);
    }
    wrefresh(stdscr);
    s.shown = s.wanted;
    s.shownValid = true;
}

// Measures the terminal: too small, it shows the request to enlarge it; large enough, the
// whole screen is drawn afresh.
void CheckSize(Terminal& s) {
    int rows = 0;
    int columns = 0;
    getmaxyx(stdscr, rows, columns);
    s.tooSmall = rows < SCREEN_ROWS || columns < SCREEN_COLUMNS;
    werase(stdscr);
    clearok(curscr, TRUE);
    s.shownValid = false;
    if (!s.tooSmall) {
        Draw(s);
        return;
    }
    curs_set(0);
    const int width = std::max(columns, 1);
    int row = 0;
    for (const std::string line : TOO_SMALL)
        for (std::size_t at = 0; at < line.size() && row < rows; at += width)
            mvwaddnstr(stdscr, row++, 0, line.c_str() + at, width);
    wrefresh(stdscr);
}

// Whether the current terminal's description can move the cursor to any row and column.
bool CanPlaceTheCursor() {
    char name[] = "cup";
    const char* const move = tigetstr(name);
    return move != nullptr && move != reinterpret_cast<char*>(-1);
}

void Start(Terminal& s, std::FILE* output, std::FILE* input) {
    if (cursesOpen)
        throw std::runtime_error("the terminal is already in use");
    s.screen = newterm(nullptr, output, input);
    if (s.screen == nullptr)
        throw std::runtime_error("cannot start the terminal");
    set_term(s.screen);
    if (!CanPlaceTheCursor()) { // e.g. "dumb": every screen would be a stream of lines
        reset_shell_mode();     // nothing was drawn yet: only the line settings go back
        delscreen(s.screen);
        s.screen = nullptr;
        throw std::runtime_error("the terminal cannot place the cursor");
    }
    s.open = true;
    cursesOpen = true;
    static const bool hooked = std::atexit(EndAtExit) == 0;
    static_cast<void>(hooked);
    const char* codeset = nl_langinfo(CODESET);
    s.unicode = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    AddCommonSequences();
    set_escdelay(25);
    wtimeout(stdscr, 200); // a signal is noticed within this many milliseconds
    curs_set(0);
    if (has_colors() && start_color() == OK)
        s.colours = COLORS >= 16 ? 16 : (COLORS >= 8 ? 8 : 0);
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no SA_RESTART: a waiting read returns at once
    for (std::size_t k = 0; k < SIGNAL_COUNT; ++k)
        sigaction(HANDLED_SIGNALS[k], &action, &s.saved[k]);
    CheckSize(s);
}

// The key of a mouse report, or Other for reports that mean nothing to the toolkit.
Key MouseKey(ClickHistory& clicks) {
    MEVENT event = {};
    if (getmouse(&event) != OK)
        return Key::Other;
    if (event.y < 0 || event.x < 0 || event.y >= SCREEN_ROWS || event.x >= SCREEN_COLUMNS)
        return Key::Other;
    const int row = event.y + 1;
    const int column = event.x + 1;
    const auto now = std::chrono::steady_clock::now();
    if (event.bstate & BUTTON4_PRESSED)
        return Wheel(true, row, column);
    if (event.bstate & BUTTON5_PRESSED)
        return Wheel(false, row, column);
    if (event.bstate & BUTTON1_PRESSED)
        return PressedAt(clicks, row, column, now);
    if (event.bstate & BUTTON1_RELEASED)
        return ReleasedAt(clicks, row, column, now);
    return Key::Other;
}

// What one read of the terminal gave: a key code of curses, or a character typed (decoded by
// the locale); code ERR when nothing came in time.
struct Input {
    int code = ERR;
    bool character = false;
};

Input ReadInput() {
    wint_t wide = 0;
    const int got = wget_wch(stdscr, &wide);
    if (got == ERR)
        return {};
    return {static_cast<int>(wide), got == OK};
}

} // namespace

struct NcursesBackend::State {
    Terminal terminal;
};

NcursesBackend::NcursesBackend() : NcursesBackend(stdout, stdin) {}

NcursesBackend::NcursesBackend(std::FILE* output, std::FILE* input)
    : state_(std::make_unique<State>()) {
    Start(state_->terminal, output, input);
}

NcursesBackend::~NcursesBackend() {
    Close();
}

void NcursesBackend::Close() {
    Terminal& s = state_->terminal;
    if (!s.open)
        return;
    s.open = false;
    for (std::size_t k = 0; k < SIGNAL_COUNT; ++k)
        sigaction(HANDLED_SIGNALS[k], &s.saved[k], nullptr);
    mousemask(0, nullptr);
    if (cursesOpen)
        endwin();
    cursesOpen = false;
    delscreen(s.screen);
    s.screen = nullptr;
}

void NcursesBackend::Present(const ScreenCells& screen) {
    Terminal& s = state_->terminal;
    s.wanted = screen;
    if (s.open && !s.tooSmall)
        Draw(s);
}

Key NcursesBackend::WaitForKey() {
    Terminal& s = state_->terminal;
    if (!s.open)
        throw TerminalSignal{SIGHUP};
    // A closed input makes every read return at once: many quick empty reads in a row mean
    // the terminal has gone, as a hang-up would.
    int quickEmptyReads = 0;
    for (;;) {
        if (pendingSignal != 0) {
            const int signal = pendingSignal;
            pendingSignal = 0;
            throw TerminalSignal{signal};
        }
        const auto start = std::chrono::steady_clock::now();
        const Input input = ReadInput();
        if (input.code == ERR) {
            const bool quick =
                std::chrono::steady_clock::now() - start < std::chrono::milliseconds(20);
            quickEmptyReads = quick ? quickEmptyReads + 1 : 0;
            if (quickEmptyReads > 100)
                throw TerminalSignal{SIGHUP};
            continue;
        }
        quickEmptyReads = 0;
        const bool resize = !input.character && input.code == KEY_RESIZE;
        if (resize || (input.character && input.code == CTRL_L)) {
            CheckSize(s); // the whole screen drawn afresh
            continue;
        }
        if (s.tooSmall)
            continue;
        if (input.character && input.code >= 0x80)
            return Key::Foreign; // one key however many bytes encode it
        const bool mouse = !input.character && input.code == KEY_MOUSE;
        const Key key = mouse ? MouseKey(s.clicks) : Translate(input.code);
        if (mouse && key.code == KeyCode::Other)
            continue;
        return key;
    }
}

void NcursesBackend::Bell() {
    if (state_->terminal.open)
        beep();
}

void NcursesBackend::SetMouse(bool on) {
    if (!state_->terminal.open)
        return;
    mouseinterval(0); // every press and release reported at once, none held back to pair them
    mousemask(on ? MOUSE_EVENTS : 0, nullptr);
}
