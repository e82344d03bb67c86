#include "ui/screen_model.h"
#include "ui/toolkit.h"

#include <algorithm>
#include <cctype>

namespace {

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
