#pragma once

#include <cstdint>
#include <string>

// The position of an observing site as a site file holds it, single precision.
struct ObservingSite {
    float latitude = 0;  // degrees, north positive
    float longitude = 0; // degrees, east positive
    float altitude = 0;  // metres above sea level
};

// The outcome of reading the records of a site file from its bytes.
struct SiteParse {
    int16_t error = 0;  // 0 when the bytes are whole records; 62 when they end before or inside
                        // a record; 6 when a number is beyond the range of its item's type;
                        // 75 when they hold a control character other than tab, CR and LF
    ObservingSite site; // the last record's latitude, longitude and altitude; only with error 0
};

// Reads the bytes of a site file as records of eight items: name, latitude, longitude,
// altitude, minimum elevation, two reserved texts and a reserved 16-bit integer. Items end at a
// comma or a line end (CR LF, LF or CR); number items also at a blank, and read as their
// longest leading decimal number (0 when there is none); a text item in double quotes runs to
// the next double quote. Bytes with no record at all are rejected with 62, binary bytes
// with 75.
[[nodiscard]] SiteParse ParseSiteRecords(const std::string& bytes);
