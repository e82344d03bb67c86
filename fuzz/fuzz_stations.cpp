// Any bytes as a station list: nothing may crash or throw, every station kept has a
// four-digit number and coordinates in range, every message names the file and a line.

#include "observations/stations.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

void Require(bool holds) {
    if (!holds)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const StationList list = ReadStationList(in, "sites.txt");
    for (const auto& [number, station] : list.stations) {
        Require(number == station.number && number.size() == 4);
        Require(std::isfinite(station.latitude) && std::fabs(station.latitude) <= 90);
        Require(std::isfinite(station.longitude) && std::fabs(station.longitude) <= 360);
        Require(std::isfinite(station.elevation));
    }
    for (const std::string& message : list.messages)
        Require(message.rfind("sites.txt:", 0) == 0);
    return 0;
}
