#pragma once

#include <cstdint>
#include <string>

// The two kinds of direction an observer's line carries.
enum class AngleKind { RightAscensionDeclination, AzimuthElevation };

// The format of the line an observation was read from.
enum class ObservationFormat { Iod, Uk, Rde };

// One positional observation read from an IOD, UK or RDE line, angles as written (not yet
// converted to any frame). Times are UTC.
struct Measurement {
    std::string object;     // catalogue number as written ("23908"); empty when the line has none
    std::string designator; // international designator as in element lines ("96029C"), or empty
    std::string station;    // four-digit station number ("4171")
    int16_t year = 0;       // UTC calendar date and time of the observation
    int16_t month = 0;
    int16_t day = 0;
    int16_t hour = 0;
    int16_t minute = 0;
    double second = 0;
    AngleKind kind = AngleKind::RightAscensionDeclination;
    double angle1 = 0;      // right ascension or azimuth (north 0, east 90), degrees
    double angle2 = 0;      // declination or elevation, degrees
    int16_t epochCode = 0;  // equinox code 0..6 of the RA/Dec (0 of date, 4 1950, 5 2000);
                            // -1 for azimuth and elevation
    bool refracted = false; // elevation not corrected for refraction (UK codes 7..9)
    double angleSigma = 0;  // stated positional uncertainty, degrees; 0 when not stated
    double timeSigma = 0;   // stated time uncertainty, seconds; 0 when not stated
    ObservationFormat format = ObservationFormat::Iod; // of the line it was read from
    int64_t lineNumber = 0; // 1-based, in the file it was read from (which its reader knows)
};
