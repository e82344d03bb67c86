/*
 * Loads the catalogue and the stations, then streams the observations into passes, identifies them
 * in batches and writes the results in the order of the input. The callback given to
 * ReadObservations fills `ready` through the grouping; WriteBatch empties it whenever 256 passes
 * wait, and once more after the input ends. Progress is shared by these steps and carries the
 * number of unidentified passes and the failed-write flag to the choice of the exit status.
 */
#include "commands/identify_request.h"

#include "commands/catalog_input.h"
#include "commands/fit_inputs.h"
#include "commands/identify_report.h"
#include "commands/work_pool.h"
#include "elsets/reader.h"
#include "fit/passes.h"

#include <cerrno>
#include <cstring>
#include <ostream>
#include <unistd.h>

namespace {

// Passes identified together, on every thread.
const std::size_t BATCH_PASSES = 256;

// The passes read and not yet written, and what the output came to.
struct Progress {
    WorkPool pool; // the workers of the whole run, started with the first batch
    std::vector<Pass> ready;
    std::vector<std::string> texts;
    int64_t unidentified = 0;
    bool writeFailed = false; // the output refused a write: nothing more is identified
};

// Identifies the passes ready, on `threads` threads, and writes them in order.
void WriteBatch(const IdentifyRequest& request, const Catalog& catalog, Progress& progress,
                std::ostream& out) {
    std::vector<Pass>& passes = progress.ready;
    std::vector<std::string>& texts = progress.texts;
    // Sized before the tasks start: each task writes only the slots of its own index and nothing
    // is resized meanwhile, so no lock is needed.
    texts.assign(passes.size(), std::string());
    // Not vector<bool>, which packs its flags into shared words: two threads setting neighbouring
    // flags would race.
    std::vector<char> identified(passes.size(), 0);
    const auto identify = [&](std::size_t i) {
        const Identification result = IdentifyPass(passes[i], catalog, request.identify);
        identified[i] = result.identified >= 0;
        texts[i] = request.json ? IdentifyJsonLine(passes[i], result)
                                : IdentifyTableRow(passes[i], result);
    };
    RunTasks(progress.pool, request.threads, passes.size(), identify);
    // The slots are read on the calling thread in index order, whichever task finished first; this
    // relies on RunTasks returning only when all tasks are done.
    for (std::size_t i = 0; i < passes.size(); ++i) {
        out << texts[i];
        progress.unidentified += identified[i] ? 0 : 1;
    }
    passes.clear();
    // The flush brings a refused write to light now rather than batches later. The stream stays
    // failed after an error, so this also catches the insertions above.
    progress.writeFailed = !out.flush();
}

} // namespace

int RunIdentify(const IdentifyRequest& request, const IdentifyStreams& streams) {
    std::ostream& error = *streams.error;
    Catalog catalog;
    int64_t skipped = 0;
    if (!LoadCatalog(request.catalogFiles, catalog, error, skipped))
        return IDENTIFY_USAGE_ERROR;
    // LoadStations takes a FitRequest; only the two station fields are filled in, and the rest
    // keep their defaults.
    FitRequest stationFiles;
    stationFiles.sitesFile = request.sitesFile;
    stationFiles.siteFile = request.siteFile;
    StationTable stations;
    if (!LoadStations(stationFiles, stations, error))
        return IDENTIFY_USAGE_ERROR;
    std::ostream& out = *streams.output;
    if (!request.json)
        out << IdentifyTableHeading();
    PassGrouping grouping;
    grouping.gapMinutes = request.gapMinutes;
    Progress progress;
    ReadCounts counts;
    ReadObservations(request.files, *streams.input, stations, error, counts,
                     [&](Measurement&& m, const SitePosition& site) {
                         // Returning does not stop the reading, so the rest of the input is still
                         // read and its measurements dropped, rather than identified for an output
                         // that takes no more.
                         if (progress.writeFailed)
                             return;
                         AddMeasurement(grouping, std::move(m), site, progress.ready);
                         if (progress.ready.size() >= BATCH_PASSES)
                             WriteBatch(request, catalog, progress, out);
                     },
                     request.threads > 1);
    CloseAllPasses(grouping, progress.ready);
    // Runs even when no pass is waiting; its flush then tells whether the heading could be
    // written.
    if (!progress.writeFailed)
        WriteBatch(request, catalog, progress, out);
    if (progress.writeFailed) {
        error << "tarnex: the results could not be written\n";
        return IDENTIFY_USAGE_ERROR;
    }
    // Takes precedence over an unidentified pass or a skipped line, though the results of the
    // readable input are already written.
    if (counts.unreadable)
        return IDENTIFY_USAGE_ERROR;
    const bool allRead = skipped == 0 && counts.skippedLines == 0;
    return allRead && progress.unidentified == 0 ? IDENTIFY_ALL_IDENTIFIED : IDENTIFY_SOME_NOT;
}
