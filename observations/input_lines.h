#pragma once

#include <cstddef>
#include <cstdint>
#include <streambuf>
#include <string>
#include <string_view>

// Longest line of an observation file or a station list, in bytes without its line end: a
// longer line is none of the formats.
inline constexpr std::size_t MAX_LINE_LENGTH = 1024;

// What a reader says, after "FILE:LINE: ", of a TooLong line and of a NotText input.
inline constexpr std::string_view LINE_TOO_LONG = "line longer than 1024 characters";
inline constexpr std::string_view NOT_TEXT = "a NUL byte: not a text file";

// What the line last read turned out to be.
enum class InputLineKind {
    Text,    // at most MAX_LINE_LENGTH bytes: `text` holds it
    TooLong, // longer: `text` is empty, the whole line has been read past
    NotText  // it holds a NUL byte, so the input is binary: `text` is empty, reading stopped
};

// One line of an input and its number, carried from call to call: start each input with a
// fresh one.
struct InputLine {
    std::string text;   // without its line end
    int64_t number = 0; // 1-based number of the line last read; 0 before the first
    InputLineKind kind = InputLineKind::Text;
    std::string ahead;       // bytes taken from the buffer beyond the line last read
    std::size_t aheadAt = 0; // the first of them not yet read
};

// Reads the next line of `buffer` into `line` and counts it; false at the end of the input,
// and on every call after a NotText line (the caller refuses such an input). LF, CR LF and a
// lone CR each end a line; the last line needs none. A UTF-8 byte-order mark at the start of
// the input is dropped. A line longer than MAX_LINE_LENGTH is read to its end without being
// kept, so memory stays bounded whatever the input, and a NUL byte stops the reading at once.
// What the buffer already holds is taken in blocks into `line` (never waiting for more input
// than one byte, as reading byte by byte would): read each input through one InputLine alone.
[[nodiscard]] bool NextInputLine(std::streambuf& buffer, InputLine& line);
