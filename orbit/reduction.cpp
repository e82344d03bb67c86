#include "orbit/reduction.h"

// Placeholder until the reduction lands: every case counts as out of order.
TimeOrder CheckTimeOrder(const CaseObservations&) { return {}; }
ReducedSite ReduceSite(const Observation&) { return {}; }
Vec3 LineOfSight(const Observation&, const Mat3&) { return {}; }
ReducedCase ReduceCase(const CaseObservations&, const TimeOrder&) { return {}; }
