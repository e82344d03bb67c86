/*
 * Turns an observation file into passes in one walk through its lines. Lines that give a
 * measurement are matched with their station's position and handed to the grouping, which fills
 * the vector as it goes; the closing call after the loop adds what is still open.
 */
#include "real_passes.h"

#include "observations/line_reader.h"
#include "observations/stations.h"

#include <fstream>

namespace {

const std::string DATA = "tests/observations/data/";

} // namespace

std::vector<Pass> RealPasses(const std::string& file) {
    std::ifstream sitesIn(DATA + "stations_used.sites");
    const StationList stations = ReadStationList(sitesIn, "stations_used.sites");
    std::ifstream in(DATA + file, std::ios::binary);
    // Declared outside the loop because the reader carries state from one line to the next.
    ReaderState state;
    PassGrouping grouping;
    std::vector<Pass> passes;
    std::string line;
    while (std::getline(in, line)) {
        const LineReading reading = ReadObservationLine(line, state);
        if (reading.outcome != LineOutcome::Measurement)
            continue;
        const auto found = stations.stations.find(reading.measurement.station);
        // A measurement whose station is not in the list has no position to go with it, so it is
        // left out without a message.
        if (found == stations.stations.end())
            continue;
        AddMeasurement(grouping, reading.measurement, found->second.position, passes);
    }
    CloseAllPasses(grouping, passes);
    return passes;
}
