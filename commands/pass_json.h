#pragma once

#include "fit/pass_result.h"
#include "fit/passes.h"

#include <string>
#include <vector>

// One JSON object on one line, ended by a line feed, with the keys object, designator,
// station, points, used, arc_seconds, outcome, method, epoch, elements, sigma (the 1-sigma of
// each element in its unit, null for one held fixed), rms_arcsec, residuals (time, d1, d2 in
// arcseconds, used false for a point dropped as an outlier), tle (the published lines, when
// solved) and message (when not solved, or the circular orbit's note).
// Raises 6 or 9 as the element lines do.
// Passes fitted together (`parts` not empty) add the key passes after station: one {station,
// first, points} a pass.
[[nodiscard]] std::string JsonLine(const Pass& pass, const PassResult& result,
                                   const std::vector<PassSummary>& parts = {});
