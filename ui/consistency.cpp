#include "ui/screen_model.h"

#include <set>

namespace {

bool IsDrawing(char32_t c) {
    return c >= U'\u2500' && c <= U'\u257F'; // box-drawing block
}

std::string WindowProblem(const Window& w) {
    const std::string name = "window " + std::to_string(w.number) + ": ";
    const Area& o = w.outer;
    if (o.top < 1 || o.left < 1 || o.bottom > SCREEN_ROWS || o.right > SCREEN_COLUMNS ||
        o.top > o.bottom || o.left > o.right)
        return name + "outside the screen";
    if (w.interior.top < o.top || w.interior.left < o.left || w.interior.bottom > o.bottom ||
        w.interior.right > o.right)
        return name + "interior outside its area";
    const auto cells = static_cast<std::size_t>((o.bottom - o.top + 1) * (o.right - o.left + 1));
    if (w.saved.size() != cells)
        return name + "saved " + std::to_string(w.saved.size()) + " cells for " +
               std::to_string(cells);
    const int rows = w.interior.bottom - w.interior.top + 1;
    for (const auto& [number, field] : w.fields)
        if (field.row < 1 || field.row > rows || field.cursor < 0 ||
            field.cursor > static_cast<int>(field.text.size()))
            return name + "edit field " + std::to_string(number) + " out of place";
    for (const auto& [number, button] : w.buttons)
        if (button.row < 1 || button.row > rows)
            return name + "button " + std::to_string(number) + " out of place";
    return "";
}

} // namespace

std::string ToolkitInconsistency() {
    Toolkit& t = State();
    std::set<int> numbers;
    for (const Window& w : t.windows) {
        if (!numbers.insert(w.number).second)
            return "window " + std::to_string(w.number) + " open twice";
        const std::string problem = WindowProblem(w);
        if (!problem.empty())
            return problem;
    }
    if (t.windows.size() > 12)
        return std::to_string(t.windows.size()) + " windows open";
    // Closing every window, on a copy, must give back a screen of console output only: the
    // console draws no frames, so a frame character left over is a cell restored wrongly. The
    // copy is swapped in so that the open windows, which a running dialog holds references
    // into, are never touched.
    std::vector<Window> windows = t.windows;
    const ScreenCells screen = t.screen;
    std::swap(t.windows, windows);
    while (!t.windows.empty())
        RemoveWindow(t.windows.back().number);
    std::string problem;
    for (int r = 1; r <= SCREEN_ROWS && problem.empty(); ++r)
        for (int c = 1; c <= SCREEN_COLUMNS && problem.empty(); ++c)
            if (IsDrawing(CellAt(r, c)->character))
                problem = "a frame left at row " + std::to_string(r) + ", column " +
                          std::to_string(c) + " with every window closed";
    std::swap(t.windows, windows);
    t.screen = screen;
    return problem;
}
