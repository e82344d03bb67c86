#include "commands/fit_inputs.h"

#include "commands/site_input.h"
#include "observations/input_lines.h"
#include "observations/line_reader.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <fstream>
#include <istream>
#include <mutex>
#include <ostream>
#include <stop_token>
#include <sys/stat.h>
#include <thread>
#include <utility>

namespace {

// One line as it was read: its reading, its number, and whether it was too long to keep.
struct ReadLine {
    LineReading reading;
    int64_t number = 0;
    bool tooLong = false;
};

// Reports a malformed or overlong line, skips the lines of an unknown station, and hands every
// other measurement to `take`.
void TakeLine(ReadLine& line, const std::string& name, StationTable& stations,
              std::ostream& error, ReadCounts& counts, const MeasurementSink& take) {
    if (line.tooLong || line.reading.outcome == LineOutcome::Malformed) {
        error << name << ":" << line.number << ": "
              << (line.tooLong ? std::string(LINE_TOO_LONG) : line.reading.message) << "\n";
        ++counts.skippedLines;
        return;
    }
    if (line.reading.outcome != LineOutcome::Measurement)
        return;
    SitePosition site;
    if (!FindStation(stations, name, line.reading.measurement, site, error)) {
        ++counts.skippedLines;
        return;
    }
    take(std::move(line.reading.measurement), site);
}

// Reads the next line of `in` into `read`; false at the end of the input or at a NUL byte
// (`input.kind` NotText, `input.number` its line).
bool ReadNextLine(std::istream& in, ReaderState& state, InputLine& input, ReadLine& read) {
    if (!NextInputLine(*in.rdbuf(), input) || input.kind == InputLineKind::NotText)
        return false;
    read.tooLong = input.kind == InputLineKind::TooLong;
    read.reading = ReadObservationLine(input.text, state); // counts the line
    read.number = state.lineNumber;
    return true;
}

// Says that the input stopped at a NUL byte, when it did.
void ReportNotText(const InputLine& last, const std::string& name, std::ostream& error,
                   ReadCounts& counts) {
    if (last.kind != InputLineKind::NotText)
        return;
    error << name << ":" << last.number << ": " << NOT_TEXT << "\n";
    counts.unreadable = true;
}

// Reads the lines of one input, `name` in messages. An input holding a NUL byte is no
// observation file: it is refused after the lines before it.
void ReadInput(std::istream& in, const std::string& name, StationTable& stations,
               std::ostream& error, ReadCounts& counts, const MeasurementSink& take) {
    ReaderState state;
    InputLine input;
    ReadLine read;
    while (ReadNextLine(in, state, input, read))
        TakeLine(read, name, stations, error, counts, take);
    ReportNotText(input, name, error, counts);
}

// Lines handed over at a time, and blocks that may wait: what is read ahead stays bounded.
constexpr std::size_t READ_AHEAD_LINES = 1024;
constexpr std::size_t READ_AHEAD_BLOCKS = 4;

// The lines of one input read and parsed on a thread of their own, handed over in blocks in
// input order, so that what the caller does with them overlaps with the reading. Only for
// regular files, whose reads never wait: the thread can always be stopped at its next block.
struct ReadAhead {
    std::mutex lock;
    std::condition_variable_any changed;
    std::deque<std::vector<ReadLine>> ready;  // blocks read, in input order
    std::vector<std::vector<ReadLine>> spare; // blocks taken and emptied, their room kept
    bool ended = false;                       // no block will follow those in `ready`
    InputLine last;                           // the last line read, once ended
    std::exception_ptr failure;               // what stopped the reading thread, if anything
    std::jthread reader;                      // last: stopped and joined before the rest goes
};

// Hands `block` over, waiting while READ_AHEAD_BLOCKS wait; false when asked to stop. `block`
// is then a spare one, or new.
bool HandOver(const std::stop_token& stop, ReadAhead& ahead, std::vector<ReadLine>& block) {
    std::unique_lock<std::mutex> guard(ahead.lock);
    if (!ahead.changed.wait(guard, stop, [&] { return ahead.ready.size() < READ_AHEAD_BLOCKS; }) ||
        stop.stop_requested())
        return false;
    ahead.ready.push_back(std::move(block));
    block.clear();
    if (!ahead.spare.empty()) {
        block = std::move(ahead.spare.back());
        ahead.spare.pop_back();
    }
    ahead.changed.notify_all();
    return true;
}

// The reading thread: every line of `in` into blocks, until its end or a stop.
void ReadLinesAhead(const std::stop_token& stop, std::istream& in, ReadAhead& ahead) {
    InputLine input;
    try {
        ReaderState state;
        std::vector<ReadLine> block;
        block.reserve(READ_AHEAD_LINES);
        ReadLine read;
        while (ReadNextLine(in, state, input, read)) {
            block.push_back(std::move(read));
            if (block.size() < READ_AHEAD_LINES)
                continue;
            if (!HandOver(stop, ahead, block))
                return;
            block.reserve(READ_AHEAD_LINES);
        }
        if (!block.empty() && !HandOver(stop, ahead, block))
            return;
    } catch (...) {
        const std::lock_guard<std::mutex> guard(ahead.lock);
        ahead.failure = std::current_exception();
    }
    const std::lock_guard<std::mutex> guard(ahead.lock);
    ahead.last = std::move(input);
    ahead.ended = true;
    ahead.changed.notify_all();
}

// Takes the next block into `block`, giving the one it held back; false at the end.
bool NextBlock(ReadAhead& ahead, std::vector<ReadLine>& block) {
    std::unique_lock<std::mutex> guard(ahead.lock);
    block.clear();
    if (block.capacity() > 0)
        ahead.spare.push_back(std::move(block));
    ahead.changed.wait(guard, [&] { return !ahead.ready.empty() || ahead.ended; });
    if (ahead.ready.empty())
        return false;
    block = std::move(ahead.ready.front());
    ahead.ready.pop_front();
    ahead.changed.notify_all();
    return true;
}

// ReadInput with the reading and parsing of the lines on a thread of their own. A `take` that
// raises stops that thread before the exception leaves.
void ReadInputAhead(std::istream& in, const std::string& name, StationTable& stations,
                    std::ostream& error, ReadCounts& counts, const MeasurementSink& take) {
    ReadAhead ahead;
    ahead.reader = std::jthread(
        [&](const std::stop_token& stop) { ReadLinesAhead(stop, in, ahead); });
    std::vector<ReadLine> block;
    while (NextBlock(ahead, block))
        for (ReadLine& line : block)
            TakeLine(line, name, stations, error, counts, take);
    ahead.reader.join();
    if (ahead.failure)
        std::rethrow_exception(ahead.failure);
    ReportNotText(ahead.last, name, error, counts);
}

} // namespace

bool LoadStations(const FitRequest& request, StationTable& table, std::ostream& error) {
    if (!request.siteFile.empty()) {
        if (!LoadSitePosition(request.siteFile, table.siteFile, error))
            return false;
        table.hasSiteFile = true;
    }
    if (request.sitesFile.empty())
        return true;
    std::string problem = FileProblem(request.sitesFile);
    std::ifstream in(request.sitesFile);
    if (problem.empty() && !in)
        problem = std::strerror(errno);
    if (!problem.empty()) {
        error << "tarnex: " << request.sitesFile << ": " << problem << "\n";
        return false;
    }
    StationList stations = ReadStationList(in, request.sitesFile);
    for (const std::string& message : stations.messages)
        error << message << "\n";
    if (stations.refused)
        return false;
    table.list = std::move(stations.stations);
    return true;
}

bool FindStation(StationTable& table, const std::string& file, const Measurement& m,
                 SitePosition& position, std::ostream& error) {
    const auto found = table.list.find(m.station);
    if (found != table.list.end()) {
        position = found->second.position;
        return true;
    }
    if (table.hasSiteFile) {
        position = table.siteFile;
        return true;
    }
    if (table.reportedMissing.insert(m.station).second)
        error << file << ":" << m.lineNumber << ": station " << m.station
              << (table.list.empty() ? " has no position (give --sites or --site)"
                                     : " is not in the station list")
              << "; its observations are skipped\n";
    return false;
}

std::string FileProblem(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0)
        return std::strerror(errno);
    if (S_ISDIR(status.st_mode))
        return "is a directory";
    return "";
}

bool IsRegularFile(const std::string& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

long long InputBytes(const std::vector<std::string>& files) {
    long long total = 0;
    for (const std::string& file : files) {
        struct stat status {};
        if (file != "-" && stat(file.c_str(), &status) == 0 && S_ISREG(status.st_mode))
            total += status.st_size;
    }
    return total;
}

void ReadObservations(const std::vector<std::string>& files, std::istream& input,
                      StationTable& stations, std::ostream& error, ReadCounts& counts,
                      const MeasurementSink& take, bool readAhead) {
    const std::vector<std::string> inputs = files.empty() ? std::vector<std::string>{"-"} : files;
    for (const std::string& file : inputs) {
        if (file == "-") {
            ReadInput(input, "-", stations, error, counts, take);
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
            error << "tarnex: " << file << ": " << problem << "\n";
            counts.unreadable = true;
            continue;
        }
        if (readAhead && IsRegularFile(file))
            ReadInputAhead(in, file, stations, error, counts, take);
        else
            ReadInput(in, file, stations, error, counts, take);
    }
}
