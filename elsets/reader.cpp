#include "elsets/reader.h"

#include "elsets/set_lines.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

// One line of the input, without its line end.
struct InputLine {
    std::string text;     // at most MAX_ELEMENT_LINE_LENGTH characters
    int number = 0;       // from 1
    bool tooLong = false; // more characters followed, not kept
    bool binary = false;  // it holds a NUL byte
};

// The next line of `in`; false at the end of the input.
bool NextLine(std::streambuf& in, InputLine& line) {
    line.text.clear();
    line.tooLong = false;
    line.binary = false;
    int c = in.sbumpc();
    // End of input counts only before a first character, so a last line without a line end is
    // still returned and a final line end adds no empty line.
    if (c == std::char_traits<char>::eof())
        return false;
    // The caller passes the same InputLine again, so the number runs on while the other fields
    // start afresh.
    ++line.number;
    for (; c != std::char_traits<char>::eof(); c = in.sbumpc()) {
        if (c == '\n')
            break;
        if (c == '\r') {
            if (in.sgetc() == '\n')
                in.sbumpc();
            break;
        }
        if (c == 0)
            line.binary = true;
        if (line.text.size() < MAX_ELEMENT_LINE_LENGTH)
            line.text.push_back(static_cast<char>(c));
        else
            line.tooLong = true;
    }
    return true;
}

bool StartsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The name of a name line: a leading "0 " and the trailing blanks dropped.
std::string NameOf(const std::string& line) {
    std::string name = StartsWith(line, "0 ") ? line.substr(2) : line;
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t'))
        name.pop_back();
    return name;
}

bool IsBlankOrComment(const std::string& line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first == std::string::npos || line[first] == '#';
}

// What the reading holds between lines.
struct ReaderState {
    const std::string& fileName;
    const ElementSetReadOptions& options;
    ElementSetReading reading;
    std::optional<std::string> name; // the line just before, if it can be a name
    std::optional<InputLine> line1;  // a line 1 waiting for its line 2
};

void Message(ReaderState& state, int line, const std::string& text) {
    state.reading.messages.push_back(state.fileName + ":" + std::to_string(line) + ": " + text);
}

// Reads the set of a line 1 and the line 2 after it.
void ReadSet(ReaderState& state, const InputLine& line1, const InputLine& line2) {
    ElementSetEntry entry;
    entry.line = line1.number;
    entry.name = state.name.value_or("");
    std::string problem = ReadLine1(line1.text, state.options.checkChecksums, entry);
    if (!problem.empty()) {
        Message(state, line1.number, problem);
        return;
    }
    int number = 0;
    problem = ReadLine2(line2.text, state.options.checkChecksums, entry, number);
    if (!problem.empty()) {
        Message(state, line2.number, problem);
        return;
    }
    if (number != entry.catalogNumber) {
        Message(state, line2.number,
                "catalogue number " + std::to_string(number) + " differs from line 1's " +
                    std::to_string(entry.catalogNumber));
        return;
    }
    state.reading.entries.push_back(std::move(entry));
}

// Takes one line: completes a waiting line 1, starts a set, or keeps a possible name.
void TakeLine(ReaderState& state, const InputLine& line) {
    if (state.line1) {
        // The waiting line is taken out first, so no path below can report or use it twice.
        const InputLine line1 = std::move(*state.line1);
        state.line1.reset();
        if (!line.tooLong && StartsWith(line.text, "2 ")) {
            ReadSet(state, line1, line);
            state.name.reset();
            return;
        }
        // The current line is not used up here: when a second "1 " line follows the first, the
        // first is reported and the second can still pair, though without a name.
        Message(state, line1.number, "line 1 without its line 2");
        state.name.reset();
    }
    // Tested before the prefixes, since the kept 512 characters of such a line may well start with
    // "1 ".
    if (line.tooLong) {
        Message(state, line.number,
                "line longer than " + std::to_string(MAX_ELEMENT_LINE_LENGTH) + " characters");
        state.name.reset();
    } else if (StartsWith(line.text, "1 ")) {
        state.line1 = line;
    } else if (StartsWith(line.text, "2 ")) {
        Message(state, line.number, "line 2 without its line 1");
        state.name.reset();
    } else if (IsBlankOrComment(line.text)) {
        state.name.reset();
    } else {
        state.name = NameOf(line.text);
    }
}

} // namespace

ElementSetReading ReadElementSets(std::istream& in, const std::string& fileName,
                                  const ElementSetReadOptions& options) {
    ReaderState state{fileName, options, {}, std::nullopt, std::nullopt};
    std::streambuf* buffer = in.rdbuf();
    InputLine line;
    while (buffer != nullptr && NextLine(*buffer, line)) {
        if (line.binary) {
            ElementSetReading refused;
            refused.messages.push_back(fileName + ":" + std::to_string(line.number) +
                                       ": binary data (a NUL byte), not element-set lines");
            return refused;
        }
        TakeLine(state, line);
    }
    if (state.line1)
        Message(state, state.line1->number, "line 1 without its line 2");
    // A member is not moved by a plain return, so std::move spares copying both vectors.
    return std::move(state.reading);
}

ElementSetReading ReadElementSetFile(const std::string& path,
                                     const ElementSetReadOptions& options) {
    std::error_code code;
    // With an error code a missing path gives false instead of an exception, and the open below
    // reports it.
    if (std::filesystem::is_directory(path, code)) {
        ElementSetReading refused;
        refused.messages.push_back(path + ": cannot read: a directory");
        return refused;
    }
    // Binary mode keeps CR and LF as they are in the file, for NextLine to interpret.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ElementSetReading failed;
        failed.messages.push_back(path + ": cannot read: " + std::strerror(errno));
        return failed;
    }
    return ReadElementSets(in, path, options);
}
