/*
 * Runs the prediction command from its arguments to its exit status. The options, station, site
 * and element sets are loaded first, then the time grid is filled in pieces on several threads,
 * and from then on the Run is only read. Each task turns a set, or one block of its times, into
 * text and perhaps a message, without touching the streams; the second callback of PredictAll
 * takes these results in task order and does the writing. Tasks are numbered set by set, so task /
 * blocks is the set and task % blocks the piece of the grid, and both must be fixed before
 * PredictAll starts.
 */
#include "commands/predict_command.h"

#include "commands/predict_output.h"
#include "commands/predict_pool.h"
#include "commands/site_input.h"
#include "elsets/reader.h"
#include "observations/stations.h"
#include "orbit/errors.h"
#include "predict/utc_time.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ostream>
#include <sys/stat.h>
#include <thread>

namespace {

// Times a run may ask for: the grid's states take about 240 bytes a time.
const std::size_t MAX_TIMES = 1000000;
// Times of one task of look angles: a set's rows are made in pieces of this many.
const std::size_t BLOCK_TIMES = 2048;

// The options as given, with defaults for those left out. The texts of the two times are kept
// beside the parsed instants because the parser checks the texts, and MakeGrid quotes them in its
// message.
struct PredictOptions {
    std::string tleFile;
    std::string sitesFile;
    std::string station;
    std::string siteFile;
    std::string fromText;
    std::string toText;
    JulianInstant from;
    JulianInstant to;
    double stepSeconds = 60;
    bool passes = false;
    bool json = false;
    int threads = 1;
};

// CLI11 takes an empty text from a validator as success and anything else as the error to show.
// The instant read here is thrown away; ParseOptions reads the text again into the options.
CLI::Validator IsoTimeValidator() {
    return CLI::Validator(
        [](const std::string& text) {
            JulianInstant instant;
            return ReadIsoTime(text, instant)
                       ? std::string()
                       : std::string("give a UTC time as 2020-03-16T19:22:44Z");
        },
        "ISO");
}

// A number of seconds above 0 and finite, whole text. (The library's own check of a positive
// number lets a NaN through and writes the largest double, 309 digits, into its message.)
CLI::Validator PositiveSecondsValidator() {
    return CLI::Validator(
        [](const std::string& text) {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // strtod stops at the first character it cannot read, so "60s" leaves `end` before the
            // s and is refused. An empty text would pass the end test, hence the separate check.
            const bool number = !text.empty() && end == text.c_str() + text.size();
            // NaN fails the comparison with 0, and "1e400", which strtod turns into infinity,
            // fails isfinite.
            return number && value > 0 && std::isfinite(value)
                       ? std::string()
                       : std::string("give a number of seconds above 0");
        },
        "SECONDS");
}

// Shown below the options in the help. The keys themselves are spelled out in AppendLooksJson and
// AppendPassJson, so a change there has to be repeated here.
const char* const JSON_KEYS =
    "JSON lines, one object a line; angles in degrees:\n"
    "  look angles: object, name, time, right_ascension, declination (topocentric, J2000),\n"
    "    azimuth (from north through east), elevation, range_km, range_rate_km_s, sunlit\n"
    "  --passes: object, name, rise and set ({time, azimuth}, null when the object is up\n"
    "    at --from or --to), highest ({time, azimuth, elevation}), sunlit_at_highest,\n"
    "    sunlit_fraction (of the pass outside the Earth's umbra), sun_elevation (at the\n"
    "    station at the highest point)";

// Reads the options into `options`; returns -1 to go on, else the status to exit with.
int ParseOptions(const std::vector<std::string>& arguments, const PredictStreams& streams,
                 PredictOptions& options) {
    CLI::App app{"Predicts where the objects of element sets are seen from a station: look "
                 "angles at each time, or passes above the horizon.",
                 "tarnex predict"};
    app.footer(JSON_KEYS);
    app.add_option("--tle", options.tleFile, "element sets: name line and two lines each")
        ->required();
    app.add_option("--sites", options.sitesFile,
                   "station list: number, code, latitude, longitude (east), elevation (m), name");
    app.add_option("--station", options.station, "the station of the list, NNNN");
    app.add_option("--site", options.siteFile, "site file of the interactive program");
    app.add_option("--from", options.fromText, "first time, UTC, as 2020-03-16T19:22:44Z")
        ->required()
        ->check(IsoTimeValidator());
    app.add_option("--to", options.toText, "last time, UTC")->required()->check(IsoTimeValidator());
    app.add_option("--step", options.stepSeconds, "seconds between times")
        ->check(PositiveSecondsValidator())
        ->capture_default_str();
    app.add_flag("--passes", options.passes, "passes above the horizon instead of look angles");
    app.add_flag("--json", options.json, "one JSON object a line instead of the table");
    app.add_option("--threads", options.threads, "threads predicting (default: all cores)")
        ->check(CLI::Range(1, 1024));
    // CLI11 takes a vector of arguments from its back, so the first argument has to be the last
    // element.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& failure) {
        // A request for help also arrives as a ParseError, but its exit code is 0: the help goes
        // to the output and the command ends as done. Other codes become the usage error.
        return app.exit(failure, *streams.output, *streams.error) == 0 ? PREDICT_ALL_DONE
                                                                       : PREDICT_USAGE_ERROR;
    }
    const bool fromList = !options.sitesFile.empty() && !options.station.empty();
    const bool fromSiteFile = !options.siteFile.empty();
    // Equal flags mean both sources or neither. The second test catches half a list beside a site
    // file: --site with --station alone leaves `fromList` false and would pass the first.
    if (fromList == fromSiteFile ||
        (fromSiteFile && (!options.sitesFile.empty() || !options.station.empty()))) {
        *streams.error << "tarnex: give the station as --sites FILE --station NNNN, or as "
                          "--site FILE.SIT\n";
        return PREDICT_USAGE_ERROR;
    }
    std::ignore = ReadIsoTime(options.fromText, options.from); // both checked by the validator
    std::ignore = ReadIsoTime(options.toText, options.to);
    return -1;
}

} // namespace

namespace {

// Opens `path` for reading; false with the reason in `problem` (a directory is no file).
bool OpenInput(const std::string& path, std::ifstream& in, std::string& problem) {
    // The directory test comes before the open because on Linux opening a directory for reading
    // can succeed and only the reads fail, which would look like an empty file.
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        problem = std::strerror(errno);
    else if (S_ISDIR(status.st_mode))
        problem = "is a directory";
    else if (in.open(path, std::ios::binary); !in)
        problem = std::strerror(errno);
    // Success is judged by `problem` alone, so the caller must pass it in empty.
    return problem.empty();
}

// The station the options name: from the list, or the site file. False, with a message, when
// a file cannot be read or the station is not in the list.
bool LoadStation(const PredictOptions& options, Station& station, std::ostream& error) {
    if (!options.siteFile.empty()) {
        // A site file has no station number or name; a fixed word and the path stand in for them.
        station.number = "site";
        station.name = options.siteFile;
        return LoadSitePosition(options.siteFile, station.position, error);
    }
    std::ifstream in;
    std::string problem;
    if (!OpenInput(options.sitesFile, in, problem)) {
        error << "tarnex: " << options.sitesFile << ": " << problem << "\n";
        return false;
    }
    // Messages about the list are passed on but neither stop the run nor change the exit status,
    // unlike those about the element file.
    const StationList list = ReadStationList(in, options.sitesFile);
    for (const std::string& message : list.messages)
        error << message << "\n";
    // The text of --station is looked up as typed; nothing here pads or trims it.
    const auto found = list.stations.find(options.station);
    if (found == list.stations.end()) {
        error << "tarnex: station " << options.station << " is not in " << options.sitesFile
              << "\n";
        return false;
    }
    station = found->second;
    return true;
}

// What one task made: its rows, and a message when the model refused the set.
struct TaskOutput {
    std::string text;
    std::string message;
    bool refused = false;
};

// Everything the tasks read, fixed before they start.
struct Run {
    // Not owned: it points at the options in RunPredictCommand, which outlive the Run.
    const PredictOptions* options = nullptr;
    std::vector<ElementSetEntry> sets;
    EarthFixedSite site;
    TimeGrid grid;
    // Parallel to the grid's times and shared by the sets; left empty with --passes, where
    // PassesTask does not use it.
    std::vector<std::string> timeTexts;
    bool milliseconds = false;
    std::size_t blocks = 1; // tasks a set: pieces of BLOCK_TIMES times, one with --passes
};

// "FILE:LINE: set NUMBER (NAME)" for messages about a set.
std::string SetPlace(const Run& run, const ElementSetEntry& entry) {
    std::string place = run.options->tleFile + ":" + std::to_string(entry.line) + ": set " +
                        std::to_string(entry.catalogNumber);
    return entry.name.empty() ? place : place + " (" + entry.name + ")";
}

// The model of a set, or its refusal as the task's message (for its first task only).
bool PrepareSet(const Run& run, const ElementSetEntry& entry, bool firstTask, ModelRecord& model,
                TaskOutput& output) {
    // Every task prepares a model of its own, so the blocks of one set share no model between
    // threads. A set refused here is refused in each of its blocks, and only the first carries the
    // text.
    const ModelError error = PrepareModel(entry.elements, model);
    if (error == ModelError::None)
        return true;
    output.refused = true;
    if (firstTask)
        output.message =
            SetPlace(run, entry) + ": the model refuses it: " + ModelErrorText(error) + "\n";
    return false;
}

std::string RefusalAt(const Run& run, const ElementSetEntry& entry, const JulianInstant& time,
                      ModelError error) {
    return SetPlace(run, entry) + ": the model refuses " +
           IsoTimeText(time, run.milliseconds ? 3 : 0) + ": " + ModelErrorText(error) +
           "; its later times are skipped\n";
}

TaskOutput LooksTask(const Run& run, std::size_t task) {
    const ElementSetEntry& entry = run.sets[task / run.blocks];
    // With 5000 times there are 3 blocks a set, so task 4 is set 1, block 1: times 2048 up to but
    // not including 4096. Task 5 starts at 4096 and is cut at 5000 by the minimum below.
    const std::size_t first = task % run.blocks * BLOCK_TIMES;
    const std::size_t last = std::min(first + BLOCK_TIMES, run.grid.times.size());
    TaskOutput output;
    ModelRecord model;
    if (!PrepareSet(run, entry, first == 0, model, output))
        return output;
    const SetLooks looks = LooksOfSet(model, run.grid, first, last);
    const SetLabel label{entry.catalogNumber, entry.name};
    if (run.options->json)
        AppendLooksJson(output.text, label, run.timeTexts, first, looks.looks);
    else
        AppendLooksRows(output.text, label, run.timeTexts, first, looks.looks);
    // The rows made before the refusal are already in the text and stay there. Their number gives
    // the refused time: 10 rows in a block that starts at 2048 mean that times[2058] was refused.
    if (looks.error != ModelError::None) {
        output.refused = true;
        output.message =
            RefusalAt(run, entry, run.grid.times[first + looks.looks.size()], looks.error);
    }
    return output;
}

TaskOutput PassesTask(const Run& run, std::size_t task) {
    // Passes are not split into blocks, so the task number is the set's index. This holds only
    // while `blocks` is 1 with --passes.
    const ElementSetEntry& entry = run.sets[task];
    TaskOutput output;
    ModelRecord model;
    if (!PrepareSet(run, entry, true, model, output))
        return output;
    const SetPasses passes = PassesOfSet(model, run.site, run.grid);
    const SetLabel label{entry.catalogNumber, entry.name};
    if (run.options->json)
        AppendPassJson(output.text, label, passes.passes);
    else
        AppendPassRows(output.text, label, passes.passes);
    // Passes found before the refusal are kept. The time comes with the result, since it cannot be
    // derived from the number of passes.
    if (passes.error != ModelError::None) {
        output.refused = true;
        output.message = RefusalAt(run, entry, passes.errorTime, passes.error);
    }
    return output;
}

} // namespace

namespace {

// The times of the run with the station and sky at each, filled on the run's threads. False,
// with a message, when ERFA or the sidereal time refuses a date.
bool MakeGrid(Run& run, std::size_t count, std::ostream& error) {
    const PredictOptions& options = *run.options;
    run.grid = GridTimes(options.from, options.stepSeconds, count);
    // Rounded up so that a remainder gets a piece: 5000 times make (5000 + 2047) / 2048 = 3
    // pieces, the last one of 904 times.
    const std::size_t pieces = (count + BLOCK_TIMES - 1) / BLOCK_TIMES;
    bool refused = false;
    RunInOrder<bool>(
        pieces, options.threads, 4 * static_cast<std::size_t>(options.threads),
        [&](std::size_t piece) {
            // Each piece fills its own range of the grid, so no two threads fill the same times. A
            // refused date leaves the task as false instead of as an exception.
            try {
                FillGrid(run.grid, run.site, piece * BLOCK_TIMES,
                         std::min((piece + 1) * BLOCK_TIMES, count));
                return true;
            } catch (const RuntimeError&) { // a date beyond ERFA's calendar or the day count
                return false;
            }
        },
        [&](std::size_t, bool& filled) {
            // One refused piece is enough: the flag is never cleared again, and the whole run is
            // given up rather than predicted on a grid with gaps.
            refused = refused || !filled;
            return !refused;
        });
    if (refused)
        error << "tarnex: the times from " << options.fromText << " to " << options.toText
              << " cannot be computed\n";
    return !refused;
}

// Whether the grid's times need milliseconds: a start or a step with a fraction of a second.
bool NeedsMilliseconds(const PredictOptions& options) {
    // In "2020-03-16T19:22:44.000Z" the point is at index 19, so the four characters from there
    // are the fraction. Comparing the text ignores a remainder too small to show in milliseconds.
    // The end time plays no part, as the grid is built from the start and the step.
    return IsoTimeText(options.from, 3).substr(19, 4) != ".000" ||
           options.stepSeconds != std::floor(options.stepSeconds);
}

// The run's tasks on its threads, written in order. Returns the sets refused, or -1 when the
// output could not be written.
long long PredictAll(const Run& run, const PredictStreams& streams) {
    const PredictOptions& options = *run.options;
    long long refused = 0;
    // Starts as an index that no set has, so the first comparison cannot match.
    std::size_t lastRefused = run.sets.size(); // the set whose later tasks are not written
    bool writeFailed = false;
    RunInOrder<TaskOutput>(
        run.sets.size() * run.blocks, options.threads,
        4 * static_cast<std::size_t>(options.threads),
        [&](std::size_t task) {
            try {
                // An exception becomes a refusal of this set, so that the other sets still go on.
                // Rows the task had already made are lost with it.
                return options.passes ? PassesTask(run, task) : LooksTask(run, task);
            } catch (const RuntimeError& error) { // a refined time beyond ERFA's calendar
                const ElementSetEntry& entry = run.sets[task / run.blocks];
                return TaskOutput{"",
                                  SetPlace(run, entry) + ": run-time error " +
                                      std::to_string(error.number) + ": " +
                                      ErrorText(error.number) + "\n",
                                  true};
            }
        },
        [&](std::size_t task, TaskOutput& output) {
            const std::size_t set = task / run.blocks;
            // Later blocks of a refused set are computed all the same, but dropped here. If set 1
            // of 3 blocks is refused in task 4, the rows and message of task 4 are written, task 5
            // is skipped, and the set counts once.
            if (set == lastRefused)
                return true;
            *streams.output << output.text;
            *streams.error << output.message;
            if (output.refused) {
                lastRefused = set;
                ++refused;
            }
            // Checked after each task, so that a full disk or a closed pipe is noticed during the
            // run and not only at its end.
            writeFailed = !*streams.output;
            return !writeFailed;
        });
    return writeFailed ? -1 : refused;
}

} // namespace

int RunPredictCommand(const std::vector<std::string>& arguments, const PredictStreams& streams) {
    PredictOptions options;
    // The library may report 0 when it cannot tell the number of cores. Set before the parsing, so
    // that --threads replaces it.
    options.threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    if (const int parsed = ParseOptions(arguments, streams, options); parsed >= 0)
        return parsed;
    Station station;
    if (!LoadStation(options, station, *streams.error))
        return PREDICT_USAGE_ERROR;
    Run run;
    run.options = &options;
    // Has to come before MakeGrid, which hands the site to FillGrid for each piece.
    if (!EarthFixedSiteOf(station.position, run.site)) {
        *streams.error << "tarnex: "
                       << (options.siteFile.empty() ? "station " + station.number
                                                    : options.siteFile)
                       << ": latitude " << station.position.latitude << " is not on the Earth\n";
        return PREDICT_USAGE_ERROR;
    }
    const std::size_t count = GridSize(options.from, options.to, options.stepSeconds);
    // Tested before the grid is made, since the limit is there to bound its memory: about 240 MB
    // at 1000000 times, which is still accepted.
    if (count == 0 || count > MAX_TIMES) {
        *streams.error << (count == 0 ? "tarnex: --to is before --from\n"
                                      : "tarnex: --from to --to every --step seconds is more "
                                        "than 1000000 times\n");
        return PREDICT_USAGE_ERROR;
    }
    std::ifstream in;
    std::string problem;
    if (!OpenInput(options.tleFile, in, problem)) {
        *streams.error << "tarnex: " << options.tleFile << ": " << problem << "\n";
        return PREDICT_USAGE_ERROR;
    }
    ElementSetReading reading = ReadElementSets(in, options.tleFile);
    for (const std::string& message : reading.messages)
        *streams.error << message << "\n";
    // Only the entries are moved out; the messages stay in `reading` for the exit status below.
    run.sets = std::move(reading.entries);
    if (!MakeGrid(run, count, *streams.error))
        return PREDICT_USAGE_ERROR;
    run.milliseconds = NeedsMilliseconds(options);
    // At least 1, because a count of 0 was refused above; the tasks divide by it.
    run.blocks = options.passes ? 1 : (count + BLOCK_TIMES - 1) / BLOCK_TIMES;
    // Formatted once here instead of once for each set. It needs the filled grid and the choice of
    // milliseconds, so it follows both.
    if (!options.passes)
        run.timeTexts = GridTimeTexts(run.grid, run.milliseconds);
    // Written before the tasks start, so it stands above the first row. JSON output has no
    // heading, which keeps each line an object.
    if (!options.json)
        *streams.output << (options.passes ? PassesTableHeading()
                                           : LooksTableHeading(run.milliseconds));
    const long long refused = PredictAll(run, streams);
    // Buffered output may fail only when it is flushed, so the stream is tested once more after
    // PredictAll has reported success.
    streams.output->flush();
    if (refused < 0 || !*streams.output) {
        *streams.error << "tarnex: the results could not be written\n";
        return PREDICT_USAGE_ERROR;
    }
    // Skipped lines of the element file lead to the same status as refused sets, even when the
    // sets that were read are predicted in full.
    return refused > 0 || !reading.messages.empty() ? PREDICT_SOME_SKIPPED : PREDICT_ALL_DONE;
}
