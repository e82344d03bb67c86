#pragma once

#include "fit/pass_point.h"
#include "sgp4/model.h"

#include <array>
#include <span>
#include <string>
#include <vector>

// 1-sigma uncertainties of fitted mean elements; a negative value marks one the fit holds.
struct MeanSigma {
    double meanMotion = -1;   // radians per minute
    double eccentricity = -1; // dimensionless
    double inclination = -1;  // radians
    double raan = -1;         // radians
    double argPerigee = -1;   // radians
    double meanAnomaly = -1;  // radians
    double bstar = -1;        // per Earth radius
};

// What a mean-element fit frees beyond the orbit's plane, phase and size.
struct MeanFitFreedom {
    bool eccentricity = true; // false: the eccentricity vector held at the start's (a circle's)
    bool drag = false;        // the drag term B* as a seventh parameter
};

// An element set of the object known before the points (--update, a catalogue), moved to the
// fit's epoch: the fit keeps its mean motion, plane, eccentricity and drag term near the set's,
// within what sets of its age are seen to differ by, and leaves the phase along the orbit, which
// an old set knows least, to the points.
struct KnownMeanElements {
    MeanElements elements; // at the fit's epoch
    double ageDays = 0;    // from the set's own epoch to the fit's
};

// The SGP4/SDP4 mean elements fitted to the used points of a pass (or of joined passes).
struct MeanFit {
    bool solved = false;    // converged, and the covariance fixes every fitted element
    bool converged = false; // at a minimum, with a covariance (its elements perhaps loose)
    std::string message;    // why not solved; "" otherwise
    std::string note;       // what a solved fit should say (another revolution count)
    MeanElements elements;  // at the epoch of the start
    MeanSigma sigma;        // the covariance scaled by the reduced chi-squared
    bool deepSpace = false; // SDP4 (period of 225 minutes or more)
    MeanFitFreedom freedom; // what was fitted
    int used = 0;           // points fitted
    int dropped = 0;        // points it dropped as outliers beyond the two-body fit's
    double chiSquared = 0;  // sum over the used points of (d1^2 + d2^2) / sigma^2
    double rmsArcsec = 0;   // of the used points' residual lengths
    std::vector<PointResidual> residuals;     // radians, one a point (unused ones too)
    TemeState state;                          // the model's state at the epoch
    std::array<double, 36> stateCovariance{}; // of `state`, row by row: km^2, km^2/s, km^2/s^2
    bool covarianceKnown = false;
};

// The residual of `point` against the model's position at its time. Raises 5 when the model
// refuses that time, and the residual's own errors (11 for a satellite at the site).
[[nodiscard]] PointResidual ModelRecordResidual(const PassPoint& point, const ModelRecord& record);

// The mean elements fitted to the used points by Levenberg-Marquardt with SGP4/SDP4 as the
// model, from `start` (its epoch the points' minutes = 0, its B* the drag term held or the start
// of the fitted one), the points weighted by 1 / sigma^2, at most `iterations` steps; held near
// a `known` set when there is one. Never throws.
[[nodiscard]] MeanFit FitMeanElements(std::span<const PassPoint> points, const MeanElements& start,
                                      const MeanFitFreedom& freedom, int iterations = 100,
                                      const KnownMeanElements* known = nullptr);
