#pragma once

// What the model fuzz targets require of every state the model gives.

#include "sgp4/model.h"

#include <cmath>

// Whether the six numbers of a state are all finite.
inline bool Finite(const TemeState& state) {
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(state.position[i]) || !std::isfinite(state.velocity[i]))
            return false;
    return true;
}
