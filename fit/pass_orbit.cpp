#include "fit/pass_orbit.h"

#include "fit/circular_starts.h"
#include "fit/outliers.h"
#include "fit/three_point_covariance.h"
#include "orbit/checked.h"
#include "orbit/errors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The most starts of one fit: the circles through a pass, and all others.
const std::size_t MOST_CIRCULAR_STARTS = 8;
const std::size_t MOST_STARTS = 64;

using Fitter = OrbitFit (*)(std::span<const PassPoint>, const ElementSet&, OrbitModel);

// The fit with the smaller chi-squared of two, a converged one before any other.
bool Better(const OrbitFit& a, const OrbitFit& b) {
    if (a.converged != b.converged)
        return a.converged;
    return a.chiSquared < b.chiSquared;
}

// Drops outliers one at a time from the points of `fit` by the outlier rule of every fit
// (NextOutlier), at most a third of the points. Refits after each and returns the last fit.
OrbitFit DropOutliers(std::span<PassPoint> points, OrbitFit fit, Fitter fitter, OrbitModel model,
                      int& dropped) {
    const int limit = static_cast<int>(points.size()) / 3;
    while (fit.converged && dropped < limit) {
        PassPoint* worst = nullptr;
        try {
            worst = NextOutlier(points, fit.chiSquared, fit.parameters, [&](const PassPoint& p) {
                return ModelResidualOf(p, fit.elements, model);
            });
        } catch (const RuntimeError&) {
            break;
        }
        if (worst == nullptr)
            break;
        worst->used = false;
        ++dropped;
        const OrbitFit again = fitter(points, fit.elements, model);
        if (!again.converged) {
            worst->used = true; // keep the point rather than lose the fit
            --dropped;
            break;
        }
        fit = again;
    }
    return fit;
}

// The best fit of `fitter` over `starts`, then its outliers dropped.
OrbitFit BestFit(std::span<PassPoint> points, std::span<const ElementSet> starts, Fitter fitter,
                 OrbitModel model, int& dropped) {
    for (PassPoint& p : points)
        p.used = true;
    dropped = 0;
    OrbitFit best;
    best.message = "no starting orbit";
    bool any = false;
    for (const ElementSet& start : starts) {
        const OrbitFit fit = fitter(points, start, model);
        if (!any || Better(fit, best))
            best = fit;
        any = true;
    }
    return DropOutliers(points, best, fitter, model, dropped);
}

} // namespace

PassOrbit FitPassOrbit(std::span<PassPoint> points, std::span<const ElementSet> starts,
                       OrbitModel model, bool threePointStarts) {
    PassOrbit result;
    for (PassPoint& p : points)
        p.used = true;
    std::array<ElementSet, MOST_STARTS> candidates;
    std::size_t count = 0;
    for (const ElementSet& s : starts)
        if (count < MOST_STARTS - MOST_CIRCULAR_STARTS - 1)
            candidates[count++] = s;
    // The circular orbits through the pass, found when needed: the start of the full fit when
    // there is no other, and starts of the circular fit.
    std::array<ElementSet, MOST_CIRCULAR_STARTS> circles;
    int circleCount = -1;
    const auto findCircles = [&] {
        if (circleCount < 0)
            circleCount = CircularStarts(points, circles);
        return std::span<const ElementSet>(circles.data(), static_cast<std::size_t>(circleCount));
    };
    // Three points fix the six elements exactly: the three-point orbit stands as it is, with
    // the uncertainties its points' sigmas give it.
    if (threePointStarts && points.size() == 3 && count > 0) {
        result.fit = ExactFit(points, candidates[0], model);
        result.solved = true;
        result.method = FitMethod::ThreePoint;
        return result;
    }
    int dropped = 0;
    if (count == 0) {
        const OrbitFit circle = BestFit(points, findCircles(), FitCircular, model, dropped);
        if (circle.converged)
            candidates[count++] = circle.elements;
    }
    const OrbitFit full =
        BestFit(points, std::span(candidates.data(), count), FitElements, model, dropped);
    if (full.determined) {
        result.solved = true;
        result.method =
            points.size() == 3 && !starts.empty() ? FitMethod::ThreePoint : FitMethod::LeastSquares;
        result.fit = full;
        result.dropped = dropped;
        return result;
    }
    // The circle: from the full fit, each start and each circle through the pass.
    if (full.converged)
        candidates[count++] = full.elements;
    for (const ElementSet& circle : findCircles())
        candidates[count++] = circle;
    const OrbitFit circle =
        BestFit(points, std::span(candidates.data(), count), FitCircular, model, dropped);
    result.fit = circle;
    result.dropped = dropped;
    result.method = FitMethod::Circular;
    if (circle.determined) {
        result.solved = true;
        result.message = CIRCULAR_MESSAGE;
        return result;
    }
    result.message =
        "no orbit determined: " + (full.message.empty() ? std::string("no start") : full.message) +
        "; circular orbit: " + circle.message;
    return result;
}
