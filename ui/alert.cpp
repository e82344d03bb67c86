#include "ui/screen_model.h"
#include "ui/toolkit.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace {

struct AlertButton {
    int position = 1; // which label, 1..3
    PushButton button;
};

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

Window BoxWindow(int number, const Area& interior) {
    Window w;
    w.number = number;
    w.interior = interior;
    w.frame = 1;
    return w;
}

struct ListView {
    int count = 0;  // entries
    int height = 1; // entries shown at once
    int chosen = 0; // highlighted entry, from 0
    int first = 0;  // first entry shown
};

void DrawList(const Window& w, const std::vector<std::string>& items, ListView& view) {
    view.chosen = std::clamp(view.chosen, 0, view.count - 1);
    if (view.chosen < view.first)
        view.first = view.chosen;
    if (view.chosen >= view.first + view.height)
        view.first = view.chosen - view.height + 1;
    const int width = w.interior.right - w.interior.left + 1;
    for (int k = 0; k < view.height; ++k) {
        const int i = view.first + k;
        std::u32string line = Enclosed(U" ", OneCellEach(items[i]), U"");
        line.resize(static_cast<std::size_t>(width), U' ');
        const bool lit = i == view.chosen;
        PutText(w.interior.top + k, w.interior.left, line, lit ? w.highlight : w.textFg,
                lit ? w.textFg : w.textBg, w.interior);
    }
    // Arrows on the frame tell that entries lie above or below the box.
    const int column = w.interior.right + 1;
    PutCell(w.interior.top - 1, column - 1, view.first > 0 ? U'↑' : U'─', w.fg, w.bg, w.outer);
    PutCell(w.interior.bottom + 1, column - 1, view.first + view.height < view.count ? U'↓' : U'─',
            w.fg, w.bg, w.outer);
}

// The next entry after `from`, wrapping, whose first character is `c` in either case; or `from`.
int NextStartingWith(const std::vector<std::string>& items, int count, int from, char c) {
    const int wanted = std::tolower(static_cast<unsigned char>(c));
    for (int step = 1; step <= count; ++step) {
        const int i = (from + step) % count;
        if (!items[i].empty() && std::tolower(static_cast<unsigned char>(items[i][0])) == wanted)
            return i;
    }
    return from;
}

// Moves the highlight by a key; other keys leave it.
void MoveInList(ListView& view, const Key& key, const std::vector<std::string>& items) {
    switch (key.code) {
    case KeyCode::Up:
        --view.chosen;
        return;
    case KeyCode::Down:
        ++view.chosen;
        return;
    case KeyCode::PageUp:
        view.chosen -= view.height;
        return;
    case KeyCode::PageDown:
        view.chosen += view.height;
        return;
    case KeyCode::Home:
        view.chosen = 0;
        return;
    case KeyCode::End:
        view.chosen = view.count - 1;
        return;
    case KeyCode::Character:
        if (key.character > 32 && key.character <= 126)
            view.chosen = NextStartingWith(items, view.count, view.chosen, key.character);
        return;
    case KeyCode::WheelUp:
    case KeyCode::WheelDown:
        // The entries shown move by one; the highlight stays on its entry while it is shown.
        view.first = std::clamp(view.first + (key.code == KeyCode::WheelUp ? -1 : 1), 0,
                                std::max(0, view.count - view.height));
        view.chosen = std::clamp(view.chosen, view.first, view.first + view.height - 1);
        return;
    default:
        return;
    }
}

} // namespace

int ShowAlert(int mode, const std::string& text, int top, int left, int bottom, int right,
              const std::string& label1, const std::string& label2, const std::string& label3) {
    std::vector<AlertButton> buttons = AlertButtons(label1, label2, label3);
    const int rows = bottom - top + 1;
    const int width = right - left + 1;
    int needed = 3;
    for (const AlertButton& b : buttons)
        needed += static_cast<int>(b.button.label.size()) + 7;
    if (rows < 3 || width < needed)
        return 0;

    const BoxGuard guard(ALERT_WINDOW);
    PushWindow(BoxWindow(ALERT_WINDOW, Area{top, left, bottom, right}), U"");
    State().screen.cursorVisible = false;
    std::size_t start = 0;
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

int ChooseFromList(const std::vector<std::string>& items, int count) {
    ListView view;
    view.count = std::min(count, static_cast<int>(items.size()));
    if (view.count <= 0)
        return 0;
    // The list lies inside the current window's interior (the screen when none is open), one
    // entry a row, as wide as the longest entry allows.
    const Window& under = CurrentWindow();
    const Area space = State().windows.empty() ? Area{3, 2, 24, 79} : under.interior;
    std::size_t longest = 1;
    for (int i = 0; i < view.count; ++i)
        longest = std::max(longest, OneCellEach(items[i]).size());
    const int spaceRows = space.bottom - space.top + 1;
    const int spaceColumns = space.right - space.left + 1;
    view.height = std::clamp(view.count, 1, std::max(1, spaceRows - 2));
    const int width = std::clamp(static_cast<int>(longest) + 2, 1, std::max(1, spaceColumns - 2));
    const int top = space.top + std::max(1, (spaceRows - view.height) / 2);
    const int left = space.left + std::max(1, (spaceColumns - width) / 2);

    const BoxGuard guard(LIST_WINDOW);
    PushWindow(BoxWindow(LIST_WINDOW, Area{top, left, top + view.height - 1, left + width - 1}),
               U"");
    State().screen.cursorVisible = false;
    for (;;) {
        const Window& w = CurrentWindow();
        DrawList(w, items, view);
        const Key key = NextKey();
        if (key.code == KeyCode::Enter)
            return view.chosen + 1;
        if (key.code == KeyCode::Escape)
            return 0;
        if (key.code == KeyCode::Click || key.code == KeyCode::DoubleClick) {
            if (!Inside(w.interior, key.row, key.column))
                continue;
            view.chosen = view.first + key.row - w.interior.top;
            if (key.code == KeyCode::DoubleClick)
                return view.chosen + 1;
            continue;
        }
        MoveInList(view, key, items);
    }
}
