/*
 * Loads a site file's position in two stages, reading the bytes and then parsing them; the first
 * failure writes one line to the error stream and ends the load.
 */
#include "commands/site_input.h"

#include "orbit/errors.h"
#include "site/site_reader.h"

#include <cstring>
#include <ostream>

// Widening adds no precision: a latitude held as the float nearest 0.1 becomes about 0.1000000015,
// not 0.1.
SitePosition SitePositionOf(const ObservingSite& site) {
    return {static_cast<double>(site.latitude), static_cast<double>(site.longitude),
            static_cast<double>(site.altitude)};
}

bool LoadSitePosition(const std::string& path, SitePosition& position, std::ostream& error) {
    const SiteFileBytes read = ReadSiteFileBytes(path, false);
    std::string problem;
    if (read.systemError != 0)
        problem = std::strerror(read.systemError);
    else if (read.directory)
        problem = "is a directory";
    else if (read.tooLarge)
        problem = "too large for a site file";
    if (!problem.empty()) {
        error << "tarnex: " << path << ": " << problem << "\n";
        return false;
    }
    const SiteParse parse = ParseSiteRecords(read.bytes);
    if (parse.error != 0) {
        error << "tarnex: " << path << ": not a site file (run-time error " << parse.error << ": "
              << ErrorText(parse.error) << ")\n";
        return false;
    }
    // Reached only after both checks, so a failed load leaves the caller's position as it was.
    position = SitePositionOf(parse.site);
    return true;
}
