#include "fit/pass_orbit.h"

#include "fit/circular_starts.h"
#include "fit/fit_quality.h"
#include "fit/orbit_checks.h"
#include "fit/outliers.h"
#include "fit/three_point_covariance.h"
#include "orbit/checked.h"
#include "orbit/errors.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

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
            const ModelOrbit orbit = MakeModelOrbit(fit.elements, model); // once for every point
            worst = NextOutlier(points, fit.chiSquared, fit.parameters,
                                [&orbit](const PassPoint& p) { return ResidualAt(orbit, p); });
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

// Whether two element sets are the same bits, field by field (0 and -0 differ, as a start).
bool SameBits(const ElementSet& a, const ElementSet& b) {
    const auto same = [](double x, double y) {
        return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
    };
    return same(a.meanMotion, b.meanMotion) && same(a.eccentricity, b.eccentricity) &&
           same(a.inclination, b.inclination) && same(a.raan, b.raan) &&
           same(a.argPerigee, b.argPerigee) && same(a.meanAnomaly, b.meanAnomaly) &&
           a.epochYear == b.epochYear && same(a.epochDay, b.epochDay);
}

// The fit of `fitter` from `start` to every point: from `known` when kept there, else made
// (and kept there, with `known`).
OrbitFit FitFrom(std::span<const PassPoint> points, const ElementSet& start, Fitter fitter,
                 OrbitModel model, StartFits* known) {
    if (known == nullptr)
        return fitter(points, start, model);
    if (const OrbitFit* kept = known->Find(start))
        return *kept;
    const OrbitFit fit = fitter(points, start, model);
    known->Keep(start, fit);
    return fit;
}

// The best fit of `fitter` over `starts` to every point, the fits kept in `known` (when given)
// taken from there.
OrbitFit BestOf(std::span<PassPoint> points, std::span<const ElementSet> starts, Fitter fitter,
                OrbitModel model, StartFits* known = nullptr) {
    for (PassPoint& p : points)
        p.used = true;
    OrbitFit best;
    best.message = "no starting orbit";
    bool any = false;
    for (const ElementSet& start : starts) {
        const OrbitFit fit = FitFrom(points, start, fitter, model, known);
        if (!any || Better(fit, best))
            best = fit;
        any = true;
    }
    return best;
}

// The best fit of `fitter` over `starts` (those kept in `known` taken from there), then its
// outliers dropped.
OrbitFit BestFit(std::span<PassPoint> points, std::span<const ElementSet> starts, Fitter fitter,
                 OrbitModel model, int& dropped, StartFits* known = nullptr) {
    dropped = 0;
    return DropOutliers(points, BestOf(points, starts, fitter, model, known), fitter, model,
                        dropped);
}

// What leaves a three-point orbit undetermined, with its figure: "sigma e 0.31".
std::string ThreePointReason(const OrbitFit& exact) {
    char text[64];
    if (exact.sigma.eccentricity == NOT_FITTED)
        return "its points do not fix it";
    if (exact.sigma.eccentricity > UNDETERMINED_ECCENTRICITY || !(exact.elements.meanMotion > 0.0))
        std::snprintf(text, sizeof text, "sigma e %.2g", exact.sigma.eccentricity);
    else
        std::snprintf(text, sizeof text, "sigma n %.0f%%",
                      100.0 * exact.sigma.meanMotion / exact.elements.meanMotion);
    return text;
}

// The orbit of three points: the three-point orbit `start` itself when its uncertainties (from
// its points' sigmas) fix it and its perigee is above the surface; otherwise the circle through
// the points (three points hold six measurements for its four parameters) when it is determined
// and carries the points within their stated uncertainties, the reason in the message; else the
// three-point orbit, said to be undetermined, and not solved when that is below the surface.
// `findCircles()` gives the circles through the pass (found when first asked).
template <class FindCircles>
PassOrbit ThreePointOrbit(std::span<PassPoint> points, const ElementSet& start,
                          const FindCircles& findCircles, OrbitModel model) {
    PassOrbit result;
    const OrbitFit exact = ExactFit(points, start, model);
    const bool aboveSurface = PerigeeRadius(start) > 1.0;
    if (exact.determined && aboveSurface) {
        result.fit = exact;
        result.solved = true;
        result.method = FitMethod::ThreePoint;
        return result;
    }
    // The circle from the three-point orbit (when it is above the surface); when that is not
    // determined, the best of the circles through the pass too (a determined circle that does
    // not carry the points says that no circle does: the orbit is eccentric). No outliers among
    // three: a circle through two of them would fix nothing.
    const auto carries = [&](const OrbitFit& fit) {
        return fit.determined && QualityOf(points, fit.elements, model) == FitQuality::Good;
    };
    OrbitFit circle;
    if (aboveSurface)
        circle = BestOf(points, std::span(&start, 1), FitCircular, model);
    if (!aboveSurface || !circle.determined) {
        std::array<ElementSet, MOST_CIRCULAR_STARTS + 1> starts;
        std::size_t count = 0;
        if (aboveSurface)
            starts[count++] = circle.converged ? circle.elements : start;
        for (const ElementSet& through : findCircles())
            starts[count++] = through;
        circle = BestOf(points, std::span(starts.data(), count), FitCircular, model);
    }
    const std::string reason =
        exact.determined ? "three-point orbit's perigee " + BelowSurfaceText(PerigeeRadius(start))
                         : "three-point orbit undetermined (" + ThreePointReason(exact) + ")";
    if (carries(circle)) {
        result.fit = circle;
        result.method = FitMethod::Circular;
        result.solved = true;
        result.message = reason + ": circular orbit assumed";
        return result;
    }
    const std::string circleReason =
        circle.determined ? "does not carry the points" : circle.message;
    if (aboveSurface) {
        // Exact through its points where the circle is not: it stands, said to be undetermined.
        result.fit = exact;
        result.method = FitMethod::ThreePoint;
        result.solved = true;
        result.message = reason + "; circular orbit " + circleReason;
        return result;
    }
    result.fit = circle;
    result.method = FitMethod::Circular;
    result.message = "no orbit determined: " + reason + "; circular orbit " + circleReason;
    return result;
}

} // namespace

const OrbitFit* StartFits::Find(const ElementSet& start) const {
    for (const auto& [kept, fit] : fits_)
        if (SameBits(kept, start))
            return &fit;
    return nullptr;
}

void StartFits::Keep(const ElementSet& start, const OrbitFit& fit) {
    fits_.emplace_back(start, fit);
}

PassOrbit FitPassOrbit(std::span<PassPoint> points, std::span<const ElementSet> starts,
                       OrbitModel model, bool threePointStarts, StartFits* known) {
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
    // the uncertainties its points' sigmas give it, when they fix it.
    if (threePointStarts && points.size() == 3 && count > 0)
        return ThreePointOrbit(points, candidates[0], findCircles, model);
    int dropped = 0;
    if (count == 0) {
        const OrbitFit circle = BestFit(points, findCircles(), FitCircular, model, dropped);
        if (circle.converged)
            candidates[count++] = circle.elements;
    }
    const OrbitFit full =
        BestFit(points, std::span(candidates.data(), count), FitElements, model, dropped, known);
    // A fit below the surface is no orbit: the circle may be one.
    const bool fullAboveSurface = full.determined && PerigeeRadius(full.elements) > 1.0;
    if (fullAboveSurface) {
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
    const std::string fullReason = full.determined
                                       ? "perigee " + BelowSurfaceText(PerigeeRadius(full.elements))
                                   : full.message.empty() ? std::string("no start")
                                                          : full.message;
    result.message = "no orbit determined: " + fullReason + "; circular orbit: " + circle.message;
    return result;
}
