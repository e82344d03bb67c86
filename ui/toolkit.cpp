#include "ui/toolkit.h"
#include "ui/backend.h"

// Placeholder until the toolkit lands.
namespace {
ScreenCells screen;
}
void InitMenus() {}
void InitWindowing() {}
void ShowMouse() {}
void HideMouse() {}
void OpenWindow(int, int, int, int, int, int, int, int, int, int, int, int, int, int, int,
                const std::string&) {}
void CloseWindow(int) {}
void PlaceCursor(int, int) {}
void PrintInWindow(int, const std::string&) {}
void DrawRule(int) {}
void DrawBox(int, int, int, int) {}
void AddEditField(int, const std::string&, int, int, int, int, int, int) {}
std::string EditFieldText(int) { return ""; }
void AddButton(int, int, const std::string&, int, int, int, int, int) {}
void RunDialog(int, int) {}
int DialogEvent(int) { return 0; }
int ShowAlert(int, const std::string&, int, int, int, int, const std::string&, const std::string&,
              const std::string&) {
    return 0;
}
int ChooseFromList(const std::vector<std::string>&, int) { return 0; }
void SetColours(int, int, int) {}
void SetForeground(int) {}
void ClearScreen() {}
void LocateCursor(int, int) {}
void PrintText(const std::string&) {}
void SoundBell() {}
void UseBackend(Backend*) {}
const ScreenCells& CurrentScreen() { return screen; }
Key Char(char c) { return Key{KeyCode::Character, c}; }
Key Click(int row, int column) { return Key{KeyCode::Click, 0, row, column}; }
Key DoubleClick(int row, int column) { return Key{KeyCode::DoubleClick, 0, row, column}; }
std::vector<Key> Type(const std::string& text) {
    std::vector<Key> keys;
    for (const char c : text)
        keys.push_back(Char(c));
    return keys;
}
