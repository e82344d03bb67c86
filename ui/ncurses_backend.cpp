#include "ui/ncurses_backend.h"

// Placeholder until the ncurses backend lands.
struct NcursesBackend::State {};
NcursesBackend::NcursesBackend() = default;
NcursesBackend::~NcursesBackend() = default;
void NcursesBackend::Close() {}
void NcursesBackend::Present(const ScreenCells&) {}
Key NcursesBackend::WaitForKey() { throw TerminalSignal{2}; }
void NcursesBackend::Bell() {}
void NcursesBackend::SetMouse(bool) {}
