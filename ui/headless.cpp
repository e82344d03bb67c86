#include "ui/headless.h"

// Placeholder until the headless backend lands.
HeadlessScreen::HeadlessScreen(std::vector<Key> keys) : keys_(std::move(keys)) {}
HeadlessScreen::~HeadlessScreen() = default;
void HeadlessScreen::Queue(const std::vector<Key>&) {}
std::string HeadlessScreen::Text(int, int, int, int) const { return ""; }
std::string HeadlessScreen::Row(int) const { return ""; }
std::string HeadlessScreen::All() const { return ""; }
std::string HeadlessScreen::SeenAt(int) const { return ""; }
int HeadlessScreen::Waits() const { return 0; }
int HeadlessScreen::ColourAt(int, int) const { return 0; }
int HeadlessScreen::BackgroundAt(int, int) const { return 0; }
int HeadlessScreen::CursorRow() const { return 0; }
int HeadlessScreen::CursorColumn() const { return 0; }
int HeadlessScreen::Bells() const { return 0; }
int HeadlessScreen::KeysLeft() const { return 0; }
void HeadlessScreen::Present(const ScreenCells&) {}
Key HeadlessScreen::WaitForKey() { throw ScriptRunDry{}; }
void HeadlessScreen::Bell() {}
void HeadlessScreen::SetMouse(bool) {}
