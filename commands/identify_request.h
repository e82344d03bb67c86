#pragma once

// `tarnex identify` as a record: which catalogue object each pass of observers' files is.

#include "identify/identify_pass.h"

#include <iosfwd>
#include <string>
#include <vector>

// Where an identification reads and writes: results on the output, messages on the error stream.
struct IdentifyStreams {
    std::istream* input = nullptr;  // read for "-" or when no file is named
    std::ostream* output = nullptr; // the table or the JSON lines
    std::ostream* error = nullptr;  // "FILE:LINE: what is wrong", warnings
};

// Exit statuses of an identification.
inline constexpr int IDENTIFY_ALL_IDENTIFIED = 0; // every pass identified, every line read
inline constexpr int IDENTIFY_SOME_NOT = 1;       // a pass without a match, or a line skipped
                                                  // (of the observations or the catalogue)
inline constexpr int IDENTIFY_USAGE_ERROR = 2;    // bad options, a file that cannot be read, a
                                                  // catalogue without a set, a failed write

// What an identification is asked to do.
struct IdentifyRequest {
    std::vector<std::string> files;        // observation files in order; none, or "-", the input
    std::vector<std::string> catalogFiles; // element-set files, read in order into one catalogue
    std::string sitesFile;                 // station list, or ""
    std::string siteFile;                  // site file for every station not in the list, or ""
    IdentifyOptions identify;              // tolerances, age limit, candidates kept
    double gapMinutes = 30;                // longest gap inside one pass, minutes
    bool json = false;                     // one JSON line a pass instead of the table
    int threads = 1;                       // threads identifying passes, 1 to 1024
};

// Runs the identification of `request`: reads the catalogue (its faulty lines reported as
// "FILE:LINE: ..." and the rest read), then the observation files as a stream grouped into
// passes as the fit groups them, identifies every pass (on `threads` threads, the output in the
// order of the input) and writes the table or the JSON lines. Returns one of the statuses above.
[[nodiscard]] int RunIdentify(const IdentifyRequest& request, const IdentifyStreams& streams);
