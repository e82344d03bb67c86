#pragma once

#include "commands/fit_output.h"
#include "fit/fit_pass.h"
#include "fit/passes.h"

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Passes fitted together; the next batch is read while one is fitted.
inline constexpr std::size_t BATCH_PASSES = 1024;

// The progress line: passes done and the rate, at most twice a second.
struct Progress {
    bool shown = false;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last = start - std::chrono::seconds(1); // shown at once
    int64_t done = 0;
};

// Shows the progress line on `error` when it is shown and half a second has passed since it
// was last; `final` clears it.
void ShowProgress(Progress& progress, std::ostream& error, bool final);

// With --join: every pass and its fit, by object in the order of their first passes, held
// until the input ends (the memory of joining grows with the input).
struct JoinHolding {
    std::vector<std::string> objects;
    std::map<std::string, std::pair<std::vector<Pass>, std::vector<PassResult>>> held;
};

// Passes fitted on worker threads while the next batch is read.
struct Pipeline {
    FitOptions fit;
    int threads = 1;
    std::vector<Pass> reading; // passes complete, waiting for a batch to fill
    Formatting formatting;
    std::vector<Pass> fitting;
    std::vector<PassOutput> results;
    std::thread runner;
    JoinHolding joining;
};

// Waits for the batch being fitted, then starts fitting the passes read (on `threads` threads
// beside this one, or on this one alone for one thread); their results are written by the
// next FinishBatch.
void StartBatch(Pipeline& pipeline, FitOutput& output, Progress& progress);

// Waits for the batch being fitted and writes its results in order (with --join, holds them).
void FinishBatch(Pipeline& pipeline, FitOutput& output, Progress& progress);

// With --join, each object's passes fitted together and written, in the order of its first.
void WriteJoined(Pipeline& pipeline, FitOutput& output);
