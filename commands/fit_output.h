#pragma once

#include "commands/fit_request.h"
#include "fit/pass_result.h"
#include "fit/passes.h"
#include "identify/catalog.h"

#include <cstdint>
#include <fstream>
#include <iosfwd>
#include <string>
#include <vector>

// What is written for each result.
struct Formatting {
    bool json = false;
    bool elementLines = false; // --tle given
    bool tarnexStyle = false;
    bool join = false; // --join: the passes' fits are kept to be joined, nothing written yet
    bool meanElements = false; // the SGP4/SDP4 mean elements are written (JSON, published lines)
    DragOption drag;           // their drag term
    const Catalog* update = nullptr;  // sets they start from (--update), or none
    const Catalog* catalog = nullptr; // sets each pass is identified against (--catalog), or none
    bool residuals = false;           // the observers' listing of every point under each row
    bool wide = false;                // the table's row of every pass on one line (--wide)
};

// The texts of one result, made on a worker thread.
struct PassOutput {
    bool solved = false;
    std::string text;         // the table row or JSON line
    std::string elementLines; // the lines for --tle, when solved
    std::string problem;      // why the element lines could not be made, or ""
    PassResult result;        // with --join, the fit, to be joined with the object's others
};

// The texts of the result of `pass` (or of passes fitted together when `parts` is not empty),
// its mean elements fitted first when they are written (from the newest set of the object in
// formatting.update not after the epoch, when there is one).
[[nodiscard]] PassOutput Format(const Pass& pass, PassResult result, const Formatting& formatting,
                                const std::vector<PassSummary>& parts);

// The results as they are written, and what they add up to.
struct FitOutput {
    std::ostream* out = nullptr;
    std::ostream* error = nullptr;
    Formatting formatting;
    std::ofstream tle;
    std::string tlePath;
    bool tleUnended = false; // the file's last line has no line end: one goes first
    int64_t solved = 0;
    int64_t unsolved = 0;
};

// The output of `request` on `streams`, the element-line file opened for appending when asked.
// False, with "tarnex: FILE: why" on the error stream, when it cannot be.
[[nodiscard]] bool OpenOutput(const FitRequest& request, const FitStreams& streams,
                              FitOutput& output);

// Writes the texts of one result and counts it.
void WriteOutput(FitOutput& output, const PassOutput& pass);

// Flushes the results and the element lines. False, with a message on the error stream, when
// either could not be written.
[[nodiscard]] bool FinishOutput(FitOutput& output);
