/*
 * Plays a script of keys into the dialogs and gives the screen back as text. A dialog asking for
 * input reaches Present first, which copies the cells into shown_, then WaitForKey, which files
 * that copy in seen_ and hands out the key at next_. Queries about the present go through Now,
 * while SeenAt and SeenText read the filed copies, numbered from 1.
 */
#include "ui/headless.h"

#include "ui/screen_model.h"

#include <algorithm>

namespace {

// Clamping shrinks an area that is partly off the screen to what exists. One wholly outside gives
// an empty string: row 0 leaves top at 1 and bottom at 0, so the loop does not run.
std::string RowsText(const ScreenCells& screen, int top, int left, int bottom, int right) {
    top = std::max(top, 1);
    left = std::max(left, 1);
    bottom = std::min(bottom, SCREEN_ROWS);
    right = std::min(right, SCREEN_COLUMNS);
    std::string text;
    for (int r = top; r <= bottom; ++r) {
        std::u32string row;
        for (int c = left; c <= right; ++c)
            row.push_back(screen.cells[r - 1][c - 1].character);
        if (r > top)
            text += '\n';
        text += Encode(row);
    }
    return text;
}

} // namespace

HeadlessScreen::HeadlessScreen(std::vector<Key> keys) : keys_(std::move(keys)) {
    UseBackend(this);
    // Filled here so that a wait before the first Present still has a screen to record.
    shown_ = CurrentScreen();
}

HeadlessScreen::~HeadlessScreen() {
    // Another backend may have been installed since, and it must stay in place.
    if (CurrentBackend() == this)
        UseBackend(nullptr);
}

void HeadlessScreen::Queue(const std::vector<Key>& keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
}

std::string HeadlessScreen::Text(int top, int left, int bottom, int right) const {
    return RowsText(Now(), top, left, bottom, right);
}

std::string HeadlessScreen::Row(int row) const {
    return Text(row, 1, row, SCREEN_COLUMNS);
}

std::string HeadlessScreen::All() const {
    return Text(1, 1, SCREEN_ROWS, SCREEN_COLUMNS);
}

std::string HeadlessScreen::SeenAt(int n) const {
    return SeenText(n, 1, 1, SCREEN_ROWS, SCREEN_COLUMNS);
}

std::string HeadlessScreen::SeenText(int n, int top, int left, int bottom, int right) const {
    if (n < 1 || n > static_cast<int>(seen_.size()))
        return "";
    return RowsText(seen_[static_cast<std::size_t>(n - 1)], top, left, bottom, right);
}

int HeadlessScreen::Waits() const {
    return static_cast<int>(seen_.size());
}

int HeadlessScreen::ColourAt(int row, int column) const {
    if (row < 1 || row > SCREEN_ROWS || column < 1 || column > SCREEN_COLUMNS)
        return 0;
    const Cell& cell = Now().cells[row - 1][column - 1];
    // Joins what PutCell split: colour 30 is stored as 14 with blink and reads back as 30.
    return cell.fg + (cell.blink ? 16 : 0);
}

int HeadlessScreen::BackgroundAt(int row, int column) const {
    if (row < 1 || row > SCREEN_ROWS || column < 1 || column > SCREEN_COLUMNS)
        return 0;
    return Now().cells[row - 1][column - 1].bg;
}

int HeadlessScreen::CursorRow() const {
    return Now().cursorRow;
}

int HeadlessScreen::CursorColumn() const {
    return Now().cursorColumn;
}

bool HeadlessScreen::CursorVisible() const {
    return Now().cursorVisible;
}

// While this backend is the toolkit's, the screen "as it stands now" is the toolkit's cells,
// presented or not yet; afterwards it is the last screen presented.
const ScreenCells& HeadlessScreen::Now() const {
    return CurrentBackend() == this ? CurrentScreen() : shown_;
}

int HeadlessScreen::Bells() const {
    return bells_;
}

int HeadlessScreen::KeysLeft() const {
    // WaitForKey throws before next_ can pass the size, so the unsigned subtraction does not wrap.
    return static_cast<int>(keys_.size() - next_);
}

void HeadlessScreen::Present(const ScreenCells& screen) {
    shown_ = screen;
}

Key HeadlessScreen::WaitForKey() {
    // Recorded before the check, so the wait that finds the script dry also counts in Waits and
    // can be read with SeenAt.
    seen_.push_back(shown_);
    if (next_ >= keys_.size())
        throw ScriptRunDry{static_cast<int>(next_)};
    return keys_[next_++];
}

void HeadlessScreen::Bell() {
    ++bells_;
}

void HeadlessScreen::SetMouse(bool on) {
    static_cast<void>(on); // clicks are scripted like keys
}
