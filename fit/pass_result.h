#pragma once

#include "fit/mean_fit.h"
#include "fit/orbit_fit.h"
#include "fit/orbit_model.h"
#include "fit/pass_orbit.h"
#include "fit/pass_point.h"
#include "observations/measurement.h"
#include "orbit/records.h"
#include "orbit/time.h"

#include <memory>
#include <string>
#include <vector>

// The records of a pass's fit, as the engines make them and the commands write them out.

// What became of a pass, in the words of the interactive program's alerts where it has them.
enum class FitOutcome {
    Solved,
    TimeOrder,          // "Observation Times NOT in Order": two of the three at the same time
    AlgorithmFailure,   // the third line of sight in the plane of the orbit
    ConvergenceFailure, // no convergence, or the iteration ended in an arithmetic error
    NoOrbit,            // converged, but not on an ellipse with its perigee above the surface
    TooFewPoints,       // fewer than three observations
};

// The fit of one pass. The points and residuals are those of every observation of the pass, in
// time order; residuals are filled only when solved.
struct PassResult {
    FitMethod method = FitMethod::ThreePoint; // how it was fitted; ThreePoint when not solved
    FitOutcome outcome = FitOutcome::TooFewPoints;
    std::string message; // why, when not solved; when solved "" or the circular orbit's note
    ElementSet elements; // when solved, at the epoch; epoch fields from its date
    ElementSigma sigma;  // when solved, 1-sigma of the elements (NOT_FITTED for those held)
    JulianInstant epoch; // instant of the middle observation (UTC)
    int middle = 0;      // index of that observation in the pass
    std::vector<PassPoint> points;        // minutes from the epoch; used false when dropped
    std::vector<PointResidual> residuals; // radians, one a point (dropped ones too), when solved
    int used = 0;                         // points the orbit was fitted to
    double rmsArcsec = 0;    // root mean square of the used points' residual lengths, arcseconds
    double startHeight1 = 0; // the starting heights that led to the orbit, km
    double startHeight2 = 0;
    int solverPasses = 0;                   // passes of the double-r iteration
    OrbitModel model = OrbitModel::TwoBody; // how `elements` move to the points
    std::vector<TrackResidual> track;       // residuals along and across the track, when asked for
    // The SGP4/SDP4 mean elements, when asked for (null when not: most results never have them,
    // a table's rows and the passes held for --join, which need not carry their room).
    std::shared_ptr<const MeanFit> mean;
    bool identifyAsked = false;             // identified against a catalogue (fit --catalog)
    int32_t identified = -1;                // its catalogue number, or -1 when nothing matched
    std::string identifyMessage;            // what the identification said, or ""
};

// The mean-element fit of `result`: one not solved, without a message, when none was fitted.
inline const MeanFit& MeanFitOf(const PassResult& result) {
    static const MeanFit notFitted;
    return result.mean ? *result.mean : notFitted;
}

// One pass of an object's passes fitted together.
struct PassSummary {
    std::string station;
    Measurement first; // its first measurement
    int points = 0;
};
