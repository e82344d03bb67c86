/*
 * Shows a modal alert: up to three labels become a row of push buttons under the text, and the
 * call blocks until one is chosen or Escape is pressed. ShowAlert builds the button list, checks
 * that it fits, opens the window, writes the text and places the buttons before it reads a key.
 * ClickedButton relies on the row and col that SpreadButtons stored.
 */
#include "ui/screen_model.h"
#include "ui/toolkit.h"

#include <algorithm>
#include <cctype>

namespace {

struct AlertButton {
    int position = 1; // which label, 1..3
    PushButton button;
};

// An empty first label gives a lone OK button, whatever the other two hold. Otherwise empty labels
// are skipped but positions keep the label numbers: "Yes", "", "No" gives positions 1 and 3. The
// list is never empty, which ShowAlert needs for its modulo steps.
std::vector<AlertButton> AlertButtons(const std::string& label1, const std::string& label2,
                                      const std::string& label3) {
    if (label1.empty())
        return {AlertButton{1, PushButton{1, U"OK"}}};
    std::vector<AlertButton> buttons;
    const std::string* labels[] = {&label1, &label2, &label3};
    for (int k = 0; k < 3; ++k)
        if (!labels[k]->empty())
            buttons.push_back(AlertButton{k + 1, PushButton{1, Decode(*labels[k])}});
    return buttons;
}

bool IsCancel(const std::u32string& label) {
    const std::u32string cancel = U"cancel";
    if (label.size() != cancel.size())
        return false;
    // The range test comes first because tolower is defined only for unsigned char values and EOF.
    for (std::size_t k = 0; k < label.size(); ++k)
        if (label[k] > 127 ||
            std::tolower(static_cast<int>(label[k])) != static_cast<int>(cancel[k]))
            return false;
    return true;
}

// Spreads the buttons over interior row `row` of a window `width` wide: equal gaps before,
// between and after them, the odd columns going to the later gaps.
void SpreadButtons(std::vector<AlertButton>& buttons, int row, int width) {
    int used = 0;
    for (const AlertButton& b : buttons)
        used += static_cast<int>(b.button.label.size()) + 4;
    const int gaps = static_cast<int>(buttons.size()) + 1;
    const int free = width - used;
    int col = 1;
    for (int k = 0; k < static_cast<int>(buttons.size()); ++k) {
        // Differences of rounded-down running totals make the gaps add up to free: for Yes and No
        // in width 30, free is 17 and the gaps are 5, 6 and 6, so the buttons start at columns 6
        // and 19.
        col += (k + 1) * free / gaps - k * free / gaps;
        buttons[k].button.row = row;
        buttons[k].button.col = col;
        col += static_cast<int>(buttons[k].button.label.size()) + 4;
    }
}

// The index of the alert button under a click, or -1.
int ClickedButton(const Window& w, const std::vector<AlertButton>& buttons, const Key& key) {
    for (int k = 0; k < static_cast<int>(buttons.size()); ++k) {
        const PushButton& b = buttons[k].button;
        const int left = w.interior.left + b.col - 1;
        const int right = left + static_cast<int>(b.label.size()) + 3;
        if (key.row == w.interior.top + b.row - 1 && key.column >= left && key.column <= right)
            return k;
    }
    return -1;
}

} // namespace

int ShowAlert(int mode, const std::string& text, int top, int left, int bottom, int right,
              const std::string& label1, const std::string& label2, const std::string& label3) {
    std::vector<AlertButton> buttons = AlertButtons(label1, label2, label3);
    const int rows = bottom - top + 1;
    const int width = right - left + 1;
    // Each button needs its label, 4 more columns and a gap of 3, and one closing gap of 3 is
    // added; free in SpreadButtons is then never negative.
    int needed = 3;
    for (const AlertButton& b : buttons)
        needed += static_cast<int>(b.button.label.size()) + 7;
    if (rows < 3 || width < needed)
        return 0;

    const BoxGuard guard(ALERT_WINDOW);
    PushWindow(BoxWindow(ALERT_WINDOW, Area{top, left, bottom, right}), U"");
    State().screen.cursorVisible = false;
    std::size_t start = 0;
    // After the last piece start passes text.size() and ends the loop. Pieces beyond row rows - 2
    // are dropped, which keeps the rule and button rows free.
    for (int row = 1; row <= rows - 2 && start <= text.size(); ++row) {
        const std::size_t bar = std::min(text.find('|', start), text.size());
        PlaceCursor(row, 1);
        PrintInWindow(mode, text.substr(start, bar - start));
        start = bar + 1;
    }
    DrawRule(rows - 1);
    SpreadButtons(buttons, rows, width);

    const int count = static_cast<int>(buttons.size());
    int chosen = 0;
    for (;;) {
        const Window& w = CurrentWindow();
        for (int k = 0; k < count; ++k)
            DrawButton(w, buttons[k].button, k == chosen);
        const Key key = NextKey();
        switch (key.code) {
        case KeyCode::Enter:
            return buttons[chosen].position;
        case KeyCode::Tab:
        case KeyCode::Right:
            chosen = (chosen + 1) % count;
            break;
        case KeyCode::ShiftTab:
        case KeyCode::Left:
            // Adding count first keeps the left operand of % from going negative at button 0,
            // which wraps to the last.
            chosen = (chosen + count - 1) % count;
            break;
        case KeyCode::Escape:
            for (const AlertButton& b : buttons)
                if (IsCancel(b.button.label))
                    return b.position;
            return 0;
        case KeyCode::Click:
        case KeyCode::DoubleClick:
            if (const int k = ClickedButton(w, buttons, key); k >= 0)
                return buttons[k].position;
            break;
        default:
            break;
        }
    }
}
