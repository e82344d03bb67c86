/*
 * Builds the key events that a backend or a script hands to the dialogs, and joins them into
 * sequences.
 */
#include "ui/backend.h"

Key Char(char c) {
    return Key{KeyCode::Character, c};
}

Key Click(int row, int column) {
    return Key{KeyCode::Click, 0, row, column};
}

Key DoubleClick(int row, int column) {
    return Key{KeyCode::DoubleClick, 0, row, column};
}

Key Wheel(bool up, int row, int column) {
    return Key{up ? KeyCode::WheelUp : KeyCode::WheelDown, 0, row, column};
}

// Gives one key per byte, so a character of two UTF-8 bytes becomes two keys.
std::vector<Key> Type(const std::string& text) {
    std::vector<Key> keys;
    for (const char c : text)
        keys.push_back(Char(c));
    return keys;
}

std::vector<Key> Keys(std::initializer_list<std::vector<Key>> steps) {
    std::vector<Key> keys;
    for (const std::vector<Key>& step : steps)
        Append(keys, step);
    return keys;
}

// The two vectors must be distinct, as insert may not read from the vector it grows.
void Append(std::vector<Key>& keys, const std::vector<Key>& more) {
    keys.insert(keys.end(), more.begin(), more.end());
}
