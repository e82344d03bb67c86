/*
 * Runs one fit from a filled-in request to an exit status. The station and catalogue inputs are
 * loaded first, since a failure there ends the run before the heading is written. The observations
 * then stream through a grouping into passes, which go in batches to the pipeline to be fitted and
 * written. At the end of the input the open passes are closed, the pipeline is drained, joined
 * objects are written and the output is flushed and finished, in that order. A failed write
 * travels in `pipeline.failed`, which cuts the reading short and skips the later writing.
 */
#include "commands/fit_request.h"

#include "commands/catalog_input.h"
#include "commands/fit_inputs.h"
#include "commands/fit_output.h"
#include "commands/fit_pipeline.h"
#include "commands/report.h"
#include "fit/passes.h"

#include <istream>
#include <ostream>
#include <utility>

namespace {

// The progress line is worth showing from this much input on.
const long long PROGRESS_INPUT_BYTES = 4LL << 20;

// Thrown through the reading to end it at the first failed write.
struct OutputFailed {};

// Reads every input in order; the passes go through the pipeline as they complete. The reading
// ends at the first failed write, whatever input is left.
ReadCounts ReadAll(const FitRequest& request, const FitStreams& streams, StationTable& stations,
                   Pipeline& pipeline, FitOutput& output, Progress& progress) {
    PassGrouping grouping;
    grouping.gapMinutes = request.gapMinutes;
    ReadCounts counts;
    try {
        ReadObservations(request.files, *streams.input, stations, *streams.error, counts,
                         [&](Measurement&& m, const SitePosition& site) {
                             AddMeasurement(grouping, std::move(m), site, pipeline.reading);
                             // Tested with >= so that a measurement that completes several passes
                             // at once cannot step over the limit.
                             if (pipeline.reading.size() >= BATCH_PASSES)
                                 StartBatch(pipeline, output, progress);
                             // StartBatch may have set the flag while writing the batch before.
                             // The callback returns nothing, so an exception is what ends the
                             // reading early.
                             if (pipeline.failed)
                                 throw OutputFailed{};
                         },
                         request.threads > 1);
    } catch (const OutputFailed&) {
        return counts;
    }
    // Passes still open when the input ends are completed here. StartBatch then waits for the
    // batch on the pool and starts this remainder, and FinishBatch waits for the remainder;
    // without it the last results would stay unwritten. If 2060 passes complete one by one during
    // the reading and 40 here, two batches of 1024 have gone and 52 passes are left.
    CloseAllPasses(grouping, pipeline.reading);
    StartBatch(pipeline, output, progress);
    FinishBatch(pipeline, output, progress);
    return counts;
}

} // namespace

int RunFit(const FitRequest& request, const FitStreams& streams) {
    StationTable stations;
    if (!LoadStations(request, stations, *streams.error))
        return FIT_USAGE_ERROR;
    Catalog update;
    int64_t updateSkipped = 0;
    if (!request.updateFile.empty() &&
        !LoadCatalog({request.updateFile}, update, *streams.error, updateSkipped))
        return FIT_USAGE_ERROR;
    FitOutput output;
    if (!OpenOutput(request, streams, output))
        return FIT_USAGE_ERROR;
    // The address is kept, not a copy, so `update` must live until the last result is formatted;
    // the same holds for `catalog` below.
    if (!request.updateFile.empty())
        output.formatting.update = &update;
    Catalog catalog;
    if (!request.catalogFiles.empty()) {
        if (!LoadCatalog(request.catalogFiles, catalog, *streams.error, updateSkipped))
            return FIT_USAGE_ERROR;
        output.formatting.catalog = &catalog;
    }
    Pipeline pipeline;
    // Copied only after both catalogue pointers are set: the pipeline has its own Formatting, and
    // a later change to `output.formatting` would not reach it.
    pipeline.formatting = output.formatting;
    pipeline.threads = request.threads;
    pipeline.fit = request.fit;
    Progress progress;
    progress.shown = streams.errorIsTerminal && InputBytes(request.files) > PROGRESS_INPUT_BYTES;
    if (!request.json)
        *streams.output << (request.wide ? WideTableHeading() : TableHeading());
    const ReadCounts counts = ReadAll(request, streams, stations, pipeline, output, progress);
    if (!pipeline.failed)
        WriteJoined(pipeline, output);
    // Cleared before FlushWritten, which may print its reason on the same stream.
    ShowProgress(progress, *streams.error, true);
    if (pipeline.failed || !FlushWritten(pipeline, output))
        return FIT_USAGE_ERROR;
    // Called on a line of its own so that the output is finished even when an input was
    // unreadable; inside the `||` below it would be skipped.
    const bool written = FinishOutput(output);
    if (counts.unreadable || !written)
        return FIT_USAGE_ERROR;
    return output.unsolved > 0 || counts.skippedLines > 0 || updateSkipped > 0 ? FIT_SOME_UNSOLVED
                                                                               : FIT_ALL_SOLVED;
}
