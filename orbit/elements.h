#pragma once

#include "orbit/solver.h"

// Elements at observation 2 from the state of the final evaluation; epoch fields left at 0.
// Mean motion in radians per minute, angles in radians (see ElementSet). The velocity at
// observation 2 comes from the Lagrange coefficients f = 1 - (a / r2)(1 - cos dE) and
// g = tau3 - a^1.5 (dE - sin dE) in the eccentric-anomaly difference dE from 2 to 3;
// inclination and node from the orbit normal w, the argument of latitude from the radial and
// transverse unit vectors, the eccentric anomaly from e cos E and e sin E, the mean anomaly by
// Kepler's equation. Source: R. R. Bate, D. D. Mueller and J. E. White, Fundamentals of
// Astrodynamics (Dover, 1971), ch. 2 (elements from position and velocity) and ch. 4 (f and g
// in the eccentric anomaly).
// Raises 5 when the mean motion is above KE (the orbit would lie below one Earth radius), when
// the solution is a hyperbola (eSquared > 1: its anomalies are not computed) or p < 0, 11 when
// the Lagrange coefficient g is 0, 6 on overflow.
[[nodiscard]] ElementSet ComputeElements(const OrbitState& state, const ReducedCase& reduced,
                                         const SolveResult& result);
