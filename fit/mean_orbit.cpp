#include "fit/mean_orbit.h"

#include "fit/levenberg_marquardt.h"
#include "fit/mean_state.h"
#include "fit/outliers.h"
#include "orbit/errors.h"
#include "orbit/propagation.h"
#include "orbit/units.h"
#include "orbit/vectors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// Drag is fitted by default when the points span at least two days (the along-track drift it
// causes grows with the square of the time) and the perigee is low enough for the air to slow
// the object.
const double DRAG_SPAN_MINUTES = 2.0 * MINUTES_PER_DAY;
const double DRAG_PERIGEE_KM = 1000.0;

// Another revolution count is said to fit as well when its RMS is within this factor of the
// best's.
const double AMBIGUOUS_RMS_RATIO = 2.0;
// A neighbouring count that fits converges within a few steps of its start, whose phase it has
// right at both ends of the span: one that needs more is no rival.
const int COUNT_ITERATIONS = 15;

// Perigee height of mean elements, km above the equator (the orbit library's Earth: a metre
// or two from the model's, nothing beside the limit it is compared with).
double PerigeeHeightKm(const MeanElements& e) {
    const double a = std::cbrt(KE * KE / (e.meanMotion * e.meanMotion));
    return (a * (1.0 - e.eccentricity) - 1.0) * EARTH_RADIUS_KM;
}

// The two-body elements read as mean elements at the epoch of `base`.
MeanElements AsMean(const ElementSet& e, const MeanElements& base) {
    MeanElements m = base;
    m.meanMotion = e.meanMotion;
    m.eccentricity = e.eccentricity;
    m.inclination = e.inclination;
    m.raan = e.raan;
    m.argPerigee = e.argPerigee;
    m.meanAnomaly = e.meanAnomaly;
    return m;
}

// A known set of the object moved by the model to the epoch of `base`, as mean elements there;
// nothing when the model refuses it or no mean elements give its state.
std::optional<MeanElements> MovedSet(const MeanElements& known, const MeanElements& base) {
    ModelRecord record;
    if (PrepareModel(known, record) != ModelError::None)
        return std::nullopt;
    const double minutes =
        ((base.epochJd - known.epochJd) + (base.epochFraction - known.epochFraction)) *
        MINUTES_PER_DAY;
    TemeState state;
    if (Propagate(record, minutes, state) != ModelError::None)
        return std::nullopt;
    MeanElements start = known;
    start.epochJd = base.epochJd;
    start.epochFraction = base.epochFraction;
    start.meanAnomaly += known.meanMotion * minutes; // near the solution: Newton's first guess
    const MeanFromState found = MeanElementsFromState(state, start);
    if (!found.converged)
        return std::nullopt;
    return found.elements;
}

// Minutes from the first to the last used point.
double UsedSpan(std::span<const PassPoint> points) {
    double first = 0, last = 0;
    bool any = false;
    for (const PassPoint& p : points) {
        if (!p.used)
            continue;
        first = any ? std::min(first, p.minutes) : p.minutes;
        last = any ? std::max(last, p.minutes) : p.minutes;
        any = true;
    }
    return last - first;
}

// The fit with the smaller chi-squared, a solved one before any other.
bool Better(const MeanFit& a, const MeanFit& b) {
    if (a.solved != b.solved)
        return a.solved;
    return a.chiSquared < b.chiSquared;
}

// Drops outliers from `fit`'s points one at a time (the two-body fit's rule, counting the
// points that fit already dropped toward its limit of a third) and refits after each.
MeanFit DropOutliers(std::span<PassPoint> points, MeanFit fit, const MeanFitFreedom& freedom,
                     const KnownMeanElements* known) {
    const int limit = static_cast<int>(points.size()) / 3;
    const int parameters = 4 + (freedom.eccentricity ? 2 : 0) + (freedom.drag ? 1 : 0);
    while (fit.solved && static_cast<int>(points.size()) - UsedCount(points) < limit) {
        PassPoint* worst = nullptr;
        try {
            ModelRecord record;
            if (PrepareModel(fit.elements, record) != ModelError::None)
                break;
            worst = NextOutlier(points, fit.chiSquared, parameters,
                                [&](const PassPoint& p) { return ModelRecordResidual(p, record); });
        } catch (const RuntimeError&) {
            break;
        }
        if (worst == nullptr)
            break;
        worst->used = false;
        MeanFit again =
            FitMeanElements(points, fit.elements, freedom, MOST_LEAST_SQUARES_STEPS, known);
        if (!again.solved) {
            worst->used = true; // keep the point rather than lose the fit
            break;
        }
        again.dropped = fit.dropped + 1;
        fit = again;
    }
    return fit;
}

// "1 revolution more", "2 revolutions fewer".
// The best of the fits from `starts`, tried in order until one is solved.
MeanFit BestOfStarts(std::span<const PassPoint> points, const std::vector<MeanElements>& starts,
                     const MeanFitFreedom& freedom, const KnownMeanElements* known) {
    MeanFit best;
    best.message = "mean elements: no start";
    for (std::size_t k = 0; k < starts.size(); ++k) {
        MeanFit fit = FitMeanElements(points, starts[k], freedom, MOST_LEAST_SQUARES_STEPS, known);
        if (k == 0 || Better(fit, best))
            best = std::move(fit);
        if (best.solved)
            break; // the starts come nearest first
    }
    return best;
}

std::string Revolutions(int turns) {
    return std::to_string(std::abs(turns)) +
           (std::abs(turns) == 1 ? " revolution" : " revolutions") +
           (turns > 0 ? " more" : " fewer");
}

} // namespace

MeanFit FitMeanOrbit(std::span<PassPoint> points, const MeanOrbitStart& start,
                     const DragOption& drag) {
    MeanElements base;
    base.epochJd = start.epoch.julianDayNumber;
    base.epochFraction = start.epoch.dayFraction;
    base.bstar = drag.choice == DragChoice::Given ? drag.bstar : 0.0;
    std::vector<MeanElements> starts;
    // The known set, moved to the epoch, starts the fit and holds it near itself.
    std::optional<KnownMeanElements> held;
    if (start.known) {
        if (drag.choice == DragChoice::Automatic || drag.choice == DragChoice::Fit)
            base.bstar = start.known->bstar;
        if (const std::optional<MeanElements> moved = MovedSet(*start.known, base)) {
            starts.push_back(*moved);
            held = KnownMeanElements{*moved, (base.epochJd - start.known->epochJd) +
                                                 (base.epochFraction - start.known->epochFraction)};
        }
    }
    const KnownMeanElements* known = held ? &*held : nullptr;
    try {
        const MeanFromState found =
            MeanElementsFromState(TemeStateOf(PropagateTwoBody(start.twoBody, 0.0)), base);
        if (found.converged)
            starts.push_back(found.elements);
    } catch (const RuntimeError&) {
        // no state from these elements: the two-body elements themselves start the fit
    }
    starts.push_back(AsMean(start.twoBody, base));
    MeanFitFreedom freedom;
    freedom.eccentricity = !start.circular;
    const double span = UsedSpan(points);
    freedom.drag = freedom.eccentricity &&
                   (drag.choice == DragChoice::Fit ||
                    (drag.choice == DragChoice::Automatic && span >= DRAG_SPAN_MINUTES &&
                     PerigeeHeightKm(starts.front()) < DRAG_PERIGEE_KM));
    MeanFit best = BestOfStarts(points, starts, freedom, known);
    if (!best.solved && best.converged && start.threePoint) {
        best.solved = true;
        best.note = best.message.substr(best.message.find(": ") + 2) +
                    " by the sigmas of three points, which the elements fit exactly";
        best.message.clear();
    }
    if (!best.solved && freedom.eccentricity) {
        // The track does not fix the eccentricity: held at the start's (a known set's, or what
        // the two-body state gives).
        freedom = {false, false};
        best = BestOfStarts(points, starts, freedom, known);
        best.note = "mean eccentricity not determined: held at the start's";
    }
    if (!best.solved)
        return best;
    // Points half a revolution apart or more: the neighbouring revolution counts over the span.
    struct Count {
        int turns = 0; // revolutions more over the span than the first fit's
        MeanFit fit;
    };
    std::vector<Count> counts{{0, best}};
    if (span > 0.5 * TWO_PI / best.elements.meanMotion) {
        for (const int turns : {-1, 1}) {
            MeanElements shifted = best.elements;
            shifted.meanMotion += turns * TWO_PI / span;
            if (shifted.meanMotion > 0.0)
                counts.push_back(
                    {turns, FitMeanElements(points, shifted, freedom, COUNT_ITERATIONS, known)});
        }
    }
    std::stable_sort(counts.begin(), counts.end(),
                     [](const Count& a, const Count& b) { return Better(a.fit, b.fit); });
    best = DropOutliers(points, counts.front().fit, freedom, known);
    if (counts.size() > 1 && counts[1].fit.solved &&
        counts[1].fit.rmsArcsec < AMBIGUOUS_RMS_RATIO * best.rmsArcsec) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "revolution count uncertain: %s over the %.1f days fits with rms %.1f\"",
                      Revolutions(counts[1].turns - counts.front().turns).c_str(),
                      span / MINUTES_PER_DAY, counts[1].fit.rmsArcsec);
        best.note += (best.note.empty() ? "" : "; ") + std::string(text);
    }
    return best;
}
