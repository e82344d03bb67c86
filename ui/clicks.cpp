/*
 * Pairs presses at one cell into double clicks, through a ClickHistory that the caller passes to
 * each call.
 */
#include "ui/clicks.h"

Key PressedAt(ClickHistory& history, int row, int column,
              std::chrono::steady_clock::time_point now) {
    const bool second = history.pressedOnce && history.row == row && history.column == column &&
                        now - history.pressedAt <= DOUBLE_CLICK_TIME;
    history.held = true;
    history.pressedOnce = !second; // a third press begins afresh
    history.row = row;
    history.column = column;
    history.pressedAt = now;
    return second ? DoubleClick(row, column) : Click(row, column);
}

Key ReleasedAt(ClickHistory& history, int row, int column,
               std::chrono::steady_clock::time_point now) {
    if (history.held) {
        history.held = false;
        return Key::Other;
    }
    // The release stands in for the lost press, so it can also complete a double click; held is
    // cleared again because PressedAt sets it.
    const Key click = PressedAt(history, row, column, now);
    history.held = false;
    return click;
}
