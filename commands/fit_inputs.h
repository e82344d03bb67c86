#pragma once

#include "commands/fit_request.h"
#include "fit/passes.h"
#include "observations/measurement.h"
#include "observations/stations.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

// The stations the observations can name, and those reported missing already.
struct StationTable {
    std::map<std::string, Station> list;
    bool hasSiteFile = false;
    SitePosition siteFile; // for every station not in the list
    std::set<std::string> reportedMissing;
};

// Reads the site file (request.siteFile, by LoadSitePosition) and the station
// list (request.sitesFile) into `table`, the list's messages to `error`. Returns false, with
// "tarnex: FILE: why" on `error`, when one cannot be read or the site file holds no site.
[[nodiscard]] bool LoadStations(const FitRequest& request, StationTable& table,
                                std::ostream& error);

// Where the station of `m`, read from `file`, is: from the list, else the site file. False when
// it is unknown, reported on `error` once a station ("FILE:LINE: station NNNN ...").
[[nodiscard]] bool FindStation(StationTable& table, const std::string& file, const Measurement& m,
                               SitePosition& position, std::ostream& error);

// Why `path` is no file to read: the system's text, or "is a directory"; "" when it may be.
[[nodiscard]] std::string FileProblem(const std::string& path);

// Whether `path` names a regular file (not a directory, pipe or device).
[[nodiscard]] bool IsRegularFile(const std::string& path);

// The bytes of the named regular files together ("-" and other files count nothing).
[[nodiscard]] long long InputBytes(const std::vector<std::string>& files);

// What reading the input came to.
struct ReadCounts {
    int64_t skippedLines = 0; // malformed, too long, or of a station without a position
    bool unreadable = false;  // a file that could not be opened
};

// Takes one measurement and the position of its station.
using MeasurementSink = std::function<void(Measurement&&, const SitePosition&)>;

// Reads the observation files in order ("-", or none, the input stream) and hands every
// measurement of a known station to `take`. A file that cannot be opened is reported
// ("tarnex: FILE: why") and counted as unreadable; a malformed or overlong line is reported
// ("FILE:LINE: what is wrong") and skipped, as are the lines of an unknown station. With
// `readAhead` the lines of regular files are read and parsed on a thread of their own while
// `take` works on those before them (on the calling thread, in the same order, with the same
// messages).
void ReadObservations(const std::vector<std::string>& files, std::istream& input,
                      StationTable& stations, std::ostream& error, ReadCounts& counts,
                      const MeasurementSink& take, bool readAhead);
