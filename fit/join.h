#pragma once

#include "fit/pass_result.h"
#include "fit/passes.h"
#include "observations/measurement.h"

#include <string>
#include <vector>

// One object's passes fitted as one orbit.
struct JoinedPasses {
    // The passes' measurements in time order, as one pass: object and designator of the first,
    // the stations of all ("4171", or "4171+2701" for two).
    Pass combined;
    // Its orbit, two-body plus the J2 drift of node, perigee and mean anomaly, epoch at the
    // middle measurement of `combined`; points and residuals one a measurement of `combined`.
    PassResult result;
    std::vector<PassSummary> parts; // each pass joined, in the order given
};

// The orbit of all `passes` of one object (any stations) from their fits `results` (FitPass,
// one for one): every point of every pass, the solved passes' orbits moved to the common epoch
// as starts, each also with the mean motion that carries it over a whole number of
// revolutions more or less to the next pass's own orbit; of more than a few starts, the few
// nearest the points (smallest chi-squared before fitting) are fitted first, and all only when
// their orbit does not fit within about the passes' own scatter. Not solved, with the reason, when
// no pass has an orbit to start from. A single pass keeps its own fit. Never throws a RuntimeError.
[[nodiscard]] JoinedPasses JoinPasses(const std::vector<Pass>& passes,
                                      const std::vector<PassResult>& results);
