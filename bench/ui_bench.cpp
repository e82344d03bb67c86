// Drawing costs of the window toolkit: a full redraw of its cells, and the bytes the ncurses
// backend sends for a full screen and for one character typed into an edit field. The backend
// writes into a temporary file instead of a terminal, on an 80x25 xterm.

#include "bench/common_terminal.h"
#include "ui/ncurses_backend.h"
#include "ui/toolkit.h"

#include <benchmark/benchmark.h>

namespace {

// The observation form's kind of screen: a double-framed window with rules, texts, boxed
// fields and two buttons over the blank console.
void DrawForm() {
    SetColours(7, 0, 0);
    ClearScreen();
    OpenWindow(1, 3, 3, 23, 78, 0, 7, 0, 7, 15, 0, 0, 0, -1, 2, "Observation 1");
    DrawRule(5);
    DrawRule(10);
    DrawRule(20);
    for (int k = 0; k < 8; ++k) {
        const int row = 2 + 2 * k;
        PlaceCursor(row, 3);
        PrintInWindow(2, "Field label number " + std::to_string(k + 1));
        DrawBox(row - 1, 40, row + 1, 60);
        AddEditField(k + 1, "+123 45 67.8", row, 41, 0, 0, 19, 18);
    }
    AddButton(1, 2, "OK", 21, 25, 0, 0, 1);
    AddButton(2, 1, "Cancel", 21, 42, 0, 0, 1);
}

// Types a character and takes it back, again and again, then ends the dialog with Enter.
class TypingBackend : public Backend {
  public:
    TypingBackend(NcursesBackend& terminal, long keys) : terminal_(terminal), keys_(keys) {}
    void Present(const ScreenCells& screen) override {
        terminal_.Present(screen);
    }
    Key WaitForKey() override {
        if (typed_ >= keys_)
            return Key::Enter;
        return typed_++ % 2 == 0 ? Char('x') : Key::Backspace;
    }
    void Bell() override {}
    void SetMouse(bool) override {}

  private:
    NcursesBackend& terminal_;
    long keys_;
    long typed_ = 0;
};

void BM_RedrawFormCells(benchmark::State& state) {
    UseBackend(nullptr);
    for (auto _ : state) {
        DrawForm();
        CloseWindow(1);
        benchmark::DoNotOptimize(CurrentScreen());
    }
}
BENCHMARK(BM_RedrawFormCells);

void BM_PresentFullScreen(benchmark::State& state) {
    PrepareEnvironment();
    FileTerminal file;
    long bytes = 0;
    {
        NcursesBackend terminal(file.output, file.input);
        UseBackend(nullptr);
        DrawForm();
        const ScreenCells form = CurrentScreen();
        CloseWindow(1);
        const ScreenCells blank = CurrentScreen();
        terminal.Present(blank);
        for (auto _ : state) {
            const long before = BytesWritten(file);
            terminal.Present(form); // every cell of the window changes
            bytes += BytesWritten(file) - before;
            terminal.Present(blank);
        }
        terminal.Close();
    }
    state.counters["bytes_per_form_drawn"] =
        benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
    CloseFileTerminal(file);
}
BENCHMARK(BM_PresentFullScreen);

void BM_TypeIntoField(benchmark::State& state) {
    PrepareEnvironment();
    FileTerminal file;
    const long keys = 20000;
    double bytesPerKey = 0;
    {
        NcursesBackend terminal(file.output, file.input);
        for (auto _ : state) {
            TypingBackend typing(terminal, keys);
            UseBackend(&typing);
            DrawForm();
            terminal.Present(CurrentScreen());
            const long before = BytesWritten(file);
            RunDialog(0, 4);
            bytesPerKey =
                static_cast<double>(BytesWritten(file) - before) / static_cast<double>(keys);
        }
        UseBackend(nullptr);
        terminal.Close();
    }
    state.counters["bytes_per_key"] = benchmark::Counter(bytesPerKey);
    CloseFileTerminal(file);
}
BENCHMARK(BM_TypeIntoField)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace
