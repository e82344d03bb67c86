#pragma once

// The left button's presses and releases turned into clicks and double clicks by the toolkit
// itself: a terminal's reports of a quick click followed by keys may arrive in one burst, in
// which a library that pairs them waits for or drops a part, and the keys would go elsewhere.

#include "ui/backend.h"

#include <chrono>

// Two presses at one cell within this time make a double click.
inline constexpr std::chrono::milliseconds DOUBLE_CLICK_TIME{400};

// What is known of the presses so far.
struct ClickHistory {
    bool held = false;        // a press whose release has not come
    bool pressedOnce = false; // the last press may begin a double click
    int row = 0;              // screen row and column of the last press
    int column = 0;
    std::chrono::steady_clock::time_point pressedAt; // when it came
};

// The key of a press at screen `row`, `column` at time `now`: a double click when it follows a
// click at the same cell within DOUBLE_CLICK_TIME, else a click.
[[nodiscard]] Key PressedAt(ClickHistory& history, int row, int column,
                            std::chrono::steady_clock::time_point now);

// The key of a release at screen `row`, `column` at time `now`: Other after a press (which was
// the click); a click when no press came before it, whose report was lost.
[[nodiscard]] Key ReleasedAt(ClickHistory& history, int row, int column,
                             std::chrono::steady_clock::time_point now);
