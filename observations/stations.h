#pragma once

#include <istream>
#include <map>
#include <string>
#include <vector>

// One station of a station list.
struct Station {
    std::string number;   // four-digit station number as written ("0433")
    double latitude = 0;  // geodetic, degrees, north positive
    double longitude = 0; // degrees, east positive
    double elevation = 0; // metres (above sea level as observers give it)
    std::string name;     // observer or site name, possibly with blanks; may be empty
};

// The stations of a list by number, and what was wrong with the lines that were not used.
struct StationList {
    std::map<std::string, Station> stations;
    std::vector<std::string> messages; // "FILE:LINE: what is wrong", one a bad line
};

// Reads a station list: one station a line, whitespace-separated tokens: number, observer
// code, latitude, longitude, elevation, then the name to the end of the line. Lines that are
// blank, start with '#' or whose first token is not a four-digit number (a column header) are
// skipped silently. Numbers may carry a sign, a trailing '.' or any count of decimals. A station
// line with a missing or bad number, or a latitude beyond +-90 or longitude beyond +-360,
// gives a message and is skipped; a number listed twice keeps its first entry, with a message.
// LF, CR LF and no final line end all work. Never throws on any bytes.
[[nodiscard]] StationList ReadStationList(std::istream& in, const std::string& fileName);
