#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Where the command reads and writes: results on the output, messages and the progress line on
// the error stream.
struct FitStreams {
    std::istream* input = nullptr;  // read for "-" or when no file is named
    std::ostream* output = nullptr; // the table or the JSON lines
    std::ostream* error = nullptr;  // "FILE:LINE: what is wrong", warnings, progress
    bool errorIsTerminal = false;   // the progress line is shown only on a terminal
};

// Exit statuses of the command.
inline constexpr int FIT_ALL_SOLVED = 0;    // every pass solved, every line read
inline constexpr int FIT_SOME_UNSOLVED = 1; // a pass not solved, or a line skipped
inline constexpr int FIT_USAGE_ERROR = 2;   // bad options, or a file that cannot be read or written

// Runs `tarnex fit` with the arguments that follow "fit": reads the observation files as a
// stream, groups them into passes, fits every pass (on several threads, the output kept in the
// order of the input) and writes the table or the JSON lines, and the element lines when asked.
// Returns one of the exit statuses above.
[[nodiscard]] int RunFitCommand(const std::vector<std::string>& arguments,
                                const FitStreams& streams);
