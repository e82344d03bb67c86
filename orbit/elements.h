#pragma once

#include "orbit/solver.h"

// Elements at observation 2 from the state of the final evaluation; epoch fields left at 0.
// Raises 5 when the mean motion is above KE (the orbit would lie below one Earth radius), when
// the solution is a hyperbola (eSquared > 1: its anomalies are not computed) or p < 0, 11 when
// the Lagrange coefficient g is 0, 6 on overflow.
[[nodiscard]] ElementSet ComputeElements(const OrbitState& state, const ReducedCase& reduced,
                                         const SolveResult& result);
