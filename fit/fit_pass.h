#pragma once

#include "fit/orbit_model.h"
#include "fit/pass_orbit.h"
#include "fit/pass_point.h"
#include "fit/passes.h"
#include "orbit/records.h"
#include "orbit/time.h"

#include <cstdint>
#include <string>
#include <vector>

// How a pass is fitted.
struct FitOptions {
    bool heightsGiven = false; // false: the starting heights are searched
    double height1 = 0;        // starting heights at the first and middle observation, km
    double height2 = 0;
};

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
    std::string method = "three-point"; // or "least-squares", "circular" (MethodName)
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
    int solverPasses = 0; // passes of the double-r iteration
};

// The orbit of `pass`: the three-point orbits (the first, middle and last observation through
// the interactive program's reduction and double-r iteration, from the given heights or from
// each height of the ladder, those elliptic with perigee above the surface) as starts of the
// least-squares fit over every point (FitPassOrbit: the start whose fit has the smallest
// residuals, outliers dropped, a circular orbit for a short track), then every point's residual
// against it. Each point is weighted by AngleSigmaOf and its timing (AddTimingUncertainty).
// Never throws a RuntimeError: each failure becomes the outcome and its message.
[[nodiscard]] PassResult FitPass(const Pass& pass, const FitOptions& options);

// The orbit determination's record of measurement `m` seen from `site`: the date and time as
// the form turns them into a Julian date, right ascension and declination in TEME of date (the
// frame of the reduction's mean sidereal time), azimuth and elevation as measured. Raises the
// errors of the time conversion (6).
[[nodiscard]] Observation ObservationOf(const Measurement& m, const StationPosition& site,
                                        double heightEstimate);

// Takes the orbit of a fit of result.points (moving by `model`) into `result`: solved with its
// method, elements, uncertainties, points used and every point's residual (RMS over the used
// ones), or no orbit when its perigee lies below the surface. Raises the propagation's errors
// (5, 6, 11) only for elements the fit itself could not propagate, which it never returns.
void TakeOrbit(const PassOrbit& orbit, OrbitModel model, PassResult& result);

// The epoch fields of `elements` (two-digit year, day of the year) from the time of `m`.
void SetEpochFields(ElementSet& elements, const Measurement& m);

// "three-point", "least-squares" or "circular".
[[nodiscard]] std::string MethodName(FitMethod method);

// Text of an outcome for the table ("solved", "convergence failure") and for JSON ("solved",
// "convergence-failure").
[[nodiscard]] std::string OutcomeWords(FitOutcome outcome);
[[nodiscard]] std::string OutcomeKey(FitOutcome outcome);
