#pragma once

#include "fit/fit_pass.h"
#include "fit/mean_orbit.h"

#include <iosfwd>
#include <string>
#include <vector>

// Where a fit reads and writes: results on the output, messages and the progress line on the
// error stream.
struct FitStreams {
    std::istream* input = nullptr;  // read for "-" or when no file is named
    std::ostream* output = nullptr; // the table or the JSON lines
    std::ostream* error = nullptr;  // "FILE:LINE: what is wrong", warnings, progress
    bool errorIsTerminal = false;   // the progress line is shown only on a terminal
    bool inputIsTerminal = false;   // the input is read from a terminal: a note says so
};

// Exit statuses of a fit.
inline constexpr int FIT_ALL_SOLVED = 0;    // every pass solved, every line read
inline constexpr int FIT_SOME_UNSOLVED = 1; // a pass not solved, or a line skipped
inline constexpr int FIT_USAGE_ERROR = 2;   // bad options, or a file that cannot be read or written

// The form of the element lines written for the solved passes.
enum class ElementLineStyle {
    Published, // the published two-line format with checksums
    Tarnex     // the interactive program's save: name line and two lines, CR LF
};

// What a fit is asked to do: the options of `tarnex fit` as a record, so that the fit can be
// driven without argument strings.
struct FitRequest {
    std::vector<std::string> files; // observation files in order; none, or "-", the input
    std::string sitesFile;          // station list, or ""
    std::string siteFile;           // site file for every station not in the list, or ""
    FitOptions fit;                 // the starting heights, given or searched
    double gapMinutes = 30;         // longest gap inside one pass, minutes
    bool json = false;              // one JSON line a result instead of the table
    std::string tleFile;            // where the element lines are appended; "" for none
    ElementLineStyle tleStyle = ElementLineStyle::Published;
    int threads = 1;                       // threads fitting passes, 1 to 1024
    bool join = false;                     // all passes of each object fitted as one orbit
    DragOption drag;                       // the drag term of the mean-element fits
    std::string updateFile;                // element sets the mean-element fits start from, or ""
    std::vector<std::string> catalogFiles; // a catalogue each pass is identified against
    bool residuals = false;                // each result's points listed under its table row
    bool wide = false;                     // the table's 157-column rows instead of 80
};

// Runs the fit of `request`: reads the observation files as a stream, groups them into passes,
// fits every pass (on `threads` threads, the output kept in the order of the input), or with
// `join` every object's passes together, and writes the table or the JSON lines, and the
// element lines when asked. Returns one of the exit statuses above.
[[nodiscard]] int RunFit(const FitRequest& request, const FitStreams& streams);
