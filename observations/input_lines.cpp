#include "observations/input_lines.h"

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF"; // U+FEFF in UTF-8
constexpr int END = std::char_traits<char>::eof();

// Keeps byte c of the line, or marks the line too long once it would pass the limit.
void Keep(InputLine& line, int c) {
    if (line.kind == InputLineKind::TooLong)
        return;
    if (line.text.size() == MAX_LINE_LENGTH) {
        line.kind = InputLineKind::TooLong;
        line.text.clear();
        return;
    }
    line.text.push_back(static_cast<char>(c));
}

} // namespace

bool NextInputLine(std::streambuf& buffer, InputLine& line) {
    if (line.kind == InputLineKind::NotText)
        return false;
    line.text.clear();
    line.kind = InputLineKind::Text;
    // The mark is looked for in the first three bytes of the input only.
    bool markPossible = line.number == 0;
    int c = buffer.sbumpc();
    if (c == END)
        return false;
    ++line.number;
    for (; c != END && c != '\n'; c = buffer.sbumpc()) {
        if (c == '\r') {
            if (buffer.sgetc() == '\n')
                buffer.sbumpc(); // CR LF is one line end
            break;
        }
        if (c == '\0') {
            line.kind = InputLineKind::NotText;
            line.text.clear();
            return true;
        }
        Keep(line, c);
        if (markPossible && line.text.size() == BYTE_ORDER_MARK.size()) {
            markPossible = false;
            if (line.text == BYTE_ORDER_MARK)
                line.text.clear();
        }
    }
    return true;
}
