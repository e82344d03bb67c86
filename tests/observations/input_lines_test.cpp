#include "observations/input_lines.h"
#include "tests/observations/endless_zeros.h"

#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Hands out its text one byte per refill, as a pipe may: a CR LF falls across two refills.
struct TrickleBuffer : std::streambuf {
    explicit TrickleBuffer(std::string bytes) : text(std::move(bytes)) {}
    int_type underflow() override {
        if (next == text.size())
            return traits_type::eof();
        char* const at = text.data() + next++;
        setg(at, at, at + 1);
        return traits_type::to_int_type(*at);
    }
    std::string text;
    std::size_t next = 0;
};

// Every line of `buffer`, checking that each is counted in turn.
std::vector<InputLine> LinesOf(std::streambuf& buffer) {
    std::vector<InputLine> lines;
    InputLine line;
    while (NextInputLine(buffer, line)) {
        EXPECT_EQ(line.number, static_cast<int64_t>(lines.size()) + 1);
        lines.push_back(line);
    }
    return lines;
}

// The lines of `bytes`, read at once and a byte per refill; both must agree.
std::vector<InputLine> LinesOf(const std::string& bytes) {
    std::stringbuf whole(bytes);
    TrickleBuffer trickle(bytes);
    const std::vector<InputLine> lines = LinesOf(whole);
    const std::vector<InputLine> trickled = LinesOf(trickle);
    EXPECT_EQ(trickled.size(), lines.size());
    for (std::size_t i = 0; i < lines.size() && i < trickled.size(); ++i) {
        EXPECT_EQ(trickled[i].text, lines[i].text);
        EXPECT_EQ(trickled[i].kind, lines[i].kind);
    }
    return lines;
}

std::vector<std::string> TextsOf(const std::string& bytes) {
    std::vector<std::string> texts;
    for (const InputLine& line : LinesOf(bytes)) {
        EXPECT_EQ(line.kind, InputLineKind::Text);
        texts.push_back(line.text);
    }
    return texts;
}

const std::string MARK = "\xEF\xBB\xBF";

TEST(NextInputLine, EndsLinesAtLfCrLfAndALoneCr) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\nb", {"a", "b"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"\n\n", {"", ""}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}}, // LF CR is two line ends
        {"a\r\r\nb", {"a", "", "b"}},
        {" tabs\tand blanks \n", {" tabs\tand blanks "}},
        {"\xff\xfe\x01\n", {"\xff\xfe\x01"}}, // any byte but NUL is text
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextsOf(c.bytes), c.lines) << '"' << c.bytes << '"';
}

TEST(NextInputLine, DropsAByteOrderMarkAtTheStartOnly) {
    struct Case {
        std::string bytes;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {MARK + "4171 CB\n0433 GR", {"4171 CB", "0433 GR"}},
        {MARK + "\r\nx", {"", "x"}},
        {MARK + MARK + "x", {MARK + "x"}},
        {"x\n" + MARK + "y", {"x", MARK + "y"}},
        {"\xEF\xBBx", {"\xEF\xBBx"}}, // not the whole mark
        {"\xEF\xBB", {"\xEF\xBB"}},
        {"\xEF\xBB\r\n", {"\xEF\xBB"}},
        {MARK, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextsOf(c.bytes), c.lines) << '"' << c.bytes << '"';
}

TEST(NextInputLine, CountsTheLimitWithoutTheLineEndAndSkipsALongerLineWhole) {
    const std::string longest(MAX_LINE_LENGTH, 'x');
    for (const std::string end : {"", "\n", "\r\n", "\r"}) {
        const std::string next = end.empty() ? "" : "next"; // a last line without a line end
        for (const std::string& first : {longest, MARK + longest}) {
            const std::vector<InputLine> lines = LinesOf(first + end + next);
            ASSERT_EQ(lines.size(), end.empty() ? 1u : 2u);
            EXPECT_EQ(lines[0].kind, InputLineKind::Text);
            EXPECT_EQ(lines[0].text, longest);
        }
        const std::vector<InputLine> lines = LinesOf(longest + "y" + end + next);
        ASSERT_EQ(lines.size(), end.empty() ? 1u : 2u);
        EXPECT_EQ(lines[0].kind, InputLineKind::TooLong);
        EXPECT_EQ(lines[0].text, "");
        if (!end.empty()) {
            EXPECT_EQ(lines[1].kind, InputLineKind::Text);
            EXPECT_EQ(lines[1].text, "next");
        }
    }
    // A line of megabytes is read past as a whole; the line after it is the next line.
    const std::vector<InputLine> lines =
        LinesOf(std::string(3 << 20, 'x') + "\r\n0433 GR\n" + std::string(2000, 'y'));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].kind, InputLineKind::TooLong);
    EXPECT_EQ(lines[1].text, "0433 GR");
    EXPECT_EQ(lines[2].kind, InputLineKind::TooLong);
}

TEST(NextInputLine, StopsAtANulByte) {
    std::istringstream in(std::string("4171 CB\nab\0cd\nmore\n", 19));
    InputLine line;
    ASSERT_TRUE(NextInputLine(*in.rdbuf(), line));
    EXPECT_EQ(line.kind, InputLineKind::Text);
    ASSERT_TRUE(NextInputLine(*in.rdbuf(), line));
    EXPECT_EQ(line.kind, InputLineKind::NotText);
    EXPECT_EQ(line.number, 2);
    EXPECT_EQ(line.text, "");
    EXPECT_FALSE(NextInputLine(*in.rdbuf(), line)); // the rest is not read
    EXPECT_EQ(line.number, 2);

    // Endless zeros end at the first byte, within an overlong line too.
    EndlessZeros zeros;
    InputLine zero;
    ASSERT_TRUE(NextInputLine(zeros, zero));
    EXPECT_EQ(zero.kind, InputLineKind::NotText);
    EXPECT_FALSE(NextInputLine(zeros, zero));
    std::istringstream overlong(std::string(5000, 'x') + std::string(1, '\0'));
    InputLine cut;
    ASSERT_TRUE(NextInputLine(*overlong.rdbuf(), cut));
    EXPECT_EQ(cut.kind, InputLineKind::NotText);
}

} // namespace
