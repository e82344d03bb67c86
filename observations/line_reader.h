#pragma once

#include "observations/measurement.h"

#include <cstdint>
#include <string>
#include <string_view>

// The header of the RDE block being read: what it states for every line of the block.
struct RdeHeader {
    std::string station; // four-digit station number
    int16_t year = 0;    // UTC year and month of every line of the block
    int16_t month = 0;
    double timeSigma = 0;  // stated time uncertainty, seconds
    double angleSigma = 0; // stated positional uncertainty, degrees
    int16_t epochCode = 0; // equinox code 0..6 of the block's RA/Dec
};

// What the reading of one file carries from line to line. Start each file with a fresh state;
// ReadObservationLine counts the lines itself.
struct ReaderState {
    int64_t lineNumber = 0;  // number of the line last read, 1-based; 0 before the first
    bool inRdeBlock = false; // an RDE header has been read and its 999 not yet
    RdeHeader rde;           // that header; meaningful only while inRdeBlock
    int16_t rdeDay = 0;      // day of the month of the block's last day line; 0 before one
};

// What one line turned out to be.
enum class LineOutcome {
    Measurement, // a position: `measurement` holds it
    NoPosition,  // nothing to fit: a blank line, a '#' comment, an IOD status C or O line or a
                 // line without angles (brightness only), an RDE header, day or 999 line
    Malformed    // none of the formats, or a field that is wrong: `message` says what; an IOD
                 // line without angles whose date (and time, but on a status line) is not
                 // whole, such as a line cut short, is malformed too
};

// The reading of one line.
struct LineReading {
    LineOutcome outcome = LineOutcome::NoPosition;
    Measurement measurement; // filled when outcome is Measurement
    std::string message;     // what is wrong, without file and line, when outcome is Malformed
};

// Reads one line of an observation file, without its line end (a trailing CR is dropped too),
// and tells IOD, UK and RDE lines apart by their fixed columns:
// - UK: columns 1-5 and 8-17 all digits (designator YYNNNPP, station, date YYMMDD);
// - RDE: the header `SSSS YYMM T.tSF PPPE`, a day line of one or two digits, `999`, and
//   observation lines `YYNNNPP HHMMSS.ss HHMMSS+DDMMSS ...` inside a block;
// - IOD: columns 17-20 digits (station) with columns 21 and 23 blank.
// Counts the line in state.lineNumber and stores that number in the measurement; RDE header
// and day lines change the state, 999 ends the block.
// Angles are in degrees as written: RA 15 degrees an hour; the sign applies to the whole second
// angle; blanks inside a numeric field count as zeros (unreported digits). Uncertainties
// M x 10^(X-8) (IOD), with the unit of the angle format: arcsec (1, 4), arcmin (2, 5), degrees
// (3, 6, 7); UK accuracy with its implied point in the unit of the position code; RDE from the
// header. A blank IOD or UK epoch code reads as 0 (of date); codes 7-9 are malformed.
// Elevations count as corrected for refraction except under UK codes 7-9 (IOD does not say).
// Two-digit years (UK, RDE) are 1957-2056. Years outside 1957-2099 are malformed.
// Numeric UK and RDE pieces become letters as in designators, skipping I and O (01 A, 08 H,
// 09 J, 24 Z, 25 AA); UK and RDE lines carry no catalogue number (object stays empty).
// Never throws, whatever the bytes.
[[nodiscard]] LineReading ReadObservationLine(std::string_view line, ReaderState& state);
