#pragma once

#include "observations/measurement.h"
#include "observations/site_position.h"

#include <cstdint>
#include <deque>
#include <string>
#include <unordered_map>
#include <vector>

// The observations of one object from one station with no gap longer than the pass gap between
// them, sorted by time, exact repeats of a line left out.
struct Pass {
    std::string object;     // catalogue number as written, or ""
    std::string designator; // international designator as in element lines, or ""
    std::string station;    // four-digit station number
    SitePosition site;
    std::vector<Measurement> measurements; // in time order
    int64_t sequence = 0;                  // 0, 1, 2 ... in the order of the passes' first lines
};

// A pass still taking observations, and its time span.
struct OpenPass {
    Pass pass;
    std::string key;         // its object, designator and station, as PassGrouping.openByKey has it
    double firstMinutes = 0; // MinutesOf the earliest and latest measurement so far
    double lastMinutes = 0;
    std::vector<double> minutes; // MinutesOf each measurement, in the order taken
    int64_t lastLine = 0;        // count of measurements read when it last took one
    bool closed = false;
    bool merged = false; // its measurements went to an earlier pass of its key: it leaves empty
};

// Passes being gathered from a stream of measurements. A measurement joins the open pass of its
// object and station whose time span it lies within the gap of, and starts a new one when there
// is none, so two passes of one object and station may be open at once with their lines
// interleaved; a measurement within the gap of two such passes makes them one. A pass closes at
// the end of the input and, so that it is not held for ever, once it has taken none of the last
// `quietLines` measurements while the input has moved on by more than the gap from its span
// (observations kept in time order), or none of the last `staleLines` whatever their times
// (observations in any order): lines of a pass are gathered however they are interleaved within
// that window. Passes leave in the order of their first lines, so only the passes begun in that
// window (and the closed ones behind a pass still open) are held: memory does not grow with
// the input.
struct PassGrouping {
    double gapMinutes = 30;     // longest gap inside a pass
    int64_t quietLines = 256;   // measurements after which a pass the input's time has left closes
    int64_t staleLines = 16384; // measurements after which any pass closes
    std::deque<OpenPass> open;  // by sequence; front().pass.sequence is the oldest
    // object, designator, station -> the sequences of its open passes, oldest first
    std::unordered_map<std::string, std::vector<int64_t>> openByKey;
    int64_t nextSequence = 0;
    int64_t measurementsRead = 0;
    double latestMinutes = 0; // MinutesOf the measurement read last
    std::string key;          // the last key looked up, its storage reused
};

// Adds `m`, observed from `site`, to its pass, and appends to `ready` every pass that is
// complete and next in input order.
void AddMeasurement(PassGrouping& grouping, Measurement m, const SitePosition& site,
                    std::vector<Pass>& ready);

// Closes every pass still open and appends them all, in input order, to `ready`.
void CloseAllPasses(PassGrouping& grouping, std::vector<Pass>& ready);
