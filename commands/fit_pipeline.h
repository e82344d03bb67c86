#pragma once

#include "commands/fit_output.h"
#include "commands/work_pool.h"
#include "fit/fit_pass.h"
#include "fit/passes.h"

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <string>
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
// until the input ends (the memory of joining grows with the input: about 1.7 KB a pass of
// three points, its measurements and the fit's points most of it).
struct JoinHolding {
    std::vector<std::string> objects;
    std::map<std::string, std::pair<std::vector<Pass>, std::vector<PassResult>>> held;
};

// Passes fitted on one pool of worker threads, started once for the run, while the calling
// thread writes the batch before and reads the next.
struct Pipeline {
    FitOptions fit;
    int threads = 1;
    std::vector<Pass> reading; // passes complete, waiting for a batch to fill
    Formatting formatting;
    std::vector<Pass> fitting; // the batch on the pool, and its results
    std::vector<PassOutput> results;
    bool running = false;                // the batch `fitting` is on the pool
    std::vector<Pass> done;              // the batch before, being written
    std::vector<PassOutput> doneResults; // its results
    JoinHolding joining;
    bool failed = false; // a write failed: nothing more is fitted or written
    WorkPool pool;       // last: its workers end before what they work on goes
};

// Waits for the batch being fitted, starts fitting the passes read (on `threads` workers, or on
// this thread alone for one thread), and writes the batch waited for meanwhile (with --join,
// holds it); at the first write that fails, says why on the error stream and sets
// `pipeline.failed`.
void StartBatch(Pipeline& pipeline, FitOutput& output, Progress& progress);

// Waits for the batch being fitted and writes its results in order (with --join, holds them);
// at the first write that fails, says why on the error stream and sets `pipeline.failed`.
void FinishBatch(Pipeline& pipeline, FitOutput& output, Progress& progress);

// With --join, each object's passes fitted together (objects in parallel) and written, in the
// order of its first; stops at the first failed write as FinishBatch does.
void WriteJoined(Pipeline& pipeline, FitOutput& output);

// Flushes the results and says why on the error stream when they, or the element lines, could
// not be written. False then, with `pipeline.failed` set.
[[nodiscard]] bool FlushWritten(Pipeline& pipeline, FitOutput& output);
