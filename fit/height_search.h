#pragma once

#include "fit/fit_pass.h"
#include "fit/pass_point.h"
#include "orbit/records.h"
#include "orbit/reduction.h"
#include "orbit/solver.h"

#include <string>
#include <vector>

// Starting heights tried when none are given, km: equal at both observations, from low orbits
// to beyond the geostationary height.
inline const std::vector<double> HEIGHT_LADDER = {300,  500,   800,   1200,  2000, 3500,
                                                  6000, 10000, 20000, 36000, 50000};

// One run of the solver from one pair of starting heights, or the one kept of a search.
struct ThreePointAttempt {
    FitOutcome outcome = FitOutcome::ConvergenceFailure;
    std::string message;
    ElementSet elements;
    int solverPasses = 0;
    std::vector<PointResidual> residuals; // radians, one a point, when solved
    double rmsArcsec = 0;                 // over every point, arcseconds
    SolveResult solve; // where the iteration ended; passes counts those of an earlier part
};

// The three-point orbit of the case `three` (the first, middle and last observation of a pass,
// in `order`), with every point's residual against it: from the given heights of `options`,
// else the best of the ladder's (of the elliptic orbits with perigee above the surface, the
// one of smallest RMS over `points`; else the failure that got furthest). A rung whose
// iteration comes within 1e-4 Earth radii of a lower rung's solution counts as that orbit; a
// rung whose guess stays inside the Earth for 5 passes is set aside and continued only when no
// rung solves. Sets `height` to the rung kept; appends each distinct solved orbit of the
// search to `starts`. Raises nothing: an arithmetic error is the attempt's outcome.
[[nodiscard]] ThreePointAttempt SolveThreePoints(const CaseObservations& three,
                                                 const TimeOrder& order, const FitOptions& options,
                                                 const std::vector<PassPoint>& points,
                                                 double& height, std::vector<ElementSet>& starts);
