#pragma once

// Reading element-set files: sets of two lines with an optional name line before them.

#include "elsets/element_set.h"

#include <istream>
#include <string>
#include <vector>

// What reading a file gives: the sets that read, and a message for each one skipped.
struct ElementSetReading {
    std::vector<ElementSetEntry> entries; // in file order
    std::vector<std::string> messages;    // "FILE:LINE: what is wrong", in file order
};

struct ElementSetReadOptions {
    bool checkChecksums = true; // column 69 must hold the line's checksum
};

// Lines longer than this are no element-set lines; the rest of such a line is not kept.
inline const std::size_t MAX_ELEMENT_LINE_LENGTH = 512;

// Reads the sets of `in`, named `fileName` in the messages. Lines end in LF, CR LF or a lone
// CR. A line 1 (starting "1 ") must be followed by its line 2 (starting "2 ") with the same
// catalogue number; the line just before line 1, when it is neither blank, a "#" comment nor
// a set line, is the set's name (a leading "0 " and trailing blanks dropped). A set with a bad
// field, a wrong checksum, a line 1 without its line 2 or numbers that differ, a line 2 alone
// and a line longer than MAX_ELEMENT_LINE_LENGTH each get a message and are skipped; the rest
// read. Input holding a NUL byte is binary: no sets, and one message.
[[nodiscard]] ElementSetReading ReadElementSets(std::istream& in, const std::string& fileName,
                                                const ElementSetReadOptions& options = {});

// Reads the file at `path` as ReadElementSets does; a file that cannot be opened or read gives
// one message "PATH: cannot read: reason" and no sets.
[[nodiscard]] ElementSetReading ReadElementSetFile(const std::string& path,
                                                   const ElementSetReadOptions& options = {});
