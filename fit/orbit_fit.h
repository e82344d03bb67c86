#pragma once

#include "fit/considered_eccentricity.h"
#include "fit/orbit_model.h"
#include "fit/pass_point.h"
#include "orbit/records.h"
#include "orbit/units.h"

#include <span>
#include <string>

// Marks an uncertainty of an element the fit holds fixed (a circular orbit's e and perigee).
inline constexpr double NOT_FITTED = -1.0;

// An element is undetermined when its 1-sigma says the fit cannot tell it: an eccentricity
// uncertain by more than 0.01 (a perigee height of a low orbit uncertain by 70 km; twice the
// eccentricity a circular fit allows for, which then says more), a mean motion by more than
// 5 % (the period of a low orbit by five minutes).
inline constexpr double UNDETERMINED_ECCENTRICITY = 0.01;
inline constexpr double UNDETERMINED_MEAN_MOTION = 0.05; // relative
// A circular orbit is undetermined when its radius is uncertain by more than half or its plane
// (inclination) by more than 10 degrees: no use for finding the object again.
inline constexpr double UNDETERMINED_RADIUS = 0.5;          // relative
inline const double UNDETERMINED_PLANE = 10.0 * DEG_TO_RAD; // radians
// Finite-difference step of each component of the eccentricity vector: the derivatives at
// e = 0 are linear in it.
inline constexpr double ECCENTRICITY_STEP = 1e-6;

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

// Why the 1-sigma uncertainties of a six-element fit leave it of no use, or "" when they fix
// it: an eccentricity uncertain by more than 0.01, or a mean motion by more than 5 %. `Fit` is
// any fit record with `sigma` and `elements` (the two-body fit's, the mean elements').
template <class Fit> [[nodiscard]] std::string SixElementsUndetermined(const Fit& fit) {
    if (fit.sigma.eccentricity > UNDETERMINED_ECCENTRICITY)
        return "eccentricity not determined";
    if (fit.sigma.meanMotion > UNDETERMINED_MEAN_MOTION * fit.elements.meanMotion)
        return "mean motion not determined";
    return "";
}

// The same for a circular fit: its radius uncertain by more than half, or its plane by more
// than 10 degrees.
template <class Fit> [[nodiscard]] std::string CircleUndetermined(const Fit& fit) {
    // The radius is the semi-major axis: dr / r = -2/3 dn / n.
    if (2.0 / 3.0 * fit.sigma.meanMotion > UNDETERMINED_RADIUS * fit.elements.meanMotion)
        return "radius not determined";
    if (fit.sigma.inclination > UNDETERMINED_PLANE)
        return "orbit plane not determined";
    return "";
}

// The six elements fitted to the used points from `start` (elements at minutes = 0), by
// Levenberg-Marquardt on the position and velocity at the epoch (no singularity at e = 0 or
// i = 0), residuals d1 and d2 weighted by 1 / sigma^2. Never raises: a start that cannot be
// propagated, or a fit that ends in one, comes back not converged with its message.
[[nodiscard]] OrbitFit FitElements(std::span<const PassPoint> points, const ElementSet& start,
                                   OrbitModel model);

// The circular orbit (e = 0) fitted to the used points from the circle through the start's
// position at the epoch in the start's plane; parameters radius, tan(i/2) (sin, cos) of the
// node and the argument of latitude plus the node, regular at i = 0. Its uncertainties include
// what an eccentricity vector of ConsideredEccentricity (of its mean motion) in each component
// would move it by: real orbits only approach e = 0. Never raises.
[[nodiscard]] OrbitFit FitCircular(std::span<const PassPoint> points, const ElementSet& start,
                                   OrbitModel model);
