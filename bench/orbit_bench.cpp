#include "orbit/elements.h"
#include "orbit/solver.h"
#include "orbit/time.h"

#include <array>
#include <benchmark/benchmark.h>

// Allocations made by the program so far (bench/orbit_allocations.cpp).
long AllocationCount();

namespace {

struct Typed {
    int16_t hours, minutes;
    double seconds;
    double angle1, angle2; // degrees
    double height;         // km
};

// Three observations at one site on one day, the times and angles as a user types them.
CaseObservations Observations(double latitude, double longitude, double altitude, int16_t year,
                              int16_t month, int16_t day, int16_t azElForm,
                              const std::array<Typed, 3>& typed) {
    CaseObservations observations{};
    for (std::size_t k = 0; k < 3; ++k) {
        const Typed& t = typed[k];
        const JulianInstant instant =
            JulianDate(year, month, day + HmsToDayFraction(t.hours, t.minutes, t.seconds));
        observations[k] = {
            latitude, longitude, altitude, instant.julianDayNumber, instant.dayFraction, azElForm,
            t.angle1, t.angle2,  t.height};
    }
    return observations;
}

// LEO near-circular, azimuth and elevation 2 min apart: 9 passes.
CaseObservations Leo() {
    return Observations(39.7392, -104.9903, 1655, 2024, 3, 15, -1,
                        {{{1, 24, 20, 259.3332, 13.2427, 490},
                          {1, 26, 20, 282.9967, 30.3510, 600},
                          {1, 28, 20, 351.4701, 37.8416, 0}}});
}

// MEO in RA/Dec 1 h apart from a north-east site: all 100 passes without convergence.
CaseObservations IllConditioned() {
    return Observations(35.6762, 139.6503, 40, 2024, 5, 10, 0,
                        {{{12, 50, 0, HmsToDegrees(6, 41, 5.4227), 36.0195, 20200},
                          {13, 50, 0, HmsToDegrees(9, 19, 45.9066), 53.8166, 20200},
                          {14, 50, 0, HmsToDegrees(13, 9, 49.2973), 49.0951, 0}}});
}

ReducedCase Reduced(const CaseObservations& observations) {
    return ReduceCase(observations, CheckTimeOrder(observations));
}

void EvaluateResidualsLeo(benchmark::State& run) {
    const ReducedCase reduced = Reduced(Leo());
    OrbitState state;
    for (auto _ : run)
        benchmark::DoNotOptimize(
            EvaluateResiduals(reduced, reduced.r1Start, reduced.r2Start, state));
}
BENCHMARK(EvaluateResidualsLeo);

void Solve(benchmark::State& run, const CaseObservations& observations) {
    const ReducedCase reduced = Reduced(observations);
    OrbitState state;
    int passes = 0;
    for (auto _ : run) {
        const SolveResult result = SolveOrbit(reduced, state);
        passes = result.passes;
        benchmark::DoNotOptimize(result);
    }
    run.counters["passes"] = passes;
}

void SolveOrbitLeo(benchmark::State& run) {
    Solve(run, Leo());
}
BENCHMARK(SolveOrbitLeo);

void SolveOrbitAllHundredPasses(benchmark::State& run) {
    Solve(run, IllConditioned());
}
BENCHMARK(SolveOrbitAllHundredPasses);

// Time-order check, reduction, iteration and elements of the LEO case.
void WholeChainLeo(benchmark::State& run) {
    const CaseObservations observations = Leo();
    OrbitState state;
    const long before = AllocationCount();
    for (auto _ : run) {
        const TimeOrder order = CheckTimeOrder(observations);
        const ReducedCase reduced = ReduceCase(observations, order);
        const SolveResult result = SolveOrbit(reduced, state);
        benchmark::DoNotOptimize(ComputeElements(state, reduced, result));
    }
    run.counters["allocations"] = static_cast<double>(AllocationCount() - before);
}
BENCHMARK(WholeChainLeo);

} // namespace
