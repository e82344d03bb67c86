#pragma once

#include "orbit/solver.h"

// The residual evaluation of orbit/solver.cpp with every check taken out: the same formulas in
// the same order, plain arithmetic on doubles, no error raised and none caught. It gives the
// same residuals as EvaluateResiduals wherever that succeeds; it exists only to show what the
// checks cost. Status -1 for a third line of sight parallel to the orbit plane, else 0.
[[nodiscard]] Residuals UncheckedResiduals(const ReducedCase& reduced, double r1, double r2,
                                           OrbitState& state);
