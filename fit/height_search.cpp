#include "fit/height_search.h"

#include "fit/orbit_checks.h"
#include "orbit/checked.h"
#include "orbit/elements.h"
#include "orbit/errors.h"
#include "orbit/propagation.h"
#include "orbit/reduction.h"
#include "orbit/solver.h"
#include "orbit/units.h"

#include <cmath>

namespace {

// Every point's residual against `elements`, and their root mean square in arcseconds.
void EvaluatePoints(const std::vector<PassPoint>& points, ThreePointAttempt& attempt) {
    attempt.residuals.clear();
    double sum = 0;
    if (!points.empty()) {
        // One orbit made ready for all the points: the residuals ResidualOf gives from the
        // elements themselves.
        const KeplerOrbit orbit = PrepareKeplerOrbit(attempt.elements);
        for (const PassPoint& point : points) {
            const PointResidual r = ResidualOf(point, orbit);
            attempt.residuals.push_back(r);
            sum += r.d1 * r.d1 + r.d2 * r.d2;
        }
    }
    attempt.rmsArcsec = std::sqrt(sum / static_cast<double>(points.size())) * ARCSEC_PER_RADIAN;
}

// The elements once the iteration has converged, or why they are not an orbit.
void FinishAttempt(const OrbitState& state, const ReducedCase& reduced, const SolveResult& solve,
                   const std::vector<PassPoint>& points, ThreePointAttempt& attempt) {
    try {
        attempt.elements = ComputeElements(state, reduced, solve);
    } catch (const RuntimeError& error) {
        if (error.number != ERR_INVALID_ARGUMENT)
            throw;
        attempt.outcome = FitOutcome::NoOrbit;
        attempt.message = "the solution is not an ellipse above one Earth radius";
        return;
    }
    const double perigee = PerigeeRadius(attempt.elements);
    if (perigee <= 1.0) {
        attempt.outcome = FitOutcome::NoOrbit;
        attempt.message = "perigee " + BelowSurfaceText(perigee);
        return;
    }
    EvaluatePoints(points, attempt);
    attempt.outcome = FitOutcome::Solved;
}

// `reduced` is the pass's case, its starting distances those of the heights (km). `limits`
// may end the iteration sooner (SolveOrbit); `from`, when given, is a stopped iteration of the
// same heights, continued from where it stopped to the passes it had left.
ThreePointAttempt TryHeights(const ReducedCase& reduced, double height1, double height2,
                             const std::vector<PassPoint>& points, const SolveLimits& limits = {},
                             const SolveResult* from = nullptr) {
    ThreePointAttempt attempt;
    try {
        ReducedCase start = reduced;
        start.r1Start = from ? from->r1 : StartingDistance(height1);
        start.r2Start = from ? from->r2 : StartingDistance(height2);
        const int passesBefore = from ? from->passes : 0;
        OrbitState state;
        SolveLimits rest;
        rest.passes = MAXIMUM_PASSES - passesBefore;
        SolveResult solve = SolveOrbit(start, state, from ? rest : limits);
        solve.passes += passesBefore;
        attempt.solve = solve;
        attempt.solverPasses = solve.passes;
        if (solve.status == -1) {
            attempt.outcome = FitOutcome::AlgorithmFailure;
            attempt.message = "the third line of sight lies in the plane of the orbit";
        } else if (solve.status != 0) {
            attempt.message = MathErrorMessage(RuntimeError{solve.status});
        } else if (solve.outcome != SolveOutcome::Converged) {
            // The passes of a continued iteration running out count as not converging.
            attempt.message = "no convergence to an acceptable orbit";
        } else {
            FinishAttempt(state, start, solve, points, attempt);
        }
    } catch (const RuntimeError& error) {
        attempt.outcome = FitOutcome::ConvergenceFailure;
        attempt.message = MathErrorMessage(error);
    }
    return attempt;
}

// How far a failed attempt got: a converged non-orbit says more than a failed iteration.
int Progress(FitOutcome outcome) {
    switch (outcome) {
    case FitOutcome::Solved:
        return 3;
    case FitOutcome::NoOrbit:
        return 2;
    case FitOutcome::ConvergenceFailure:
        return 1;
    default:
        return 0;
    }
}

// Whether `elements` differ from every start so far: heights of the ladder often lead to the
// same orbit, whose least-squares fit need not be repeated.
bool IsNewStart(const std::vector<ElementSet>& starts, const ElementSet& elements) {
    for (const ElementSet& s : starts)
        if (std::fabs(s.meanMotion - elements.meanMotion) <= 1e-9 * elements.meanMotion &&
            std::fabs(s.eccentricity - elements.eccentricity) <= 1e-9)
            return false;
    return true;
}

// Passes in a row a rung's guess may stay inside the Earth before the search sets the rung
// aside: no orbit through a point below the surface is kept, and such a rung seldom comes back
// out (the low rungs of many passes creep there until their passes run out). A rung set aside
// is continued where it stopped only when no rung gives an orbit, so that no pass loses its
// only orbit; a pass that has one can lose only another that such a rung might have found.
const int INSIDE_PASSES = 5;

// Distance in r1 and r2, Earth radii, within which a rung's guess is taken to lead to the
// solution an earlier rung converged to: two more Newton passes would bring it within the
// iteration's own tolerance of it, so it is that rung's orbit and its outcome, not a new one.
const double SAME_SOLUTION = 1e-4;

// Every rung's attempt, in the ladder's order; a rung that came near an earlier rung's solution
// (SolveOutcome::NearKnown) is left unfinished, that rung's orbit standing for both.
std::vector<ThreePointAttempt> ClimbLadder(const ReducedCase& reduced,
                                           const std::vector<PassPoint>& points) {
    std::vector<ThreePointAttempt> attempts;
    attempts.reserve(HEIGHT_LADDER.size());
    std::vector<SolvedDistances> known;
    known.reserve(HEIGHT_LADDER.size());
    bool solved = false;
    for (const double h : HEIGHT_LADDER) {
        const SolveLimits limits{MAXIMUM_PASSES, INSIDE_PASSES, known, SAME_SOLUTION};
        attempts.push_back(TryHeights(reduced, h, h, points, limits));
        const SolveResult& solve = attempts.back().solve;
        if (solve.outcome == SolveOutcome::Converged)
            known.push_back({solve.r1, solve.r2});
        solved = solved || attempts.back().outcome == FitOutcome::Solved;
    }
    if (!solved)
        for (std::size_t i = 0; i < attempts.size(); ++i)
            if (attempts[i].solve.outcome == SolveOutcome::Stopped) {
                const SolveResult from = attempts[i].solve;
                attempts[i] =
                    TryHeights(reduced, HEIGHT_LADDER[i], HEIGHT_LADDER[i], points, {}, &from);
            }
    return attempts;
}

// Why no rung of the ladder gave an orbit.
std::string NoHeightMessage(const std::string& why) {
    return "no starting height from " + Kilometres(HEIGHT_LADDER.front()) + " to " +
           Kilometres(HEIGHT_LADDER.back()) + " gave an orbit; " + why;
}

// The attempt of the search that is kept: the solved one of smallest residuals, else the
// failure that got furthest (the first of its kind). A rung that reached an earlier rung's
// solution is that rung's orbit again and cannot be better than it. Every solved attempt's
// elements, each orbit once, are added to `starts`.
ThreePointAttempt SearchHeights(const ReducedCase& reduced, const std::vector<PassPoint>& points,
                                double& height, std::vector<ElementSet>& starts) {
    ThreePointAttempt best;
    best.outcome = FitOutcome::AlgorithmFailure;
    int bestProgress = -1;
    std::vector<ThreePointAttempt> attempts = ClimbLadder(reduced, points);
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        ThreePointAttempt& attempt = attempts[i];
        if (attempt.solve.outcome == SolveOutcome::NearKnown)
            continue;
        if (attempt.outcome == FitOutcome::Solved && IsNewStart(starts, attempt.elements))
            starts.push_back(attempt.elements);
        const int progress = Progress(attempt.outcome);
        const bool better = progress > bestProgress || (attempt.outcome == FitOutcome::Solved &&
                                                        attempt.rmsArcsec < best.rmsArcsec);
        if (better) {
            best = std::move(attempt);
            bestProgress = progress;
            height = HEIGHT_LADDER[i];
        }
    }
    if (best.outcome != FitOutcome::Solved)
        best.message = NoHeightMessage(best.message);
    return best;
}

} // namespace

ThreePointAttempt SolveThreePoints(const CaseObservations& three, const TimeOrder& order,
                                   const FitOptions& options, const std::vector<PassPoint>& points,
                                   double& height, std::vector<ElementSet>& starts) {
    try {
        const ReducedCase reduced = ReduceCase(three, order);
        return options.heightsGiven ? TryHeights(reduced, options.height1, options.height2, points)
                                    : SearchHeights(reduced, points, height, starts);
    } catch (const RuntimeError& error) {
        // The case does not depend on the heights: every rung would fail alike, the first kept.
        ThreePointAttempt attempt;
        attempt.message = MathErrorMessage(error);
        if (!options.heightsGiven) {
            attempt.message = NoHeightMessage(attempt.message);
            height = HEIGHT_LADDER.front();
        }
        return attempt;
    }
}
