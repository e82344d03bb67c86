// Any bytes as a station list: nothing may crash or throw, every station kept has a
// four-digit number and coordinates in range, every message names the file, their count is
// bounded, and a NUL byte anywhere refuses the file with one message.

#include "fuzz/require.h"
#include "observations/stations.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const StationList list = ReadStationList(in, "sites.txt");
    for (const auto& [number, station] : list.stations) {
        Require(number == station.number && number.size() == 4);
        Require(std::isfinite(station.position.latitude) &&
                std::fabs(station.position.latitude) <= 90);
        Require(std::isfinite(station.position.longitude) &&
                std::fabs(station.position.longitude) <= 360);
        Require(std::isfinite(station.position.altitude));
    }
    for (const std::string& message : list.messages)
        Require(message.rfind("sites.txt:", 0) == 0);
    Require(list.messages.size() <= MAX_STATION_MESSAGES + 1);
    if (list.refused)
        Require(list.stations.empty() && list.messages.size() == 1);
    Require(list.refused ==
            (std::string_view(reinterpret_cast<const char*>(data), size).find('\0') !=
             std::string_view::npos));
    return 0;
}
