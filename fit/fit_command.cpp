#include "fit/fit_command.h"

#include "fit/element_lines.h"
#include "fit/fit_pass.h"
#include "fit/join.h"
#include "fit/passes.h"
#include "fit/report.h"
#include "observations/line_reader.h"
#include "observations/stations.h"
#include "orbit/errors.h"
#include "site/site_records.h"

#include <CLI/CLI.hpp>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <fstream>
#include <istream>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

namespace {

// Passes fitted together; the next batch is read while one is fitted.
const std::size_t BATCH_PASSES = 1024;
// Lines longer than this are none of the formats; the rest of such a line is not kept.
const std::size_t MAX_LINE_LENGTH = 1024;
// The progress line is worth showing from this much input on.
const long long PROGRESS_INPUT_BYTES = 4LL << 20;
// A site file is a few short lines.
const std::size_t MAX_SITE_FILE_BYTES = 1 << 20;

struct CommandOptions {
    std::vector<std::string> files;
    std::string sitesFile;
    std::string siteFile;
    std::string heightsText;     // "H1,H2" as given
    std::vector<double> heights; // the two heights read from it, km
    double gapMinutes = 30;
    bool json = false;
    std::string tleFile;
    std::string tleStyle = "published";
    int threads = 1;
    bool join = false;
};

// The two heights of "H1,H2", km, each above 0 and at most 10^6; none when the text is not that.
std::vector<double> ReadHeights(const std::string& text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos)
        return {};
    std::vector<double> heights;
    for (const std::string& part : {text.substr(0, comma), text.substr(comma + 1)}) {
        std::size_t used = 0;
        double value = 0;
        try {
            value = std::stod(part, &used);
        } catch (const std::logic_error&) { // no number, or one out of range
            return {};
        }
        if (used != part.size() || !(value > 0 && value <= 1e6))
            return {};
        heights.push_back(value);
    }
    return heights;
}

CLI::Validator HeightsValidator() {
    return CLI::Validator(
        [](const std::string& text) {
            return ReadHeights(text).empty() ? std::string("give two heights in km as H1,H2")
                                             : std::string();
        },
        "H1,H2");
}

// Accepts a number above 0 (a whole one up to 1024, for threads); says what it counts otherwise.
CLI::Validator PositiveValidator(const std::string& unit) {
    return CLI::Validator(
        [unit](const std::string& text) {
            std::size_t used = 0;
            double value = 0;
            try {
                value = std::stod(text, &used);
            } catch (const std::logic_error&) { // no number, or one out of range
                used = 0;
            }
            const bool threads = unit == "threads";
            const bool whole = !threads || value == std::floor(value);
            if (used == text.size() && used > 0 && value > 0 && whole &&
                value <= (threads ? 1024 : 1e9))
                return std::string();
            return "give a number of " + unit + (threads ? " from 1 to 1024" : " above 0");
        },
        unit == "threads" ? "N" : "MINUTES");
}

// Reads the options into `options`; returns -1 to go on, else the status to exit with.
int ParseOptions(const std::vector<std::string>& arguments, const FitStreams& streams,
                 CommandOptions& options) {
    CLI::App app{"Fits an orbit to every pass of observers' IOD, UK and RDE observation files.",
                 "tarnex fit"};
    app.add_option("FILE", options.files, "observation files; none or - for standard input");
    app.add_option("--sites", options.sitesFile,
                   "station list: number, code, latitude, "
                   "longitude (east), elevation (m), name");
    app.add_option("--site", options.siteFile,
                   "site file of the interactive program, for stations not in the list");
    app.add_option("--heights", options.heightsText,
                   "starting heights H1,H2 in km (default: searched)")
        ->check(HeightsValidator(), "H1,H2");
    app.add_option("--gap", options.gapMinutes, "longest gap inside one pass, minutes")
        ->check(PositiveValidator("minutes"))
        ->capture_default_str();
    app.add_flag("--json", options.json, "one JSON object per pass instead of the table");
    app.add_option("--tle", options.tleFile, "append the element lines of every solved pass");
    app.add_option("--tle-style", options.tleStyle,
                   "published: two-line format with checksums; tarnex: the save's three lines")
        ->check(CLI::IsMember({"published", "tarnex"}))
        ->capture_default_str();
    app.add_flag("--join", options.join,
                 "fit all passes of each object together (two-body and J2 drift): one result "
                 "an object");
    app.add_option("--threads", options.threads, "threads fitting passes (default: all cores)")
        ->check(PositiveValidator("threads"));
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& failure) {
        const int code = app.exit(failure, *streams.output, *streams.error);
        if (code == 0)
            return FIT_ALL_SOLVED;
        return FIT_USAGE_ERROR;
    }
    options.heights = ReadHeights(options.heightsText);
    return -1;
}

// The stations the observations can name, and those reported missing already.
struct StationTable {
    std::map<std::string, Station> list;
    bool hasSiteFile = false;
    StationPosition siteFile; // for every station not in the list
    std::set<std::string> reportedMissing;
};

// Regular files only: a directory or a device is no file of stations or observations.
std::string FileProblem(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return std::strerror(errno);
    if (S_ISDIR(status.st_mode))
        return "is a directory";
    return "";
}

bool LoadSiteFile(const std::string& path, StationTable& table, std::ostream& error) {
    std::string problem = FileProblem(path);
    std::ifstream in(path, std::ios::binary);
    if (problem.empty() && !in)
        problem = std::strerror(errno);
    std::string bytes;
    if (problem.empty()) {
        char buffer[4096];
        while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
            bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
            if (bytes.size() > MAX_SITE_FILE_BYTES) {
                problem = "too large for a site file";
                break;
            }
        }
    }
    if (!problem.empty()) {
        error << "tarnex: " << path << ": " << problem << "\n";
        return false;
    }
    const SiteParse parse = ParseSiteRecords(bytes);
    if (parse.error != 0) {
        error << "tarnex: " << path << ": not a site file (run-time error " << parse.error << ": "
              << ErrorText(parse.error) << ")\n";
        return false;
    }
    table.hasSiteFile = true;
    table.siteFile = {static_cast<double>(parse.site.latitude),
                      static_cast<double>(parse.site.longitude),
                      static_cast<double>(parse.site.altitude)};
    return true;
}

bool LoadStations(const CommandOptions& options, StationTable& table, std::ostream& error) {
    if (!options.siteFile.empty() && !LoadSiteFile(options.siteFile, table, error))
        return false;
    if (options.sitesFile.empty())
        return true;
    std::string problem = FileProblem(options.sitesFile);
    std::ifstream in(options.sitesFile);
    if (problem.empty() && !in)
        problem = std::strerror(errno);
    if (!problem.empty()) {
        error << "tarnex: " << options.sitesFile << ": " << problem << "\n";
        return false;
    }
    StationList stations = ReadStationList(in, options.sitesFile);
    for (const std::string& message : stations.messages)
        error << message << "\n";
    table.list = std::move(stations.stations);
    return true;
}

// Where the measurement's station is; false (reported once a station) when it is unknown.
bool FindStation(StationTable& table, const Measurement& m, StationPosition& position,
                 std::ostream& error) {
    const auto found = table.list.find(m.station);
    if (found != table.list.end()) {
        position = {found->second.latitude, found->second.longitude, found->second.elevation};
        return true;
    }
    if (table.hasSiteFile) {
        position = table.siteFile;
        return true;
    }
    if (table.reportedMissing.insert(m.station).second)
        error << m.file << ":" << m.lineNumber << ": station " << m.station
              << (table.list.empty() ? " has no position (give --sites or --site)"
                                     : " is not in the station list")
              << "; its observations are skipped\n";
    return false;
}

// What is written for each pass.
struct Formatting {
    bool json = false;
    bool elementLines = false; // --tle given
    bool tarnexStyle = false;
    bool join = false; // --join: the passes' fits are kept to be joined, nothing written yet
};

// One pass fitted and its texts made, on a worker thread.
struct PassOutput {
    bool solved = false;
    std::string text;         // the table row or JSON line
    std::string elementLines; // the lines for --tle, when solved
    std::string problem;      // why the element lines could not be made, or ""
    PassResult result;        // with --join, the fit, to be joined with the object's others
};

// The texts of one result (a pass, or passes fitted together when `parts` is not empty).
PassOutput Format(const Pass& pass, const PassResult& result, const Formatting& formatting,
                  const std::vector<PassSummary>& parts) {
    PassOutput output;
    output.solved = result.outcome == FitOutcome::Solved;
    output.text = formatting.json ? JsonLine(pass, result, parts) : TableRow(pass, result, parts);
    if (!output.solved || !formatting.elementLines)
        return output;
    try {
        output.elementLines = formatting.tarnexStyle
                                  ? ElementBlock(TarnexElementLines(pass, result))
                                  : PublishedBlock(PublishedElementLines(pass, result));
    } catch (const RuntimeError& error) {
        output.problem = "tarnex: pass of " + PassName(pass) + " at station " + pass.station +
                         ": its element lines cannot be written (run-time error " +
                         std::to_string(error.number) + ")\n";
    }
    return output;
}

PassOutput FitAndFormat(const Pass& pass, const FitOptions& options, const Formatting& formatting) {
    if (!formatting.join)
        return Format(pass, FitPass(pass, options), formatting, {});
    PassOutput output;
    output.result = FitPass(pass, options);
    return output;
}

// The results as they are written, and what they add up to.
struct Output {
    std::ostream* out = nullptr;
    std::ostream* error = nullptr;
    Formatting formatting;
    std::ofstream tle;
    std::string tlePath;
    int64_t solved = 0;
    int64_t unsolved = 0;
    // With --join: every pass and its fit, by object in the order of their first passes, held
    // until the input ends (the memory of joining grows with the input).
    std::vector<std::string> objects;
    std::map<std::string, std::pair<std::vector<Pass>, std::vector<PassResult>>> held;
};

void WriteOutput(Output& output, const PassOutput& pass) {
    *output.out << pass.text;
    if (output.formatting.elementLines)
        output.tle << pass.elementLines;
    *output.error << pass.problem;
    ++(pass.solved ? output.solved : output.unsolved);
}

void WritePass(Output& output, Pass& pass, PassOutput& fitted) {
    if (!output.formatting.join) {
        WriteOutput(output, fitted);
        return;
    }
    const std::string key = pass.object + "/" + pass.designator;
    auto [place, added] = output.held.try_emplace(key);
    if (added)
        output.objects.push_back(key);
    place->second.first.push_back(std::move(pass));
    place->second.second.push_back(std::move(fitted.result));
}

// With --join, each object's passes fitted together and written, in the order of its first.
void WriteJoined(Output& output) {
    for (const std::string& key : output.objects) {
        const auto& [passes, results] = output.held[key];
        const JoinedPasses joined = JoinPasses(passes, results);
        WriteOutput(output,
                    Format(joined.combined, joined.result, output.formatting, joined.parts));
    }
    output.held.clear();
    output.objects.clear();
}

// The progress line: passes done and the rate, at most twice a second.
struct Progress {
    bool shown = false;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point last = start - std::chrono::seconds(1); // shown at once
    int64_t done = 0;
};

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

// Passes fitted on worker threads while the next batch is read.
struct Pipeline {
    FitOptions fit;
    int threads = 1;
    std::vector<Pass> reading; // passes complete, waiting for a batch to fill
    Formatting formatting;
    std::vector<Pass> fitting;
    std::vector<PassOutput> results;
    std::thread runner;
};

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

// Waits for the batch being fitted and writes its results in order.
void FinishBatch(Pipeline& pipeline, Output& output, Progress& progress) {
    if (pipeline.runner.joinable())
        pipeline.runner.join();
    for (std::size_t i = 0; i < pipeline.results.size(); ++i)
        WritePass(output, pipeline.fitting[i], pipeline.results[i]);
    progress.done += static_cast<int64_t>(pipeline.fitting.size());
    pipeline.fitting.clear();
    pipeline.results.clear();
    ShowProgress(progress, *output.error, false);
}

void StartBatch(Pipeline& pipeline, Output& output, Progress& progress) {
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

// The next line of `buffer` without its line end (LF, or CR LF); false at the end. A line
// longer than MAX_LINE_LENGTH is cut there and `tooLong` set.
bool NextLine(std::streambuf& buffer, std::string& line, bool& tooLong) {
    line.clear();
    tooLong = false;
    int c = buffer.sbumpc();
    if (c == std::char_traits<char>::eof())
        return false;
    while (c != std::char_traits<char>::eof() && c != '\n') {
        if (line.size() < MAX_LINE_LENGTH)
            line.push_back(static_cast<char>(c));
        else
            tooLong = true;
        c = buffer.sbumpc();
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return true;
}

// What reading the input came to.
struct ReadCounts {
    int64_t skippedLines = 0; // malformed, too long, or of a station without a position
    bool unreadable = false;  // a file that could not be opened
};

// Reads one input's lines into the passes of `grouping`.
void ReadInput(std::istream& in, const std::string& name, StationTable& stations,
               PassGrouping& grouping, Pipeline& pipeline, Output& output, Progress& progress,
               ReadCounts& counts) {
    ReaderState state;
    state.file = name;
    std::string line;
    bool tooLong = false;
    while (NextLine(*in.rdbuf(), line, tooLong)) {
        LineReading reading = ReadObservationLine(line, state); // counts the line
        if (tooLong || reading.outcome == LineOutcome::Malformed) {
            *output.error << name << ":" << state.lineNumber << ": "
                          << (tooLong ? "line longer than 1024 characters" : reading.message)
                          << "\n";
            ++counts.skippedLines;
            continue;
        }
        if (reading.outcome != LineOutcome::Measurement)
            continue;
        StationPosition site;
        if (!FindStation(stations, reading.measurement, site, *output.error)) {
            ++counts.skippedLines;
            continue;
        }
        AddMeasurement(grouping, std::move(reading.measurement), site, pipeline.reading);
        if (pipeline.reading.size() >= BATCH_PASSES)
            StartBatch(pipeline, output, progress);
    }
}

long long InputBytes(const CommandOptions& options) {
    long long total = 0;
    for (const std::string& file : options.files) {
        struct stat status {};
        if (file != "-" && stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            total += status.st_size;
    }
    return total;
}

bool OpenTle(const CommandOptions& options, Output& output) {
    if (options.tleFile.empty())
        return true;
    output.tlePath = options.tleFile;
    output.formatting.tarnexStyle = options.tleStyle == "tarnex";
    std::string problem = FileProblem(options.tleFile);
    if (problem == "is a directory") {
        *output.error << "tarnex: " << options.tleFile << ": " << problem << "\n";
        return false;
    }
    output.tle.open(options.tleFile, std::ios::binary | std::ios::app);
    if (!output.tle) {
        *output.error << "tarnex: " << options.tleFile << ": " << std::strerror(errno) << "\n";
        return false;
    }
    output.formatting.elementLines = true;
    return true;
}

// Reads every input in order; the passes go through the pipeline as they complete.
ReadCounts ReadAll(const CommandOptions& options, const FitStreams& streams, StationTable& stations,
                   Pipeline& pipeline, Output& output, Progress& progress) {
    PassGrouping grouping;
    grouping.gapMinutes = options.gapMinutes;
    ReadCounts counts;
    const std::vector<std::string> files =
        options.files.empty() ? std::vector<std::string>{"-"} : options.files;
    for (const std::string& file : files) {
        if (file == "-") {
            ReadInput(*streams.input, "-", stations, grouping, pipeline, output, progress, counts);
            continue;
        }
        std::string problem = FileProblem(file);
        std::ifstream in;
        if (problem.empty()) {
            in.open(file, std::ios::binary);
            if (!in)
                problem = std::strerror(errno);
        }
        if (!problem.empty()) {
            *streams.error << "tarnex: " << file << ": " << problem << "\n";
            counts.unreadable = true;
            continue;
        }
        ReadInput(in, file, stations, grouping, pipeline, output, progress, counts);
    }
    CloseAllPasses(grouping, pipeline.reading);
    StartBatch(pipeline, output, progress);
    FinishBatch(pipeline, output, progress);
    return counts;
}

} // namespace

int RunFitCommand(const std::vector<std::string>& arguments, const FitStreams& streams) {
    CommandOptions options;
    options.threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    const int parsed = ParseOptions(arguments, streams, options);
    if (parsed >= 0)
        return parsed;
    StationTable stations;
    if (!LoadStations(options, stations, *streams.error))
        return FIT_USAGE_ERROR;
    Output output;
    output.out = streams.output;
    output.error = streams.error;
    output.formatting.json = options.json;
    output.formatting.join = options.join;
    if (!OpenTle(options, output))
        return FIT_USAGE_ERROR;
    Pipeline pipeline;
    pipeline.formatting = output.formatting;
    pipeline.threads = options.threads;
    if (options.heights.size() == 2) {
        pipeline.fit.heightsGiven = true;
        pipeline.fit.height1 = options.heights[0];
        pipeline.fit.height2 = options.heights[1];
    }
    Progress progress;
    progress.shown = streams.errorIsTerminal && InputBytes(options) > PROGRESS_INPUT_BYTES;
    if (!options.json)
        *streams.output << TableHeading();
    const ReadCounts counts = ReadAll(options, streams, stations, pipeline, output, progress);
    WriteJoined(output);
    ShowProgress(progress, *streams.error, true);
    streams.output->flush();
    bool writeFailed = false;
    if (!*streams.output) {
        *streams.error << "tarnex: the results could not be written\n";
        writeFailed = true;
    }
    if (output.formatting.elementLines && !output.tle.flush()) {
        *streams.error << "tarnex: " << output.tlePath
                       << ": the element lines could not be written\n";
        writeFailed = true;
    }
    if (counts.unreadable || writeFailed)
        return FIT_USAGE_ERROR;
    return output.unsolved > 0 || counts.skippedLines > 0 ? FIT_SOME_UNSOLVED : FIT_ALL_SOLVED;
}
