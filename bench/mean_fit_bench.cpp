// The mean-element fit of a join: 30 points of a low orbit over 14 days (eight nights of three
// or four points, made by the model from a set with drag, 5 arcsec of noise), from the two-body
// state at the epoch, B* fitted, the neighbouring revolution counts tried; and of one pass.

#include "fit/mean_orbit.h"
#include "model_points.h"
#include "orbit/units.h"

#include <benchmark/benchmark.h>
#include <random>

namespace {

// Nights two days and a revolution apart, 30 points in all.
std::vector<double> JoinMinutes() {
    std::vector<double> minutes = Nights(8, 2 * 1440 + 95.0, 4, 0.3);
    minutes.resize(30);
    return minutes;
}

void FitJoin(benchmark::State& state, const std::vector<double>& minutes, DragChoice drag) {
    const MeanElements set = SetOf(15.2, 0.0015, 51.6, 100, 90, 10, 2e-4);
    std::mt19937_64 random(1);
    const std::vector<PassPoint> points = ModelPoints(set, minutes, 5 * RADIANS_PER_ARCSEC, random);
    MeanOrbitStart start;
    start.twoBody = TwoBodyOf(set);
    start.epoch = {static_cast<int32_t>(set.epochJd), set.epochFraction};
    double rms = 0;
    for (auto _ : state) {
        std::vector<PassPoint> copy = points;
        const MeanFit fit = FitMeanOrbit(copy, start, {drag, 0});
        rms = fit.rmsArcsec;
        benchmark::DoNotOptimize(fit);
    }
    state.counters["rms_arcsec"] = rms;
}

void BM_MeanFitJoin30Points14Days(benchmark::State& state) {
    FitJoin(state, JoinMinutes(), DragChoice::Fit);
}
BENCHMARK(BM_MeanFitJoin30Points14Days)->Unit(benchmark::kMillisecond);

void BM_MeanFitPass20Points(benchmark::State& state) {
    FitJoin(state, Nights(1, 0, 20, 0.15), DragChoice::Zero);
}
BENCHMARK(BM_MeanFitPass20Points)->Unit(benchmark::kMillisecond);

} // namespace
