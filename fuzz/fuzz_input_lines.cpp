// Any bytes as an input's lines: the splitter must agree with a plain split of the whole text
// (LF, CR LF or a lone CR end a line, a byte-order mark at the start dropped, lines past the
// limit skipped, a NUL byte the end), read at once and a few bytes per refill.

#include "fuzz/require.h"
#include "observations/input_lines.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Hands out its bytes `step` at a time, so that a CR LF may fall across two refills.
struct ChunkBuffer : std::streambuf {
    ChunkBuffer(std::string_view bytes, std::size_t step) : text(bytes), step(step) {}
    int_type underflow() override {
        if (next == text.size())
            return traits_type::eof();
        char* const at = text.data() + next;
        next += std::min(step, text.size() - next);
        setg(at, at, text.data() + next);
        return traits_type::to_int_type(*at);
    }
    std::string text;
    std::size_t step;
    std::size_t next = 0;
};

// The lines the splitter must give, from the whole text at once.
std::vector<InputLine> ExpectedLines(std::string_view rest) {
    if (rest.substr(0, 3) == "\xEF\xBB\xBF")
        rest.remove_prefix(3);
    std::vector<InputLine> lines;
    while (!rest.empty()) {
        InputLine line;
        line.number = static_cast<int64_t>(lines.size()) + 1;
        const std::size_t end =
            std::min(rest.find_first_of(std::string_view("\r\n\0", 3)), rest.size());
        if (end < rest.size() && rest[end] == '\0') {
            line.kind = InputLineKind::NotText;
            lines.push_back(line);
            break;
        }
        if (end > MAX_LINE_LENGTH)
            line.kind = InputLineKind::TooLong;
        else
            line.text = std::string(rest.substr(0, end));
        lines.push_back(line);
        const bool crLf = rest.substr(end, 2) == "\r\n";
        rest.remove_prefix(std::min(rest.size(), end + (crLf ? 2 : 1)));
    }
    return lines;
}

void CheckReading(std::streambuf& buffer, const std::vector<InputLine>& expected) {
    InputLine line;
    std::size_t count = 0;
    while (NextInputLine(buffer, line)) {
        Require(count < expected.size());
        const InputLine& want = expected[count++];
        Require(line.number == want.number && line.kind == want.kind && line.text == want.text);
    }
    Require(count == expected.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::vector<InputLine> expected = ExpectedLines(bytes);
    std::stringbuf whole{std::string(bytes)};
    CheckReading(whole, expected);
    for (const std::size_t step : {1, 2, 3, 7}) {
        ChunkBuffer chunks(bytes, step);
        CheckReading(chunks, expected);
    }
    return 0;
}
