/*
 * Counts and lays out evenly spaced instants, then fills in the station and sky; FillGrid indexes
 * slots that GridTimes has sized.
 */
#include "predict/time_grid.h"

#include "predict/utc_time.h"

#include <cmath>
#include <limits>

std::size_t GridSize(const JulianInstant& from, const JulianInstant& to, double stepSeconds) {
    const double span = SecondsBetween(from, to);
    if (span < -1e-6)
        return 0;
    // A span of 59.9999999 s at step 60 floors to 1 thanks to the slack, giving two instants.
    const double steps = std::floor((span + 1e-6) / stepSeconds);
    // Beyond 2^52 a double no longer counts every step; a NaN step counts as no end.
    if (!(steps < 0x1p52))
        return std::numeric_limits<std::size_t>::max();
    return static_cast<std::size_t>(steps) + 1;
}

TimeGrid GridTimes(const JulianInstant& from, double stepSeconds, std::size_t count) {
    TimeGrid grid;
    grid.times.reserve(count);
    // Each time is offset from `from` itself, so rounding does not accumulate over the steps.
    for (std::size_t k = 0; k < count; ++k)
        grid.times.push_back(AddSeconds(from, static_cast<double>(k) * stepSeconds));
    grid.observer.resize(count);
    grid.sky.resize(count);
    return grid;
}

void FillGrid(TimeGrid& grid, const EarthFixedSite& site, std::size_t first, std::size_t last) {
    for (std::size_t k = first; k < last; ++k) {
        grid.observer[k] = ObserverAt(site, grid.times[k]);
        grid.sky[k] = SkyAt(grid.times[k]);
    }
}
