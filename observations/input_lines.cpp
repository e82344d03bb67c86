#include "observations/input_lines.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF"; // U+FEFF in UTF-8
constexpr int END = std::char_traits<char>::eof();

// Largest block taken from the buffer at once, bytes.
constexpr std::streamsize BLOCK = 4096;

// Keeps the `count` bytes at `bytes` in the line, or marks the line too long once they would
// pass the limit.
void Keep(InputLine& line, const char* bytes, std::size_t count) {
    if (line.kind == InputLineKind::TooLong)
        return;
    if (line.text.size() + count > MAX_LINE_LENGTH) {
        line.kind = InputLineKind::TooLong;
        line.text.clear();
        return;
    }
    line.text.append(bytes, count);
}

// The next byte of the input, or END: from the bytes taken ahead, else from a block of what
// the buffer holds, else from the buffer itself (which may wait for input).
int Take(std::streambuf& buffer, InputLine& line) {
    if (line.aheadAt < line.ahead.size())
        return std::char_traits<char>::to_int_type(line.ahead[line.aheadAt++]);
    line.ahead.clear();
    line.aheadAt = 0;
    const std::streamsize held = buffer.in_avail();
    if (held > 0) {
        line.ahead.resize(static_cast<std::size_t>(std::min(held, BLOCK)));
        line.ahead.resize(static_cast<std::size_t>(
            buffer.sgetn(line.ahead.data(), static_cast<std::streamsize>(line.ahead.size()))));
        if (!line.ahead.empty())
            return std::char_traits<char>::to_int_type(line.ahead[line.aheadAt++]);
    }
    return buffer.sbumpc();
}

// The next byte without taking it, or END.
int Peek(std::streambuf& buffer, const InputLine& line) {
    if (line.aheadAt < line.ahead.size())
        return std::char_traits<char>::to_int_type(line.ahead[line.aheadAt]);
    return buffer.sgetc();
}

// Keeps the ordinary bytes taken ahead, up to the first line end or NUL byte among them.
void KeepRun(InputLine& line) {
    const std::string& ahead = line.ahead;
    std::size_t end = line.aheadAt;
    while (end < ahead.size() && ahead[end] != '\n' && ahead[end] != '\r' && ahead[end] != '\0')
        ++end;
    Keep(line, ahead.data() + line.aheadAt, end - line.aheadAt);
    line.aheadAt = end;
}

} // namespace

bool NextInputLine(std::streambuf& buffer, InputLine& line) {
    if (line.kind == InputLineKind::NotText)
        return false;
    line.text.clear();
    line.kind = InputLineKind::Text;
    int c = Take(buffer, line);
    if (line.number == 0) {
        // The bytes of a mark at the start are taken; as far as they are not one, they are text.
        std::size_t matched = 0;
        while (matched < BYTE_ORDER_MARK.size() &&
               c == std::char_traits<char>::to_int_type(BYTE_ORDER_MARK[matched])) {
            ++matched;
            c = Take(buffer, line);
        }
        if (matched < BYTE_ORDER_MARK.size())
            line.text.assign(BYTE_ORDER_MARK.substr(0, matched));
    }
    if (c == END && line.text.empty())
        return false;
    ++line.number;
    for (; c != END && c != '\n'; c = Take(buffer, line)) {
        if (c == '\r') {
            if (Peek(buffer, line) == '\n')
                std::ignore = Take(buffer, line); // CR LF is one line end
            break;
        }
        if (c == '\0') {
            line.kind = InputLineKind::NotText;
            line.text.clear();
            return true;
        }
        const char byte = static_cast<char>(c);
        Keep(line, &byte, 1);
        KeepRun(line);
    }
    return true;
}
