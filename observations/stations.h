#pragma once

#include "observations/site_position.h"

#include <cstddef>
#include <istream>
#include <map>
#include <string>
#include <vector>

// One station of a station list.
struct Station {
    std::string number;    // four-digit station number as written ("0433")
    SitePosition position; // the list's elevation column is its altitude
    std::string name;      // observer or site name, possibly with blanks; may be empty
};

// Faults of a station list listed one by one; those beyond are counted in one more message.
inline constexpr std::size_t MAX_STATION_MESSAGES = 100;

// The stations of a list by number, and what was wrong with the lines that were not used.
struct StationList {
    std::map<std::string, Station> stations;
    std::vector<std::string> messages; // "FILE:LINE: what is wrong", one a bad line
    bool refused = false;              // not a text file: no station kept, one message says why
};

// Reads a station list: one station a line, whitespace-separated tokens: number, observer
// code, latitude, longitude, elevation, then the name to the end of the line. Lines that are
// blank, start with '#' or whose first token is not a four-digit number (a column header) are
// skipped silently. Numbers may carry a sign, a trailing '.' or any count of decimals. A station
// line with a missing or bad number, or a latitude beyond +-90 or longitude beyond +-360,
// gives a message and is skipped; a number listed twice keeps its first entry, with a message;
// so does a line longer than MAX_LINE_LENGTH. After MAX_STATION_MESSAGES such messages one more,
// "FILE: N more lines with faults, not listed", counts the rest. A NUL byte refuses the whole
// file with one message, read no further. Lines are split as NextInputLine does (LF, CR LF, a
// lone CR, a byte-order mark dropped), so memory stays bounded whatever the input. Never
// throws on any bytes.
[[nodiscard]] StationList ReadStationList(std::istream& in, const std::string& fileName);
