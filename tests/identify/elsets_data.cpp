/*
 * Loads the real passes and catalogue for the tests through the program's own readers. One
 * grouping runs through all the pass files and is closed once after the last.
 */
#include "elsets_data.h"

#include "elsets/reader.h"
#include "observations/line_reader.h"
#include "observations/stations.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

std::vector<Pass> ElsetsPasses() {
    std::ifstream sitesIn(ELSETS_DATA + "sites.txt");
    const StationList stations = ReadStationList(sitesIn, "sites.txt");
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(ELSETS_DATA))
        if (entry.path().extension() == ".iod")
            files.push_back(entry.path().string());
    // A directory is listed in no fixed order; sorting gives the passes the same order on every
    // machine.
    std::sort(files.begin(), files.end());
    PassGrouping grouping;
    std::vector<Pass> passes;
    for (const std::string& file : files) {
        std::ifstream in(file, std::ios::binary);
        // Fresh for each file, so nothing read in one carries over into the next.
        ReaderState state;
        std::string line;
        while (std::getline(in, line)) {
            const LineReading reading = ReadObservationLine(line, state);
            if (reading.outcome != LineOutcome::Measurement)
                continue;
            // at() throws for a station missing from the list, so a gap in the test data stops the
            // test instead of quietly losing points.
            const Station& station = stations.stations.at(reading.measurement.station);
            AddMeasurement(grouping, reading.measurement, station.position, passes);
        }
    }
    CloseAllPasses(grouping, passes);
    return passes;
}

Catalog ElsetsCatalog(std::vector<std::string>& messages) {
    const ElementSetReading reading = ReadElementSetFile(ELSETS_DATA + "catalog.tle");
    // Replaces what the caller's vector held; finishing the catalogue then adds its own messages
    // after the reader's.
    messages = reading.messages;
    CatalogDraft draft;
    AddEntries(draft, reading, ELSETS_DATA + "catalog.tle");
    CatalogCounts counts;
    return FinishCatalog(std::move(draft), messages, counts);
}
