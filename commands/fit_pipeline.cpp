#include "commands/fit_pipeline.h"

#include "fit/join.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ostream>

namespace {

PassOutput FitAndFormat(const Pass& pass, const FitOptions& options, const Formatting& formatting) {
    if (!formatting.join)
        return Format(pass, FitPass(pass, options), formatting, {});
    PassOutput output;
    output.result = FitPass(pass, options);
    return output;
}

// Objects joined together at a time: their outputs are held until all are written.
constexpr std::size_t JOIN_BATCH_OBJECTS = 256;

// Fits `passes` into `results`, one for one, on the pool's workers (or on this thread alone
// for one thread); returns before they are done when they run on the pool. Without --join a
// pass is emptied once fitted: its memory goes on the worker, not on the thread that writes.
void StartFitting(Pipeline& pipeline, std::vector<Pass>& passes,
                  std::vector<PassOutput>& results) {
    results.clear();
    results.resize(passes.size());
    const auto fit = [&passes, &results, &pipeline](std::size_t i) {
        results[i] = FitAndFormat(passes[i], pipeline.fit, pipeline.formatting);
        if (!pipeline.formatting.join)
            passes[i] = Pass{};
    };
    pipeline.running = StartTasksOn(pipeline.pool, pipeline.threads, passes.size(), fit);
}

// Waits for the fits started last, when they are on the pool.
void WaitFitting(Pipeline& pipeline) {
    if (pipeline.running)
        WaitTasks(pipeline.pool);
    pipeline.running = false;
}

// True when everything written so far went out; else says why on the error stream (the
// system's reason, taken at once from errno) and sets `pipeline.failed`.
bool Written(Pipeline& pipeline, FitOutput& output) {
    const bool results = static_cast<bool>(*output.out);
    if (results && (!output.formatting.elementLines || output.tle))
        return true;
    const int why = errno;
    pipeline.failed = true;
    *output.error << "tarnex: "
                  << (results ? output.tlePath + ": the element lines" : std::string("the results"))
                  << " could not be written";
    if (why != 0)
        *output.error << ": " << std::strerror(why);
    *output.error << "\n";
    return false;
}

// Writes one result; false, having said why, when the write failed.
bool WriteChecked(Pipeline& pipeline, FitOutput& output, const PassOutput& fitted) {
    errno = 0;
    WriteOutput(output, fitted);
    return Written(pipeline, output);
}

// Writes one fitted pass, or with --join holds it and its fit.
// False, having said why, when the write failed.
bool WritePass(Pipeline& pipeline, FitOutput& output, Pass& pass, PassOutput& fitted) {
    if (!output.formatting.join)
        return WriteChecked(pipeline, output, fitted);
    const std::string key = pass.object + "/" + pass.designator;
    auto [place, added] = pipeline.joining.held.try_emplace(key);
    if (added)
        pipeline.joining.objects.push_back(key);
    // Held to the end of the input: without the room their vectors grew into.
    pass.measurements.shrink_to_fit();
    fitted.result.points.shrink_to_fit();
    fitted.result.residuals.shrink_to_fit();
    place->second.first.push_back(std::move(pass));
    place->second.second.push_back(std::move(fitted.result));
    return true;
}

} // namespace

void ShowProgress(Progress& progress, std::ostream& error, bool final) {
    if (!progress.shown)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (final) {
        error << "\r\x1b[K" << std::flush;
        return;
    }
    if (now - progress.last < std::chrono::milliseconds(500))
        return;
    progress.last = now;
    const double seconds = std::chrono::duration<double>(now - progress.start).count();
    char text[96];
    std::snprintf(text, sizeof text, "\r%lld passes, %.0f passes/s\x1b[K",
                  static_cast<long long>(progress.done),
                  static_cast<double>(progress.done) / std::max(seconds, 1e-3));
    error << text << std::flush;
}

namespace {

// Moves the batch the workers fitted last (waited for) to `done`, for writing.
void TakeFitted(Pipeline& pipeline) {
    WaitFitting(pipeline);
    pipeline.done.swap(pipeline.fitting);
    pipeline.doneResults.swap(pipeline.results);
    pipeline.fitting.clear();
    pipeline.results.clear();
}

// Writes the batch in `done` in order (with --join, holds it), up to a write that fails.
void WriteDone(Pipeline& pipeline, FitOutput& output, Progress& progress) {
    for (std::size_t i = 0; i < pipeline.doneResults.size() && !pipeline.failed; ++i)
        if (!WritePass(pipeline, output, pipeline.done[i], pipeline.doneResults[i]))
            break;
    progress.done += static_cast<int64_t>(pipeline.done.size());
    pipeline.done.clear();
    pipeline.doneResults.clear();
    ShowProgress(progress, *output.error, false);
}

} // namespace

void FinishBatch(Pipeline& pipeline, FitOutput& output, Progress& progress) {
    TakeFitted(pipeline);
    WriteDone(pipeline, output, progress);
}

void StartBatch(Pipeline& pipeline, FitOutput& output, Progress& progress) {
    TakeFitted(pipeline);
    if (pipeline.failed) {
        pipeline.reading.clear();
        return;
    }
    // The workers fit the passes read while the batch before is written.
    pipeline.fitting.swap(pipeline.reading);
    StartFitting(pipeline, pipeline.fitting, pipeline.results);
    WriteDone(pipeline, output, progress);
    if (pipeline.failed)
        WaitFitting(pipeline); // nothing more is written: the batch started is not waited for later
}

void WriteJoined(Pipeline& pipeline, FitOutput& output) {
    const std::vector<std::string>& objects = pipeline.joining.objects;
    std::vector<PassOutput> joined;
    for (std::size_t first = 0; first < objects.size() && !pipeline.failed;
         first += JOIN_BATCH_OBJECTS) {
        const std::size_t count = std::min(JOIN_BATCH_OBJECTS, objects.size() - first);
        joined.assign(count, PassOutput{});
        const auto join = [&](std::size_t i) {
            const auto& [passes, results] = pipeline.joining.held.at(objects[first + i]);
            const JoinedPasses together = JoinPasses(passes, results);
            joined[i] =
                Format(together.combined, together.result, output.formatting, together.parts);
        };
        RunTasks(pipeline.pool, pipeline.threads, count, join);
        for (const PassOutput& one : joined)
            if (!WriteChecked(pipeline, output, one))
                break;
    }
    pipeline.joining.held.clear();
    pipeline.joining.objects.clear();
}

bool FlushWritten(Pipeline& pipeline, FitOutput& output) {
    errno = 0;
    output.out->flush();
    if (output.formatting.elementLines)
        output.tle.flush();
    return Written(pipeline, output);
}
