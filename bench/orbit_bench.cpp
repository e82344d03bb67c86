#include "bench/unchecked_residuals.h"
#include "orbit/elements.h"
#include "orbit/solver.h"
#include "orbit/time.h"

#include <array>
#include <benchmark/benchmark.h>

// Allocations from the heap made by the program so far (bench/orbit_allocations.cpp).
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

// LEO near-circular in RA/Dec 3 min apart from a south-eastern site, leo_circular_radec of the
// cases: 10 passes.
CaseObservations LeoCircularRadec() {
    return Observations(-33.9249, 18.4241, 42, 2023, 11, 2, 0,
                        {{{8, 13, 0, HmsToDegrees(20, 15, 16.8839), -54.9085, 690},
                          {8, 16, 0, HmsToDegrees(17, 35, 11.7701), -30.5248, 850},
                          {8, 19, 0, HmsToDegrees(16, 13, 5.9525), 10.9625, 0}}});
}

// One residual evaluation of the LEO case at its starting distances, with the checks of the
// program and, beside it, the same formulas without them; the two must agree to the bit.
void EvaluateResidualsLeo(benchmark::State& run) {
    const ReducedCase reduced = Reduced(Leo());
    OrbitState state;
    for (auto _ : run)
        benchmark::DoNotOptimize(
            EvaluateResiduals(reduced, reduced.r1Start, reduced.r2Start, state));
}
BENCHMARK(EvaluateResidualsLeo);

void UncheckedResidualsLeo(benchmark::State& run) {
    const ReducedCase reduced = Reduced(Leo());
    OrbitState checkedState, state;
    const Residuals checked =
        EvaluateResiduals(reduced, reduced.r1Start, reduced.r2Start, checkedState);
    const Residuals unchecked =
        UncheckedResiduals(reduced, reduced.r1Start, reduced.r2Start, state);
    if (checked.status != 0 || checked.f1 != unchecked.f1 || checked.f2 != unchecked.f2) {
        run.SkipWithError("the unchecked copy gives other residuals");
        return;
    }
    for (auto _ : run)
        benchmark::DoNotOptimize(
            UncheckedResiduals(reduced, reduced.r1Start, reduced.r2Start, state));
}
BENCHMARK(UncheckedResidualsLeo);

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

void SolveOrbitLeoCircularRadec(benchmark::State& run) {
    Solve(run, LeoCircularRadec());
}
BENCHMARK(SolveOrbitLeoCircularRadec);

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
    run.counters["allocations"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(WholeChainLeo);

// An evaluation that fails: r1 = 0.5 Earth radii lies inside the Earth, no line of sight from
// the site reaches it and the slant range's root raises 5, which becomes the status. The
// exception that carries it takes its memory from the heap.
void FailingEvaluationLeo(benchmark::State& run) {
    const ReducedCase reduced = Reduced(Leo());
    OrbitState state;
    if (EvaluateResiduals(reduced, 0.5, reduced.r2Start, state).status != 5) {
        run.SkipWithError("the evaluation at r1 = 0.5 does not fail with 5");
        return;
    }
    const long before = AllocationCount();
    for (auto _ : run)
        benchmark::DoNotOptimize(EvaluateResiduals(reduced, 0.5, reduced.r2Start, state));
    run.counters["allocations"] = benchmark::Counter(
        static_cast<double>(AllocationCount() - before), benchmark::Counter::kAvgIterations);
}
BENCHMARK(FailingEvaluationLeo);

} // namespace
