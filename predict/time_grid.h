#pragma once

#include "predict/observer.h"
#include "predict/sky.h"

#include <cstddef>
#include <vector>

// The instants of a prediction and what each is for every object: the station and the sky.
struct TimeGrid {
    std::vector<JulianInstant> times;    // UTC, in order
    std::vector<ObserverState> observer; // the station at each time
    std::vector<SkyFrame> sky;           // the sky at each time
};

// Number of instants from `from` to `to` inclusive every `stepSeconds` (> 0): to within a
// microsecond of `to` counts as reaching it; 0 when `to` is before `from`, and the largest
// std::size_t when there are 2^52 or more (or the step is not a number).
[[nodiscard]] std::size_t GridSize(const JulianInstant& from, const JulianInstant& to,
                                   double stepSeconds);

// The grid's times from + k * stepSeconds, k = 0 .. count - 1, with room for their states.
[[nodiscard]] TimeGrid GridTimes(const JulianInstant& from, double stepSeconds, std::size_t count);

// Fills the station and sky of times [first, last) of `grid` (made by GridTimes): each slot is
// written alone, so that several threads may fill separate ranges. Raises the errors of
// ObserverAt and SkyAt.
void FillGrid(TimeGrid& grid, const EarthFixedSite& site, std::size_t first, std::size_t last);
