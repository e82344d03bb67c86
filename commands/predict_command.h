#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// Where `tarnex predict` writes: results on the output, messages on the error stream.
struct PredictStreams {
    std::ostream* output = nullptr; // the table or the JSON lines
    std::ostream* error = nullptr;  // "FILE:LINE: what is wrong", refusals of the model
};

// Exit statuses of the command.
inline constexpr int PREDICT_ALL_DONE = 0;     // every set predicted at every time
inline constexpr int PREDICT_SOME_SKIPPED = 1; // a line of the element file skipped, or a set
                                               // the model refused at its epoch or a time
inline constexpr int PREDICT_USAGE_ERROR = 2;  // bad options, an unknown station, or a file that
                                               // cannot be read or written

// Runs `tarnex predict` with the arguments that follow "predict": reads the element sets and the
// station, and writes for every set (in the file's order, computed on several threads) its look
// angles at each time from --from to --to every --step seconds, or with --passes its passes over
// the station. Returns one of the exit statuses above.
[[nodiscard]] int RunPredictCommand(const std::vector<std::string>& arguments,
                                    const PredictStreams& streams);
