#pragma once

#include <memory>

#include "ui/backend.h"

// Whether a termination signal (Ctrl+C, SIGTERM, SIGHUP) has arrived; the backend then throws
// TerminalSignal from WaitForKey so that every frame unwinds and main restores the terminal.
struct TerminalSignal {
    int signal = 0;
};

// The program's backend: the cells drawn at the terminal's top left through ncursesw (only the
// changed cells are sent), keys and mouse read from it, a too-small terminal asked to grow.
// Creating it starts curses; Close() (also run by the destructor) restores the terminal.
class NcursesBackend : public Backend {
  public:
    NcursesBackend();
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
