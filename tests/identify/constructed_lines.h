#pragma once

// Sight lines built from an element set's own track, so that the offset and miss they should
// score are known by construction.

#include "identify/sight_lines.h"
#include "sgp4/model.h"

// The epoch of the constructed sets: 2009 June 18, 6h UTC.
inline constexpr double TEST_EPOCH_JD = 2455000.5;
inline constexpr double TEST_EPOCH_FRACTION = 0.25;

// Mean elements at the test epoch; angles in degrees, mean motion in revolutions a day.
[[nodiscard]] MeanElements TestElements(double revolutionsPerDay, double eccentricity,
                                        double inclination, double raan, double argPerigee,
                                        double meanAnomaly);

// `record` prepared from `elements`; the test fails when the model refuses them.
void Prepare(const MeanElements& elements, ModelRecord& record);

// A line observed `minutes` after the set's epoch from a site 6378 km from the Earth's centre
// (toward the object, turned 20 degrees away from it about its orbit's normal), pointing where
// the set puts the object `offsetSeconds` later, then turned `missDegrees` square to the
// object's apparent motion: the set's object reaches it `offsetSeconds` after it was observed
// and misses it by `missDegrees` (to the second order of the miss).
[[nodiscard]] SightLine ConstructedLine(const ModelRecord& record, double minutes,
                                        double offsetSeconds, double missDegrees);
