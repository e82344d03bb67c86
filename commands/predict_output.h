#pragma once

#include "predict/passes.h"
#include "predict/set_looks.h"

#include <string>
#include <vector>

// How an element set is named in the output.
struct SetLabel {
    int catalogNumber = 0; // the set's catalogue number
    std::string name;      // its name line, possibly empty
};

// The grid's times as written: "2020-03-16T19:22:44Z", with milliseconds when the grid's times
// are not whole seconds.
[[nodiscard]] std::vector<std::string> GridTimeTexts(const TimeGrid& grid, bool milliseconds);

// The look-angle table's heading and the line under it, each ended by a line feed.
[[nodiscard]] std::string LooksTableHeading(bool milliseconds);

// Appends one table row a time for `looks`, the look angles at the grid times from `first` on:
// catalogue number, date, time, right ascension (h:m:s) and declination (d:m:s) of J2000,
// azimuth, elevation (degrees), range (km), range rate (km/s), sunlit (yes/no).
void AppendLooksRows(std::string& out, const SetLabel& label,
                     const std::vector<std::string>& timeTexts, std::size_t first,
                     const std::vector<LookAngles>& looks);

// Appends one JSON object a line for `looks` with the keys object, name, time,
// right_ascension, declination, azimuth, elevation (degrees), range_km, range_rate_km_s and
// sunlit.
void AppendLooksJson(std::string& out, const SetLabel& label,
                     const std::vector<std::string>& timeTexts, std::size_t first,
                     const std::vector<LookAngles>& looks);

// The pass table's heading and the line under it, each ended by a line feed.
[[nodiscard]] std::string PassesTableHeading();

// Appends one table row a pass: catalogue number, the date of the rise (of the highest point
// when the object was up at the first time), the rise's time and azimuth ("-" when the object
// was up at the first time), the highest point's time, azimuth and elevation, the set's time
// and azimuth ("-" when still up at the last time), sunlit at the highest point (yes/no), the
// percentage of the pass sunlit and the Sun's elevation at the station at the highest point.
void AppendPassRows(std::string& out, const SetLabel& label,
                    const std::vector<SatellitePass>& passes);

// Appends one JSON object a line a pass with the keys object, name, rise and set ({time,
// azimuth}, or null outside the window), highest ({time, azimuth, elevation}),
// sunlit_at_highest, sunlit_fraction and sun_elevation.
void AppendPassJson(std::string& out, const SetLabel& label,
                    const std::vector<SatellitePass>& passes);
