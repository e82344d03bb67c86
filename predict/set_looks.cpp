/*
 * Runs the orbit model over a stretch of grid times and turns each state into look angles, using
 * the station and sky that must already be filled in at the same index.
 */
#include "predict/set_looks.h"

double MinutesSinceEpoch(const MeanElements& elements, const JulianInstant& instant) {
    // Day numbers first: both parts of each date stay exact.
    const double days = (instant.julianDayNumber - elements.epochJd) +
                        (instant.dayFraction - elements.epochFraction);
    return days * 1440.0;
}

SetLooks LooksOfSet(const ModelRecord& model, const TimeGrid& grid, std::size_t first,
                    std::size_t last) {
    SetLooks result;
    // `first` must not exceed `last`: the difference is unsigned and would wrap.
    result.looks.reserve(last - first);
    for (std::size_t k = first; k < last; ++k) {
        TemeState state;
        result.error = Propagate(model, MinutesSinceEpoch(model.elements, grid.times[k]), state);
        if (result.error != ModelError::None)
            break;
        result.looks.push_back(LookAnglesOf(state, grid.observer[k], grid.sky[k]));
    }
    return result;
}
