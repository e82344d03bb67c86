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
    int c = buffer.sbumpc();
    if (line.number == 0) {
        // The bytes of a mark at the start are taken; as far as they are not one, they are text.
        std::size_t matched = 0;
        while (matched < BYTE_ORDER_MARK.size() &&
               c == std::char_traits<char>::to_int_type(BYTE_ORDER_MARK[matched])) {
            ++matched;
            c = buffer.sbumpc();
        }
        if (matched < BYTE_ORDER_MARK.size())
            line.text.assign(BYTE_ORDER_MARK.substr(0, matched));
    }
    if (c == END && line.text.empty())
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
    }
    return true;
}
