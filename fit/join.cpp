#include "fit/join.h"

#include "fit/fit_pass.h"
#include "fit/pass_orbit.h"
#include "observations/instant.h"
#include "orbit/checked.h"
#include "orbit/errors.h"
#include "orbit/units.h"
#include "orbit/vectors.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// Starts fully fitted first when an object has more: those whose orbits already lie nearest
// its points. The starts grow as the square of the passes, and nearly all of them lead to the
// one orbit or to none; the two passes of an object give at most this many.
const std::size_t NEAREST_STARTS = 5;
// The nearest starts' orbit stands when its reduced chi-squared is at most this many times
// that of the passes' own fits (or of the stated sigmas, when those fits are looser): else
// every start is fitted.
const double WITHIN_NOISE = 4.0;

JulianInstant Later(const JulianInstant& instant, double minutes) {
    const double fraction = instant.dayFraction + minutes / MINUTES_PER_DAY;
    const double whole = std::floor(fraction);
    return {instant.julianDayNumber + static_cast<int32_t>(whole), fraction - whole};
}

// Perigee plus mean anomaly, radians: where along its orbit a fit puts the object, whatever
// the split between the two (a circular orbit has all of it in the anomaly).
double MeanLatitude(const ElementSet& e) {
    return e.argPerigee + e.meanAnomaly;
}

// A point of one of the passes, and where it came from.
struct Entry {
    std::size_t pass = 0;
    std::size_t index = 0;
    double minutes = 0; // MinutesOf its measurement
};

// The starts of the joined fit: each solved pass's orbit moved to `epoch`, and the same with
// the mean motion that brings it to each other solved pass's own position after a whole number
// of revolutions (the nearest, one more and one fewer).
std::vector<ElementSet> JoinStarts(const std::vector<PassResult>& results,
                                   const JulianInstant& epoch) {
    std::vector<ElementSet> starts;
    for (const PassResult& own : results) {
        if (own.outcome != FitOutcome::Solved)
            continue;
        try {
            const ElementSet start = MoveElements(own.elements, MinutesBetween(own.epoch, epoch),
                                                  OrbitModel::TwoBodyWithJ2);
            starts.push_back(start);
            for (const PassResult& other : results) {
                const double minutes = MinutesBetween(epoch, other.epoch);
                if (&other == &own || other.outcome != FitOutcome::Solved ||
                    std::fabs(minutes * start.meanMotion) < PI)
                    continue;
                const ElementSet there = MoveElements(start, minutes, OrbitModel::TwoBodyWithJ2);
                const double miss =
                    std::remainder(MeanLatitude(other.elements) - MeanLatitude(there), TWO_PI);
                for (const int turns : {0, -1, 1}) {
                    ElementSet shifted = start;
                    shifted.meanMotion += (miss + turns * TWO_PI) / minutes;
                    if (shifted.meanMotion > 0)
                        starts.push_back(shifted);
                }
            }
        } catch (const RuntimeError&) {
            continue; // an orbit that cannot be moved is no start
        }
    }
    return starts;
}

// Chi-squared of `points` against `start` before any step of a fit: the largest double when
// the start cannot be taken to them.
double StartChiSquared(std::span<const PassPoint> points, const ElementSet& start) {
    try {
        const ModelOrbit orbit = MakeModelOrbit(start, OrbitModel::TwoBodyWithJ2);
        double sum = 0;
        for (const PassPoint& p : points) {
            const PointResidual r = ResidualAt(orbit, p);
            sum += (r.d1 * r.d1 + r.d2 * r.d2) * WeightOf(p);
        }
        return Finite(sum);
    } catch (const RuntimeError&) {
        return std::numeric_limits<double>::max();
    }
}

// The NEAREST_STARTS of `starts` with the smallest chi-squared over `points`, in their order.
std::vector<ElementSet> NearestStarts(std::span<const PassPoint> points,
                                      const std::vector<ElementSet>& starts) {
    std::vector<double> chiSquared;
    for (const ElementSet& start : starts)
        chiSquared.push_back(StartChiSquared(points, start));
    std::vector<std::size_t> order(starts.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return chiSquared[a] < chiSquared[b]; });
    order.resize(std::min(order.size(), NEAREST_STARTS));
    std::sort(order.begin(), order.end());
    std::vector<ElementSet> nearest;
    for (const std::size_t k : order)
        nearest.push_back(starts[k]);
    return nearest;
}

// Reduced chi-squared of the passes' own fits together (1 when they have no freedom): the
// scatter of the points about an orbit, in units of their stated sigmas.
double PassesScatter(const std::vector<PassResult>& results) {
    double sum = 0;
    int freedom = 0;
    for (const PassResult& own : results) {
        if (own.outcome != FitOutcome::Solved || own.method == FitMethod::ThreePoint)
            continue;
        for (std::size_t i = 0; i < own.points.size() && i < own.residuals.size(); ++i) {
            const PointResidual& r = own.residuals[i];
            if (own.points[i].used)
                sum += (r.d1 * r.d1 + r.d2 * r.d2) * WeightOf(own.points[i]);
        }
        freedom += 2 * own.used - (own.method == FitMethod::Circular ? 4 : 6);
    }
    return freedom > 0 ? sum / freedom : 1.0;
}

// Whether `orbit`, least squares, fits its points about as well as the passes fit their own.
bool WithinNoise(const PassOrbit& orbit, const std::vector<PassResult>& results) {
    const int freedom = 2 * orbit.fit.used - orbit.fit.parameters;
    if (!orbit.solved || orbit.method != FitMethod::LeastSquares || freedom <= 0)
        return false;
    return orbit.fit.chiSquared / freedom <= WITHIN_NOISE * std::max(1.0, PassesScatter(results));
}

// The joined orbit of `points` from `starts`: from the nearest starts alone when they are
// more than NEAREST_STARTS and those give an orbit within the noise, else from all (the
// nearest starts' fits not made again).
PassOrbit FitJoined(std::span<PassPoint> points, const std::vector<ElementSet>& starts,
                    const std::vector<PassResult>& results) {
    StartFits known;
    if (starts.size() > NEAREST_STARTS) {
        const PassOrbit nearest = FitPassOrbit(points, NearestStarts(points, starts),
                                               OrbitModel::TwoBodyWithJ2, false, &known);
        if (WithinNoise(nearest, results))
            return nearest;
    }
    return FitPassOrbit(points, starts, OrbitModel::TwoBodyWithJ2, false, &known);
}

// Station, first time and points of a pass that has measurements.
PassSummary SummaryOf(const Pass& pass) {
    return {pass.station, pass.measurements.front(), static_cast<int>(pass.measurements.size())};
}

} // namespace

JoinedPasses JoinPasses(const std::vector<Pass>& passes, const std::vector<PassResult>& results) {
    JoinedPasses joined;
    if (passes.size() == 1 && results.size() == 1) {
        // Nothing to join: the pass's own fit, two-body, stands.
        joined.combined = passes.front();
        joined.result = results.front();
        if (!passes.front().measurements.empty())
            joined.parts.push_back(SummaryOf(passes.front()));
        return joined;
    }
    Pass& combined = joined.combined;
    PassResult& result = joined.result;
    std::vector<Entry> entries;
    for (std::size_t p = 0; p < passes.size() && p < results.size(); ++p) {
        const Pass& pass = passes[p];
        if (combined.station.find(pass.station) == std::string::npos)
            combined.station += (combined.station.empty() ? "" : "+") + pass.station;
        if (!pass.measurements.empty())
            joined.parts.push_back(SummaryOf(pass));
        for (std::size_t i = 0; i < pass.measurements.size() && i < results[p].points.size(); ++i)
            entries.push_back({p, i, MinutesOf(pass.measurements[i])});
    }
    if (!passes.empty()) {
        combined.object = passes.front().object;
        combined.designator = passes.front().designator;
        combined.site = passes.front().site;
        combined.sequence = passes.front().sequence;
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.minutes < b.minutes; });
    if (entries.size() < 3) {
        result.outcome = FitOutcome::TooFewPoints;
        result.message = std::to_string(entries.size()) + " points: an orbit needs at least 3";
        for (const Entry& e : entries)
            combined.measurements.push_back(passes[e.pass].measurements[e.index]);
        return joined;
    }
    result.middle = static_cast<int>((entries.size() - 1) / 2);
    const Entry& middle = entries[static_cast<std::size_t>(result.middle)];
    result.epoch =
        Later(results[middle.pass].epoch, results[middle.pass].points[middle.index].minutes);
    for (const Entry& e : entries) {
        combined.measurements.push_back(passes[e.pass].measurements[e.index]);
        PassPoint point = results[e.pass].points[e.index];
        point.minutes += MinutesBetween(result.epoch, results[e.pass].epoch);
        result.points.push_back(point);
    }
    std::vector<ElementSet> starts = JoinStarts(results, result.epoch);
    if (starts.empty()) {
        result.outcome = FitOutcome::ConvergenceFailure;
        result.message = "no pass of the object has an orbit to start from";
        return joined;
    }
    const Measurement& epochMeasurement =
        combined.measurements[static_cast<std::size_t>(result.middle)];
    for (ElementSet& start : starts)
        SetEpochFields(start, epochMeasurement);
    const PassOrbit orbit = FitJoined(result.points, starts, results);
    if (!orbit.solved) {
        result.outcome = FitOutcome::ConvergenceFailure;
        result.message = orbit.message;
        return joined;
    }
    try {
        TakeOrbit(orbit, OrbitModel::TwoBodyWithJ2, result);
    } catch (const RuntimeError& error) {
        result.outcome = FitOutcome::ConvergenceFailure;
        result.message =
            "run-time error " + std::to_string(error.number) + " (" + ErrorText(error.number) + ")";
        result.residuals.clear();
        return joined;
    }
    SetEpochFields(result.elements, epochMeasurement);
    return joined;
}
