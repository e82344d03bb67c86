#pragma once

#include "orbit/reduction.h"

#include <cstdint>

// Written by every residual evaluation and read by the element conversion after the final one.
// Each evaluation overwrites only the fields its path computes; the driver keeps one for the run.
struct OrbitState {
    Vec3 rv1, rv2, rv3;  // satellite positions at observations 1..3, Earth radii
    Vec3 w;              // rv1 x rv2 / (|rv1| |rv2|), normal to the orbit plane
    double p = 0;        // semi-latus rectum, Earth radii
    double eCosNu2 = 0;  // e cos(nu2), nu2 the true anomaly at observation 2
    double eSinNu2 = 0;  // e sin(nu2)
    double eSquared = 0; // e^2
    double a = 0;        // semi-major axis (its absolute value for a hyperbola), Earth radii
    double n = 0;        // mean motion, radians per minute
    double dE32 = 0;     // E3 - E2, radians 0..2*PI (ellipse only)
    double sinE32 = 0;
    double cosE32 = 0;
};

// One residual evaluation: time residuals in canonical units and a status: 0 success, -1 the
// third line of sight parallel to the orbit plane, 5, 6 or 11 the arithmetic error that ended it.
struct Residuals {
    double f1 = 0;
    double f2 = 0;
    int16_t status = 0;
};

enum class SolveOutcome { Converged, StatusFailure, NotConverged };

struct SolveResult {
    SolveOutcome outcome = SolveOutcome::NotConverged;
    int16_t status = 0; // of the last evaluation
    double r1 = 0;      // final geocentric distances, Earth radii
    double r2 = 0;
    int passes = 0; // passes of the iteration made
};

// Residuals at distances r1, r2 (Earth radii); updates `state`. Raises nothing: an arithmetic
// error becomes the status.
[[nodiscard]] Residuals EvaluateResiduals(const ReducedCase& reduced, double r1, double r2,
                                          OrbitState& state);

// The double-r iteration from r1Start, r2Start, at most 100 passes; on convergence a final
// evaluation leaves `state` describing the solution. An arithmetic error in the Newton step is
// raised (5, 6, 11), not returned.
[[nodiscard]] SolveResult SolveOrbit(const ReducedCase& reduced, OrbitState& state);
