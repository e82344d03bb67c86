#include "fit/fit_pass.h"

#include "fit/point_weights.h"
#include "observations/frames.h"
#include "orbit/checked.h"
#include "orbit/elements.h"
#include "orbit/errors.h"
#include "orbit/reduction.h"
#include "orbit/solver.h"
#include "orbit/vectors.h"

#include <cmath>
#include <cstdio>

namespace {

const double EARTH_RADIUS_KM = 6378.14;
const double ARCSEC_PER_RADIAN = 206264.80624709636;

// One run of the solver from one pair of starting heights.
struct Attempt {
    FitOutcome outcome = FitOutcome::ConvergenceFailure;
    std::string message;
    ElementSet elements;
    int solverPasses = 0;
    std::vector<PointResidual> residuals;
    double rmsArcsec = 0;
    SolveResult solve; // where the iteration ended; passes counts those of an earlier part
};

std::string MathErrorMessage(const RuntimeError& error) {
    return "internal math error: run-time error " + std::to_string(error.number) + " (" +
           ErrorText(error.number) + ")";
}

std::string Kilometres(double km) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f km", km);
    return text;
}

// Radius of perigee of an ellipse of mean motion n (radians per minute), Earth radii.
double PerigeeRadius(const ElementSet& elements) {
    const double a = CheckedPow(CheckedDivide(KE, elements.meanMotion), 2.0 / 3.0);
    return Finite(a * (1.0 - elements.eccentricity));
}

// Every point's residual against `elements`, and their root mean square in arcseconds.
void EvaluatePoints(const std::vector<PassPoint>& points, Attempt& attempt) {
    attempt.residuals.clear();
    double sum = 0;
    for (const PassPoint& point : points) {
        const PointResidual r = ResidualOf(point, attempt.elements);
        attempt.residuals.push_back(r);
        sum += r.d1 * r.d1 + r.d2 * r.d2;
    }
    attempt.rmsArcsec = std::sqrt(sum / static_cast<double>(points.size())) * ARCSEC_PER_RADIAN;
}

// The elements once the iteration has converged, or why they are not an orbit.
void FinishAttempt(const OrbitState& state, const ReducedCase& reduced, const SolveResult& solve,
                   const std::vector<PassPoint>& points, Attempt& attempt) {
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
        attempt.message =
            "perigee " + Kilometres((1.0 - perigee) * EARTH_RADIUS_KM) + " below the surface";
        return;
    }
    EvaluatePoints(points, attempt);
    attempt.outcome = FitOutcome::Solved;
}

// `reduced` is the pass's case, its starting distances those of the heights (km). `limits`
// may end the iteration sooner (SolveOrbit); `from`, when given, is a stopped iteration of the
// same heights, continued from where it stopped to the passes it had left.
Attempt TryHeights(const ReducedCase& reduced, double height1, double height2,
                   const std::vector<PassPoint>& points, const SolveLimits& limits = {},
                   const SolveResult* from = nullptr) {
    Attempt attempt;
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
std::vector<Attempt> ClimbLadder(const ReducedCase& reduced, const std::vector<PassPoint>& points) {
    std::vector<Attempt> attempts;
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
Attempt SearchHeights(const ReducedCase& reduced, const std::vector<PassPoint>& points,
                      double& height, std::vector<ElementSet>& starts) {
    Attempt best;
    best.outcome = FitOutcome::AlgorithmFailure;
    int bestProgress = -1;
    std::vector<Attempt> attempts = ClimbLadder(reduced, points);
    for (std::size_t i = 0; i < attempts.size(); ++i) {
        Attempt& attempt = attempts[i];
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

// The three-point attempt of the pass: from the given heights, else the ladder's best.
Attempt SolveThree(const CaseObservations& three, const TimeOrder& order, const FitOptions& options,
                   const std::vector<PassPoint>& points, double& height,
                   std::vector<ElementSet>& starts) {
    try {
        const ReducedCase reduced = ReduceCase(three, order);
        return options.heightsGiven ? TryHeights(reduced, options.height1, options.height2, points)
                                    : SearchHeights(reduced, points, height, starts);
    } catch (const RuntimeError& error) {
        // The case does not depend on the heights: every rung would fail alike, the first kept.
        Attempt attempt;
        attempt.message = MathErrorMessage(error);
        if (!options.heightsGiven) {
            attempt.message = NoHeightMessage(attempt.message);
            height = HEIGHT_LADDER.front();
        }
        return attempt;
    }
}

// Day of the year of `m` (1 January 0h = 1.0), to the precision of its time.
double DayOfYearOf(const Measurement& m) {
    const JulianInstant instant = InstantOf(m);
    const JulianInstant newYear = JulianDate(m.year, 1, 1.0);
    return 1.0 + (instant.julianDayNumber - newYear.julianDayNumber) +
           (instant.dayFraction - newYear.dayFraction);
}

PassPoint PointOf(const Observation& observation, const Measurement& m,
                  const JulianInstant& epoch) {
    PassPoint point;
    point.minutes = MinutesBetween(epoch, {observation.julianDayNumber, observation.dayFraction});
    const ReducedSite site = ReduceSite(observation);
    point.siteVector = site.siteVector;
    point.sez = site.sez;
    point.kind = m.kind;
    point.angle1 = observation.azimuthOrRightAscension * DEG_TO_RAD;
    point.angle2 = observation.elevationOrDeclination * DEG_TO_RAD;
    point.sigma = AngleSigmaOf(m);
    return point;
}

// The observations of the pass and their points, epoch at the middle one.
std::vector<Observation> PreparePoints(const Pass& pass, PassResult& result) {
    std::vector<Observation> observations;
    observations.reserve(pass.measurements.size());
    for (const Measurement& m : pass.measurements)
        observations.push_back(ObservationOf(m, pass.site, 0));
    const Observation& middle = observations[static_cast<std::size_t>(result.middle)];
    result.epoch = {middle.julianDayNumber, middle.dayFraction};
    result.points.reserve(observations.size());
    for (std::size_t i = 0; i < observations.size(); ++i)
        result.points.push_back(PointOf(observations[i], pass.measurements[i], result.epoch));
    AddTimingUncertainty(result.points, pass.measurements);
    return observations;
}

void SolvePass(const Pass& pass, const FitOptions& options, PassResult& result) {
    const std::vector<Observation> observations = PreparePoints(pass, result);
    if (observations.size() < 3) {
        result.outcome = FitOutcome::TooFewPoints;
        result.message = std::to_string(observations.size()) +
                         (observations.size() == 1 ? " point" : " points") +
                         ": an orbit needs at least 3";
        return;
    }
    const CaseObservations three = {observations.front(),
                                    observations[static_cast<std::size_t>(result.middle)],
                                    observations.back()};
    const TimeOrder order = CheckTimeOrder(three);
    if (!order.inOrder) {
        result.outcome = FitOutcome::TimeOrder;
        result.message = "the first, middle and last observation are not at three times";
        return;
    }
    double height = options.height1;
    std::vector<ElementSet> starts;
    Attempt attempt = SolveThree(three, order, options, result.points, height, starts);
    // Three points are met exactly by every three-point orbit: the search's choice stands.
    if (attempt.outcome == FitOutcome::Solved && (options.heightsGiven || observations.size() == 3))
        starts = {attempt.elements};
    result.solverPasses = attempt.solverPasses;
    result.startHeight1 = options.heightsGiven ? options.height1 : height;
    result.startHeight2 = options.heightsGiven ? options.height2 : height;
    const Measurement& middle = pass.measurements[static_cast<std::size_t>(result.middle)];
    for (ElementSet& start : starts)
        SetEpochFields(start, middle);
    const PassOrbit orbit = FitPassOrbit(result.points, starts, OrbitModel::TwoBody);
    if (!orbit.solved) {
        // The three-point failure says most when there was one; else why the fit failed.
        result.outcome = attempt.outcome == FitOutcome::Solved ? FitOutcome::ConvergenceFailure
                                                               : attempt.outcome;
        result.message = attempt.outcome == FitOutcome::Solved
                             ? orbit.message
                             : attempt.message + "; " + orbit.message;
        return;
    }
    TakeOrbit(orbit, OrbitModel::TwoBody, result);
    SetEpochFields(result.elements, middle);
}

} // namespace

Observation ObservationOf(const Measurement& m, const StationPosition& site,
                          double heightEstimate) {
    Observation observation;
    observation.latitude = site.latitude;
    observation.longitude = site.longitude;
    observation.altitude = site.altitude;
    const JulianInstant instant = InstantOf(m);
    observation.julianDayNumber = instant.julianDayNumber;
    observation.dayFraction = instant.dayFraction;
    if (m.kind == AngleKind::AzimuthElevation) {
        observation.azElForm = -1;
        observation.azimuthOrRightAscension = m.angle1;
        observation.elevationOrDeclination = m.angle2;
    } else {
        const Direction direction = ToTemeOfDate(m);
        observation.azElForm = 0;
        observation.azimuthOrRightAscension = direction.rightAscension;
        observation.elevationOrDeclination = direction.declination;
    }
    observation.heightEstimate = heightEstimate;
    return observation;
}

PassResult FitPass(const Pass& pass, const FitOptions& options) {
    PassResult result;
    result.middle =
        pass.measurements.empty() ? 0 : static_cast<int>((pass.measurements.size() - 1) / 2);
    if (pass.measurements.empty()) {
        result.message = "no points";
        return result;
    }
    try {
        SolvePass(pass, options, result);
    } catch (const RuntimeError& error) {
        result.outcome = FitOutcome::ConvergenceFailure;
        result.message = MathErrorMessage(error);
        result.residuals.clear();
    }
    return result;
}

void TakeOrbit(const PassOrbit& orbit, OrbitModel model, PassResult& result) {
    result.residuals.clear();
    const double perigee = PerigeeRadius(orbit.fit.elements);
    if (perigee <= 1.0) {
        result.outcome = FitOutcome::NoOrbit;
        result.message = "the fitted orbit's perigee is " +
                         Kilometres((1.0 - perigee) * EARTH_RADIUS_KM) + " below the surface";
        return;
    }
    result.outcome = FitOutcome::Solved;
    result.method = MethodName(orbit.method);
    result.message = orbit.message;
    result.elements = orbit.fit.elements;
    result.sigma = orbit.fit.sigma;
    result.used = orbit.fit.used;
    double sum = 0;
    for (const PassPoint& point : result.points) {
        const PointResidual r = ModelResidualOf(point, result.elements, model);
        result.residuals.push_back(r);
        if (point.used)
            sum += r.d1 * r.d1 + r.d2 * r.d2;
    }
    result.rmsArcsec = std::sqrt(sum / std::max(result.used, 1)) * ARCSEC_PER_RADIAN;
}

void SetEpochFields(ElementSet& elements, const Measurement& m) {
    elements.epochYear = static_cast<int16_t>(m.year % 100);
    elements.epochDay = DayOfYearOf(m);
}

std::string MethodName(FitMethod method) {
    switch (method) {
    case FitMethod::ThreePoint:
        return "three-point";
    case FitMethod::Circular:
        return "circular";
    case FitMethod::LeastSquares:
        break;
    }
    return "least-squares";
}

std::string OutcomeWords(FitOutcome outcome) {
    switch (outcome) {
    case FitOutcome::Solved:
        return "solved";
    case FitOutcome::TimeOrder:
        return "observation times not in order";
    case FitOutcome::AlgorithmFailure:
        return "algorithm failure";
    case FitOutcome::ConvergenceFailure:
        return "convergence failure";
    case FitOutcome::NoOrbit:
        return "no physical orbit";
    case FitOutcome::TooFewPoints:
        break;
    }
    return "too few points";
}

std::string OutcomeKey(FitOutcome outcome) {
    switch (outcome) {
    case FitOutcome::Solved:
        return "solved";
    case FitOutcome::TimeOrder:
        return "time-order";
    case FitOutcome::AlgorithmFailure:
        return "algorithm-failure";
    case FitOutcome::ConvergenceFailure:
        return "convergence-failure";
    case FitOutcome::NoOrbit:
        return "no-orbit";
    case FitOutcome::TooFewPoints:
        break;
    }
    return "too-few-points";
}
