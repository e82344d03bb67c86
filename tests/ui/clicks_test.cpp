/*
 * Feeds timed mouse reports to PressedAt and ReleasedAt and checks the key that each one yields.
 * The reports of a case share one ClickHistory and must run in order, because the answer to a
 * report depends on the reports before it.
 */
#include "ui/clicks.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

// One mouse report: a press or a release at screen row and column, `at` after the first.
struct Report {
    bool press;
    int row, column;
    milliseconds at;
};

} // namespace

TEST(PressedAt, MakesClicksAndDoubleClicksByPlaceAndTime) {
    const auto start = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    struct Case {
        std::vector<Report> reports;
        std::vector<KeyCode> keys; // the key of each report
        const char* what;
    };
    const KeyCode C = KeyCode::Click, D = KeyCode::DoubleClick, O = KeyCode::Other;
    // A press makes the key and its own release then gives Other, while a release without a press
    // stands in for it. A second press 300 ms after the first is a double click, but one
    // millisecond beyond DOUBLE_CLICK_TIME it is a new click.
    const Case cases[] = {
        {{{true, 5, 9, milliseconds(0)}, {false, 5, 9, milliseconds(80)}}, {C, O}, "a click"},
        {{{false, 5, 9, milliseconds(0)}}, {C}, "a release whose press was lost"},
        {{{true, 5, 9, milliseconds(0)},
          {false, 5, 9, milliseconds(50)},
          {true, 5, 9, milliseconds(300)},
          {false, 5, 9, milliseconds(350)}},
         {C, O, D, O},
         "a double click"},
        {{{true, 5, 9, milliseconds(0)}, {true, 5, 9, DOUBLE_CLICK_TIME + milliseconds(1)}},
         {C, C},
         "too slow for a double click"},
        {{{true, 5, 9, milliseconds(0)}, {true, 5, 10, milliseconds(100)}}, {C, C}, "another cell"},
        {{{true, 5, 9, milliseconds(0)},
          {true, 5, 9, milliseconds(100)},
          {true, 5, 9, milliseconds(200)}},
         {C, D, C},
         "a third press begins afresh"},
        {{{false, 5, 9, milliseconds(0)}, {false, 5, 9, milliseconds(100)}},
         {C, D},
         "two lost presses"},
    };
    for (const Case& c : cases) {
        // A new history for each case, or the last click of one case could pair with the first of
        // the next.
        ClickHistory history;
        for (std::size_t k = 0; k < c.reports.size(); ++k) {
            const Report& r = c.reports[k];
            const Key key = r.press ? PressedAt(history, r.row, r.column, start + r.at)
                                    : ReleasedAt(history, r.row, r.column, start + r.at);
            EXPECT_EQ(key.code, c.keys[k]) << c.what << ", report " << k;
            // Only clicks have their place checked.
            if (key.code != KeyCode::Other) {
                EXPECT_EQ(key.row, r.row) << c.what;
                EXPECT_EQ(key.column, r.column) << c.what;
            }
        }
    }
}
