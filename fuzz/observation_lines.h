#pragma once

// The checks every observation-line fuzz target makes: any bytes, split at line ends, through
// one reader state; nothing may crash or throw, a malformed line names its fault, and every
// measurement is a real date and direction that the frame conversion accepts.

#include "fuzz/require.h"
#include "observations/frames.h"
#include "observations/line_reader.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

inline void CheckMeasurement(const Measurement& m) {
    Require(std::isfinite(m.angle1) && m.angle1 >= 0 && m.angle1 < 360);
    Require(std::isfinite(m.angle2) && std::fabs(m.angle2) <= 90);
    Require(std::isfinite(m.angleSigma) && m.angleSigma >= 0);
    Require(std::isfinite(m.timeSigma) && m.timeSigma >= 0);
    Require(m.year >= 1957 && m.year <= 2099 && m.month >= 1 && m.month <= 12);
    Require(m.day >= 1 && m.day <= 31 && m.hour >= 0 && m.hour <= 23);
    Require(m.minute >= 0 && m.minute <= 59 && m.second >= 0 && m.second < 61);
    Require(m.station.size() == 4);
    if (m.kind == AngleKind::AzimuthElevation)
        Require(m.epochCode == -1);
    else
        Require(m.epochCode >= 0 && m.epochCode <= 6);
    const Direction teme = ToTemeOfDate(m); // a RuntimeError here escapes and is reported
    Require(std::isfinite(teme.rightAscension) && std::isfinite(teme.declination));
}

// Reads the bytes as the lines of one file after `fileStart`; each line is read a second time
// after `linePrefix`, the valid columns of the format before its angles, so that the fuzzer
// reaches the angle fields of that format at once.
inline void CheckLines(std::string_view fileStart, std::string_view linePrefix, const uint8_t* data,
                       std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    ReaderState state;
    const auto check = [&state](std::string_view line) {
        const LineReading reading = ReadObservationLine(line, state);
        if (reading.outcome == LineOutcome::Malformed)
            Require(!reading.message.empty());
        if (reading.outcome == LineOutcome::Measurement) {
            Require(reading.measurement.lineNumber == state.lineNumber);
            CheckMeasurement(reading.measurement);
        }
    };
    std::size_t start = 0;
    for (std::size_t end = fileStart.find('\n'); end != std::string_view::npos;
         start = end + 1, end = fileStart.find('\n', start))
        check(fileStart.substr(start, end - start));
    start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        const std::string_view line = bytes.substr(start, end - start);
        check(line);
        check(std::string(linePrefix) + std::string(line));
        start = end + 1;
    }
}
