#include "commands/fit_pipeline.h"

#include "fit/join.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <ostream>

namespace {

PassOutput FitAndFormat(const Pass& pass, const FitOptions& options, const Formatting& formatting) {
    if (!formatting.join)
        return Format(pass, FitPass(pass, options), formatting, {});
    PassOutput output;
    output.result = FitPass(pass, options);
    return output;
}

void FitBatch(const std::vector<Pass>& passes, std::vector<PassOutput>& results,
              const FitOptions& options, const Formatting& formatting, int threads) {
    results.assign(passes.size(), PassOutput{});
    std::atomic<std::size_t> next{0};
    const auto work = [&] {
        for (std::size_t i = next++; i < passes.size(); i = next++)
            results[i] = FitAndFormat(passes[i], options, formatting);
    };
    std::vector<std::jthread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back(work);
    work();
}

// Writes one fitted pass, or with --join holds it and its fit.
void WritePass(Pipeline& pipeline, FitOutput& output, Pass& pass, PassOutput& fitted) {
    if (!output.formatting.join) {
        WriteOutput(output, fitted);
        return;
    }
    const std::string key = pass.object + "/" + pass.designator;
    auto [place, added] = pipeline.joining.held.try_emplace(key);
    if (added)
        pipeline.joining.objects.push_back(key);
    place->second.first.push_back(std::move(pass));
    place->second.second.push_back(std::move(fitted.result));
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

void FinishBatch(Pipeline& pipeline, FitOutput& output, Progress& progress) {
    if (pipeline.runner.joinable())
        pipeline.runner.join();
    for (std::size_t i = 0; i < pipeline.results.size(); ++i)
        WritePass(pipeline, output, pipeline.fitting[i], pipeline.results[i]);
    progress.done += static_cast<int64_t>(pipeline.fitting.size());
    pipeline.fitting.clear();
    pipeline.results.clear();
    ShowProgress(progress, *output.error, false);
}

void StartBatch(Pipeline& pipeline, FitOutput& output, Progress& progress) {
    FinishBatch(pipeline, output, progress);
    pipeline.fitting.swap(pipeline.reading);
    if (pipeline.threads == 1) {
        FitBatch(pipeline.fitting, pipeline.results, pipeline.fit, pipeline.formatting, 1);
        return;
    }
    pipeline.runner =
        std::thread(FitBatch, std::cref(pipeline.fitting), std::ref(pipeline.results),
                    std::cref(pipeline.fit), std::cref(pipeline.formatting), pipeline.threads);
}

void WriteJoined(Pipeline& pipeline, FitOutput& output) {
    for (const std::string& key : pipeline.joining.objects) {
        const auto& [passes, results] = pipeline.joining.held[key];
        const JoinedPasses joined = JoinPasses(passes, results);
        WriteOutput(output,
                    Format(joined.combined, joined.result, output.formatting, joined.parts));
    }
    pipeline.joining.held.clear();
    pipeline.joining.objects.clear();
}
