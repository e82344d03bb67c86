#include "commands/fit_inputs.h"

#include "commands/site_input.h"
#include "observations/input_lines.h"
#include "observations/line_reader.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <istream>
#include <ostream>
#include <sys/stat.h>

namespace {

// Reads the lines of one input, `name` in messages. An input holding a NUL byte is no
// observation file: it is refused after the lines before it.
void ReadInput(std::istream& in, const std::string& name, StationTable& stations,
               std::ostream& error, ReadCounts& counts, const MeasurementSink& take) {
    ReaderState state;
    state.file = name;
    InputLine line;
    while (NextInputLine(*in.rdbuf(), line)) {
        if (line.kind == InputLineKind::NotText)
            break;
        const bool tooLong = line.kind == InputLineKind::TooLong;
        LineReading reading = ReadObservationLine(line.text, state); // counts the line
        if (tooLong || reading.outcome == LineOutcome::Malformed) {
            error << name << ":" << state.lineNumber << ": "
                  << (tooLong ? std::string(LINE_TOO_LONG) : reading.message) << "\n";
            ++counts.skippedLines;
            continue;
        }
        if (reading.outcome != LineOutcome::Measurement)
            continue;
        SitePosition site;
        if (!FindStation(stations, reading.measurement, site, error)) {
            ++counts.skippedLines;
            continue;
        }
        take(std::move(reading.measurement), site);
    }
    if (line.kind == InputLineKind::NotText) {
        error << name << ":" << line.number << ": " << NOT_TEXT << "\n";
        counts.unreadable = true;
    }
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

bool FindStation(StationTable& table, const Measurement& m, SitePosition& position,
                 std::ostream& error) {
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
        error << m.file << ":" << m.lineNumber << ": station " << m.station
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
                      const MeasurementSink& take) {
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
        ReadInput(in, file, stations, error, counts, take);
    }
}
