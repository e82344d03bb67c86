#include "orbit/solver.h"

// Placeholder until the solver lands.
Residuals EvaluateResiduals(const ReducedCase&, double, double, OrbitState&) { return {}; }
SolveResult SolveOrbit(const ReducedCase&, OrbitState&) { return {}; }
