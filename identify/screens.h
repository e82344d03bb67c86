#pragma once

// Cheap tests that set aside most element sets before the model is run for a pass: the set's
// orbit plane and phase, moved to the pass by their secular rates, against the pass's sight
// lines.

#include "identify/sight_lines.h"
#include "sgp4/model.h"

#include <span>

// How far a set may stray and still be looked at with the model.
struct ScreenLimits {
    double crossDegrees = 0; // the cross-track tolerance the set is judged by
    double alongSeconds = 0; // the along-track tolerance
};

// Whether the orbit of `set` can come near every one of `lines` (the first, middle and last
// of a pass): the line must pass within the cross-track limit, allowing for the set's own plane
// error, of the plane of the orbit (its node moved by the secular drift to the line's time) at
// a point whose geocentric radius lies within the orbit's perigee and apogee radii (with a
// margin for the periodic terms and for decay). When it can, `offsetSeconds` is the time the set's
// object needs to reach that point of the middle line (within -half, +half a revolution), from
// the mean anomaly moved to the line's time, and the test fails when it lies beyond the along-
// track limit with a margin for what the secular rates leave out (resonance, the rest of drag).
[[nodiscard]] bool MayCross(const ModelRecord& set, std::span<const SightLine> lines,
                            const ScreenLimits& limits, double& offsetSeconds);
