#pragma once

#include "orbit/reduction.h"

#include <cstdint>
#include <span>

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
inline constexpr int16_t STATUS_IN_PLANE = -1; // line of sight 3 parallel to the orbit plane

struct Residuals {
    double f1 = 0;
    double f2 = 0;
    int16_t status = 0;
};

enum class SolveOutcome { Converged, StatusFailure, NotConverged, Stopped, NearKnown };

inline const int MAXIMUM_PASSES = 100; // of the double-r iteration

// Geocentric distances at observations 1 and 2 of a solution, Earth radii.
struct SolvedDistances {
    double r1 = 0;
    double r2 = 0;
};

// When an iteration may end before it converges.
struct SolveLimits {
    int passes = MAXIMUM_PASSES; // passes of this call at most; ends as NotConverged
    int insideEarth = 0; // passes in a row whose next guess has r1 or r2 below one Earth radius
                         // that end it as Stopped; 0 never
    std::span<const SolvedDistances> known; // solutions already found: a next guess within
                                            // `nearKnown` of one in both r1 and r2 ends it as
                                            // NearKnown
    double nearKnown = 0;                   // Earth radii
};

struct SolveResult {
    SolveOutcome outcome = SolveOutcome::NotConverged;
    int16_t status = 0; // of the last evaluation
    double r1 = 0;      // final geocentric distances, Earth radii
    double r2 = 0;
    int passes = 0; // passes of the iteration made
    int known = -1; // when NearKnown, the index in SolveLimits::known of the solution it neared
};

// The lengths of three positions on an orbit, Earth radii, and the cosines and sines of the
// angles between them, from the first named to the second (sin21 from position 1 to 2), a sine
// positive in the direction of motion.
struct PositionAngles {
    double r1 = 0, r2 = 0, r3 = 0;
    double cos21 = 0, cos32 = 0, cos31 = 0;
    double sin21 = 0, sin32 = 0, sin31 = 0;
};

// e sin(nu2) of the conic through three positions, nu2 the true anomaly at position 2, from
// ec1, eCosNu2 and ec3, the values of e cos(nu) at each (p / r - 1), and the angles between the
// positions: by e cos(nu1) = e cos(nu2) cos21 + e sin(nu2) sin21 while |sin21| > 1e-12, else
// (positions 1 and 2 on one line through the centre) by e cos(nu3) = e cos(nu2) cos32 -
// e sin(nu2) sin32. Raises 11 when the sine it divides by is 0, 6 on overflow.
[[nodiscard]] double EccentricitySineAt2(const PositionAngles& g, double ec1, double eCosNu2,
                                         double ec3);

// The double-r iteration of P. R. Escobal, Methods of Orbit Determination (Wiley, 1965), as
// D. A. Vallado, Fundamentals of Astrodynamics and Applications, ch. 7, also gives it.
// Guessing the geocentric distances r1 and r2 at observations 1 and 2 fixes the two positions
// on their lines of sight and with them the orbit plane; the third position is where line of
// sight 3 meets that plane. The conic through the three positions (its semi-latus rectum from
// the Gibbs-type relation between the radii and the angles between them) gives the times of
// flight from 2 back to 1 and on to 3 by Kepler's equation; the residuals are their
// differences from the observed intervals, which Newton's method drives to zero.

// Residuals at distances r1, r2 (Earth radii), canonical time units: f1 the predicted less the
// observed time of flight from 1 to 2, f2 the observed less the predicted from 2 to 3 (the
// predicted times are the conic's mean-anomaly differences over n, times KE). Updates the
// fields of `state` that its path computes. Raises nothing: status -1 when line of sight 3 is
// parallel to the orbit plane (|los3 . w| < 1e-12), else an arithmetic error (5, 6 or 11)
// becomes the status.
[[nodiscard]] Residuals EvaluateResiduals(const ReducedCase& reduced, double r1, double r2,
                                          OrbitState& state);

// The double-r iteration from r1Start, r2Start: Newton's method on the residuals with
// finite-difference derivatives (steps of 0.04 r1 and 0.04 r2), converged when both
// corrections are below 1e-6 Earth radii, at most MAXIMUM_PASSES passes; on convergence a final
// evaluation leaves `state` describing the solution. A status other than 0 ends it with
// StatusFailure. An arithmetic error in the Newton step is raised (5, 6, 11), not returned.
// `limits` may end it sooner (the default none beyond the passes above), checked after each
// pass that has not converged, r1 and r2 then the next guess. The iteration carries nothing
// from pass to pass but r1 and r2: starting again from an ended result's distances repeats
// exactly the passes it would have made.
[[nodiscard]] SolveResult SolveOrbit(const ReducedCase& reduced, OrbitState& state,
                                     const SolveLimits& limits = {});
