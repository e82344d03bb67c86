#pragma once

#include "results/format.h"

#include <string>

// The three lines of one save, each without its line end.
struct ElementLines {
    std::string nameLine; // the satellite name, 20 characters
    std::string line1;    // 69 characters: identifier and epoch
    std::string line2;    // 69 characters: the six elements
};

// `text` filled with blanks on the right, or cut, to exactly `width` characters.
[[nodiscard]] std::string FitToWidth(const std::string& text, std::size_t width);

// The name line and the two lines of the element set for a name, an identifier (blank-filled
// or cut to 20 and 6 characters here) and the result texts.
[[nodiscard]] ElementLines BuildElementLines(const std::string& name, const std::string& identifier,
                                             const ResultTexts& texts);

// The bytes of one save: the three lines, each ended by CR LF.
[[nodiscard]] std::string ElementBlock(const ElementLines& lines);

// Adds the three lines, each ended by CR LF, at the end of the file that `fileSpec` names,
// creating it (mode 0644 less the umask) when it is missing; an existing file is never
// truncated. The lines go out in one piece: when the write fails, the file is cut back to the
// size it had, so a failed save leaves it as it was. Refuses a directory, a FIFO, a socket, a
// block device and a terminal with 75. Raises 64 or 68 as HostPath does, 76 for a missing
// directory, and the number ErrorFromErrno gives for any other failure of the system (61 for a
// full disk).
void AppendElementLines(const std::string& fileSpec, const ElementLines& lines);
