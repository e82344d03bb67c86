#pragma once

#include "ui/backend.h"

#include <cstdio>
#include <memory>

// Whether a termination signal (Ctrl+C, Ctrl+\, SIGTERM, SIGHUP, SIGPIPE) has arrived; the backend
// then throws TerminalSignal from WaitForKey so that every frame unwinds and main restores the
// terminal.
struct TerminalSignal {
    int signal = 0;
};

// The program's backend: the cells drawn at the terminal's top left through ncursesw (only the
// changed cells are sent), keys and mouse read from it, a too-small terminal asked to grow.
// Creating it starts curses; Close() (also run by the destructor, and at exit) restores the
// terminal. Only one may be open at a time.
class NcursesBackend : public Backend {
  public:
    // On the terminal of standard input and output. Throws std::runtime_error when curses
    // cannot start (an unknown terminal type).
    NcursesBackend();
    // On the terminal type of $TERM writing to `output` and reading `input`: for measuring
    // what is sent, e.g. into a file.
    NcursesBackend(std::FILE* output, std::FILE* input);
    ~NcursesBackend() override;
    NcursesBackend(const NcursesBackend&) = delete;
    NcursesBackend& operator=(const NcursesBackend&) = delete;

    void Close();
    void Present(const ScreenCells& screen) override;
    Key WaitForKey() override;
    void Bell() override;
    void SetMouse(bool on) override;

  private:
    struct State;
    std::unique_ptr<State> state_;
};
