#pragma once

// A backend for tests: scripted keys and clicks in, the screen as rows of text out. The keys are
// given before the dialog runs (a dialog blocks); the screen is recorded at every wait for input,
// and a script run dry throws ScriptRunDry, so a dialog that never ends fails its test.

#include "ui/backend.h"

#include <string>
#include <vector>

class HeadlessScreen : public Backend {
  public:
    // Installs itself as the toolkit's backend, with a blank screen, and queues `keys`.
    explicit HeadlessScreen(std::vector<Key> keys = {});
    ~HeadlessScreen() override;
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    // Queues more keys after those not yet delivered.
    void Queue(const std::vector<Key>& keys);

    // Screen rows top..bottom, columns left..right (from 1) as UTF-8 text, rows joined by "\n".
    [[nodiscard]] std::string Text(int top, int left, int bottom, int right) const;
    // One row, or the whole screen, as it stands now.
    [[nodiscard]] std::string Row(int row) const;
    [[nodiscard]] std::string All() const;
    // The whole screen as it stood at wait for input number n (from 1), before key n was read.
    [[nodiscard]] std::string SeenAt(int n) const;
    // Rows top..bottom, columns left..right of the screen as it stood at wait n, like Text.
    [[nodiscard]] std::string SeenText(int n, int top, int left, int bottom, int right) const;
    [[nodiscard]] int Waits() const;

    [[nodiscard]] int ColourAt(int row, int column) const; // foreground, + 16 when blinking
    [[nodiscard]] int BackgroundAt(int row, int column) const;
    [[nodiscard]] int CursorRow() const;
    [[nodiscard]] int CursorColumn() const;
    [[nodiscard]] bool CursorVisible() const;
    [[nodiscard]] int Bells() const;
    [[nodiscard]] int KeysLeft() const;

    void Present(const ScreenCells& screen) override;
    Key WaitForKey() override;
    void Bell() override;
    void SetMouse(bool on) override;

  private:
    [[nodiscard]] const ScreenCells& Now() const;

    std::vector<Key> keys_;
    std::size_t next_ = 0;
    std::vector<ScreenCells> seen_;
    ScreenCells shown_;
    int bells_ = 0;
};
