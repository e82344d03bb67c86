#pragma once

#include "fit/pass_point.h"
#include "orbit/records.h"

#include <span>
#include <string>

// How the orbit of a fit moves from its epoch to each point.
enum class OrbitModel {
    TwoBody,      // Kepler's equation from the epoch
    TwoBodyWithJ2 // the same, the node, perigee and mean anomaly drifting at the secular rates
                  // the Earth's oblateness (J2) gives them
};

// What a pass's orbit was fitted as.
enum class FitMethod {
    ThreePoint,   // the three-point orbit itself: no point beyond the three to refine it with
    LeastSquares, // the six elements over every point
    Circular      // e = 0: radius, inclination, node and argument of latitude over every point
};

// Marks an uncertainty of an element the fit holds fixed (a circular orbit's e and perigee).
inline constexpr double NOT_FITTED = -1.0;

// 1-sigma uncertainties of the elements of a fit, or NOT_FITTED.
struct ElementSigma {
    double meanMotion = NOT_FITTED;   // radians per minute
    double eccentricity = NOT_FITTED; // dimensionless
    double inclination = NOT_FITTED;  // radians
    double raan = NOT_FITTED;         // radians
    double argPerigee = NOT_FITTED;   // radians
    double meanAnomaly = NOT_FITTED;  // radians (a circular orbit's: its argument of latitude)
};

// One weighted Levenberg-Marquardt fit of an orbit to the used points of a pass.
struct OrbitFit {
    bool converged = false;  // the iteration ended at a minimum within its iteration limit
    bool determined = false; // converged, and the covariance fixes every fitted element
    ElementSet elements;     // at the epoch (minutes = 0); epoch fields copied from the start
    ElementSigma sigma;      // 1-sigma, the covariance scaled by the reduced chi-squared
    double chiSquared = 0;   // sum over the used points of (d1^2 + d2^2) / sigma^2
    int used = 0;            // points fitted
    int parameters = 0;      // 6, or 4 for a circular orbit
    int iterations = 0;      // Levenberg-Marquardt steps tried
    std::string message;     // why it is not converged or not determined; "" otherwise
};

// `elements` moved `minutes` on under `model` (epoch fields kept): the mean anomaly by the mean
// motion and, for TwoBodyWithJ2, node, perigee and mean anomaly by their J2 drift; angles
// brought into 0..2*PI. Raises 5, 6 or 11 as the propagation does.
[[nodiscard]] ElementSet MoveElements(const ElementSet& elements, double minutes, OrbitModel model);

// Residual of `point` against `elements` moved by `model`: as ResidualOf for TwoBody.
// Raises the arithmetic errors 5, 6 and 11 of the propagation.
[[nodiscard]] PointResidual ModelResidualOf(const PassPoint& point, const ElementSet& elements,
                                            OrbitModel model);

// The six elements fitted to the used points from `start` (elements at minutes = 0), by
// Levenberg-Marquardt on the position and velocity at the epoch (no singularity at e = 0 or
// i = 0), residuals d1 and d2 weighted by 1 / sigma^2. Never raises: a start that cannot be
// propagated, or a fit that ends in one, comes back not converged with its message.
[[nodiscard]] OrbitFit FitElements(std::span<const PassPoint> points, const ElementSet& start,
                                   OrbitModel model);

// The circular orbit (e = 0) fitted to the used points from the circle through the start's
// position at the epoch in the start's plane; parameters radius, tan(i/2) (sin, cos) of the
// node and the argument of latitude plus the node, regular at i = 0. Never raises.
[[nodiscard]] OrbitFit FitCircular(std::span<const PassPoint> points, const ElementSet& start,
                                   OrbitModel model);

// Circular orbits through the first and last used points whose radius carries the satellite
// from one line of sight to the other in the time between them (one for each radius from just
// above the surface to twice the geostationary that does), written to `starts`; returns how
// many. Never raises.
[[nodiscard]] int CircularStarts(std::span<const PassPoint> points, std::span<ElementSet> starts);

// The orbit of a pass and how it was found.
struct PassOrbit {
    bool solved = false;
    FitMethod method = FitMethod::LeastSquares;
    OrbitFit fit;        // the fit reported (the last one tried when not solved)
    int dropped = 0;     // points marked unused as outliers
    std::string message; // the circular orbit's note, or why not solved; "" otherwise
};

// The message of a pass fitted as a circular orbit.
inline const std::string CIRCULAR_MESSAGE =
    "arc too short for eccentricity: circular orbit assumed";

// The orbit of the points of a pass (or of several passes of one object, on one epoch): the
// six elements from each of `starts` (the three-point orbits; the circular starts when none),
// the fit with the smallest chi-squared kept; outliers beyond 3 sigma of the fit (its own scatter,
// leaving the point out) dropped one at a time, at most a third of the points, and the fit
// repeated; then, when that fit is not determined, the circular orbit, and when that is not
// determined either, not solved. Marks dropped points used = false (and every other true).
// When `threePointStarts`, a pass of exactly three points keeps its first start, the
// three-point orbit, as it is (method ThreePoint), with the uncertainties its points' sigmas
// give (NOT_FITTED when they fix nothing). Never raises.
[[nodiscard]] PassOrbit FitPassOrbit(std::span<PassPoint> points,
                                     std::span<const ElementSet> starts, OrbitModel model,
                                     bool threePointStarts = true);
