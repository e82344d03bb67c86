#pragma once

#include "predict/look_angles.h"
#include "predict/time_grid.h"
#include "sgp4/model.h"

#include <cstddef>
#include <vector>

// Minutes from the epoch of `elements` to `instant` (negative before it).
[[nodiscard]] double MinutesSinceEpoch(const MeanElements& elements, const JulianInstant& instant);

// What one element set gives at a run of a grid's times.
struct SetLooks {
    std::vector<LookAngles> looks;       // from the run's first time on, one a time
    ModelError error = ModelError::None; // why the model stopped before the run's end: at the
                                         // time after the last of `looks`
};

// The look angles of the object of `model` at the grid's times [first, last), until the model
// refuses one.
[[nodiscard]] SetLooks LooksOfSet(const ModelRecord& model, const TimeGrid& grid, std::size_t first,
                                  std::size_t last);
