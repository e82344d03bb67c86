#pragma once

#include "predict/time_grid.h"
#include "sgp4/model.h"

#include <vector>

// A moment of a pass and the object's direction then.
struct PassPoint {
    JulianInstant time;   // UTC
    double azimuth = 0;   // degrees from north through east
    double elevation = 0; // degrees
};

// One pass of an object above the station's horizon (elevation 0, geometric).
struct SatellitePass {
    bool risesInWindow = true; // false: already up at the grid's first time, which `rise` is
    PassPoint rise;            // elevation 0, within 0.1 s
    PassPoint highest;         // within 0.5 s
    bool setsInWindow = true;  // false: still up at the grid's last time, which `set` is
    PassPoint set;             // elevation 0, within 0.1 s
    bool sunlitAtHighest = false;
    double sunlitFraction = 0; // of the time from rise to set outside the Earth's umbra
    double sunElevation = 0;   // degrees, the Sun at the station at the highest point
};

// The passes of one element set over a grid.
struct SetPasses {
    std::vector<SatellitePass> passes;   // in time order
    ModelError error = ModelError::None; // why the model stopped: the passes are those before
    JulianInstant errorTime;             // the time it refused
};

// The passes of the object of `model` seen from `site` over the
// grid's times: the elevation is sampled at each time; a change of sign is refined by
// bisection, the highest point by a golden-section search on the samples beside the highest,
// and a sampled maximum below the horizon is searched too, so that a pass shorter than the step
// is found when it peaks between samples. Shadow entries and exits between the pass's samples
// are refined by bisection to 0.1 s for the sunlit fraction.
[[nodiscard]] SetPasses PassesOfSet(const ModelRecord& model, const EarthFixedSite& site,
                                    const TimeGrid& grid);
