// The least-squares fit of one pass: a 20-point pass of a low orbit refined from its three-point
// orbit, and whole passes (a long one in full, a video track as a circle); each with the heap
// allocations it makes per fit (counted by the counting allocator of orbit_allocations.cpp),
// which must be 0 for the Levenberg-Marquardt iteration.

#include "fit/orbit_fit.h"
#include "fit/pass_orbit.h"
#include "orbit/vectors.h"
#include "synthetic_pass.h"

#include <benchmark/benchmark.h>
#include <random>

// Allocations from the heap made by the program so far (bench/orbit_allocations.cpp).
long AllocationCount();

namespace {

const double ARCSEC = PI / 648000.0;
const TestSite SITE = {52.8344, 6.3785, 10.0};

// A pass of a low eccentric orbit seen from its rise for `seconds`, 10 arcsec of noise.
SyntheticPass LowOrbitPass(double seconds, int count) {
    const TrueOrbit orbit{14.5, 0.02, 53.0, 120.0, 80.0, 10.0};
    std::mt19937_64 random(42);
    return MakePass(orbit, SITE, RiseAfter(orbit, SITE, 0.0, 25.0), seconds, count, 10 * ARCSEC, 0,
                    random);
}

void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocations_per_fit"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations()));
}

// Levenberg-Marquardt over the six elements from the three-point orbit: the iteration itself.
void BM_FitElements20Points(benchmark::State& state) {
    const SyntheticPass pass = LowOrbitPass(180, 20);
    const ElementSet start = ThreePointStarts(pass).at(0);
    int iterations = 0;
    const long before = AllocationCount();
    for (auto _ : state) {
        const OrbitFit fit = FitElements(pass.points, start, OrbitModel::TwoBody);
        iterations = fit.iterations;
        benchmark::DoNotOptimize(fit);
    }
    ReportAllocations(state, before);
    state.counters["lm_steps"] = iterations;
}
BENCHMARK(BM_FitElements20Points)->Unit(benchmark::kMicrosecond);

// The whole pass, from each distinct three-point start, the outlier check and the
// uncertainties: a 3-minute pass of 20 points fitted in full, a 30-s video track of 30 points,
// whose six elements are undetermined, fitted as a circle (the circles through the track
// searched and fitted), and a pass of three points, whose three-point orbit stands and gets its
// uncertainties only.
void BM_FitPassOrbit(benchmark::State& state) {
    SyntheticPass pass =
        LowOrbitPass(static_cast<double>(state.range(0)), static_cast<int>(state.range(1)));
    const std::vector<ElementSet> starts = ThreePointStarts(pass);
    const long before = AllocationCount();
    for (auto _ : state)
        benchmark::DoNotOptimize(FitPassOrbit(pass.points, starts, OrbitModel::TwoBody));
    ReportAllocations(state, before);
    state.counters["starts"] = static_cast<double>(starts.size());
}
BENCHMARK(BM_FitPassOrbit)
    ->ArgNames({"seconds", "points"})
    ->Args({180, 20})
    ->Args({30, 30})
    ->Args({240, 3})
    ->Unit(benchmark::kMicrosecond);

} // namespace
