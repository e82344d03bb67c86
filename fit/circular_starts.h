#pragma once

#include "fit/pass_point.h"
#include "orbit/records.h"

#include <span>

// Circular orbits through the first and last used points whose radius carries the satellite
// from one line of sight to the other in the time between them (one for each radius from just
// above the surface to twice the geostationary that does), written to `starts`; returns how
// many. Never raises.
[[nodiscard]] int CircularStarts(std::span<const PassPoint> points, std::span<ElementSet> starts);
