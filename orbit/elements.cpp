#include "orbit/elements.h"

// Placeholder until the element conversion lands.
ElementSet ComputeElements(const OrbitState&, const ReducedCase&, const SolveResult&) { return {}; }
