/*
 * Turns the measurements of one pass into an orbit. Each measurement becomes a reduced point timed
 * from the middle observation; two points are fitted from circular starts, while three or more go
 * through a three-point solution of the first, middle and last, whose orbits start a fit to the
 * whole pass. Both paths end by storing the accepted orbit with its residuals and stamping the
 * epoch on its elements. The steps share one PassResult: its middle index must be set before the
 * points are made, and its points before an orbit is taken. Failures are left in it as an outcome
 * and a message.
 */
#include "fit/fit_pass.h"

#include "fit/circular_starts.h"
#include "fit/height_search.h"
#include "fit/orbit_checks.h"
#include "fit/point_weights.h"
#include "observations/frames.h"
#include "observations/instant.h"
#include "orbit/errors.h"
#include "orbit/reduction.h"
#include "orbit/units.h"
#include "orbit/vectors.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Day of the year of `m` (1 January 0h = 1.0), to the precision of its time.
double DayOfYearOf(const Measurement& m) {
    const JulianInstant instant = InstantOf(m);
    const JulianInstant newYear = JulianDate(m.year, 1, 1.0);
    // Whole days and fractions are subtracted separately, so the large day numbers cancel before
    // the small fraction is added. 2 January 6h gives 1.0 + 1.25 = 2.25.
    return 1.0 + (instant.julianDayNumber - newYear.julianDayNumber) +
           (instant.dayFraction - newYear.dayFraction);
}

// The observation supplies time, site and angles in degrees, which become radians here; the
// measurement supplies the kind of angles and their sigma.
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
    // The height estimate is 0 because a pass carries no heights; those come from the options or
    // the search.
    for (const Measurement& m : pass.measurements)
        observations.push_back(ObservationOf(m, pass.site, 0));
    const Observation& middle = observations[static_cast<std::size_t>(result.middle)];
    result.epoch = {middle.julianDayNumber, middle.dayFraction};
    result.points.reserve(observations.size());
    // Observations, points and measurements share one index, so result.middle picks the same
    // sighting in each of them.
    for (std::size_t i = 0; i < observations.size(); ++i)
        result.points.push_back(PointOf(observations[i], pass.measurements[i], result.epoch));
    AddTimingUncertainty(result.points, pass.measurements);
    return observations;
}

// Two points are four measurements: the four parameters of a circular orbit (radius, plane and
// phase). The circles through them whose radius carries the satellite from one sight line to
// the other in the time between them start the circular fit; the best determined one stands.
bool SolveTwoPoints(const Pass& pass, PassResult& result) {
    std::array<ElementSet, 8> circles;
    const int count = CircularStarts(result.points, circles);
    PassOrbit orbit;
    orbit.method = FitMethod::Circular;
    for (int k = 0; k < count; ++k) {
        const OrbitFit fit =
            FitCircular(result.points, circles[static_cast<std::size_t>(k)], OrbitModel::TwoBody);
        // The first determined fit is taken whatever its chi-squared; a later one replaces it only
        // when strictly lower, so a tie keeps the earlier circle.
        if (fit.determined && (!orbit.solved || fit.chiSquared < orbit.fit.chiSquared)) {
            orbit.solved = true;
            orbit.fit = fit;
        }
    }
    // On false the caller goes on to report too few points, which replaces whatever outcome was
    // set here.
    if (!orbit.solved)
        return false;
    orbit.message = TWO_POINT_MESSAGE;
    // TakeOrbit can still refuse the circle for its perigee, hence the return value is read from
    // the outcome and not from orbit.solved.
    TakeOrbit(orbit, OrbitModel::TwoBody, result);
    SetEpochFields(result.elements, pass.measurements[static_cast<std::size_t>(result.middle)]);
    return result.outcome == FitOutcome::Solved;
}

void SolvePass(const Pass& pass, const FitOptions& options, PassResult& result) {
    const std::vector<Observation> observations = PreparePoints(pass, result);
    if (observations.size() == 2 && SolveTwoPoints(pass, result))
        return;
    if (observations.size() < 3) {
        result.outcome = FitOutcome::TooFewPoints;
        result.message = std::to_string(observations.size()) +
                         (observations.size() == 1 ? " point" : " points") +
                         ": an orbit needs at least 3";
        return;
    }
    // With at least three observations the middle index, (n - 1) / 2, is neither the first nor the
    // last: 1 for three or four, 2 for five.
    const CaseObservations three = {observations.front(),
                                    observations[static_cast<std::size_t>(result.middle)],
                                    observations.back()};
    // Checked before solving, since the three-point solution needs three distinct times; the order
    // found is handed on to it.
    const TimeOrder order = CheckTimeOrder(three);
    if (!order.inOrder) {
        result.outcome = FitOutcome::TimeOrder;
        result.message = "the first, middle and last observation are not at three times";
        return;
    }
    double height = options.height1;
    std::vector<ElementSet> starts;
    const ThreePointAttempt attempt =
        SolveThreePoints(three, order, options, result.points, height, starts);
    // Three points are met exactly by every three-point orbit: the search's choice stands.
    if (attempt.outcome == FitOutcome::Solved && (options.heightsGiven || observations.size() == 3))
        starts = {attempt.elements};
    result.solverPasses = attempt.solverPasses;
    // Given heights are reported as given; otherwise the single height left by the three-point
    // step stands for both.
    result.startHeight1 = options.heightsGiven ? options.height1 : height;
    result.startHeight2 = options.heightsGiven ? options.height2 : height;
    const Measurement& middle = pass.measurements[static_cast<std::size_t>(result.middle)];
    // The points count their minutes from the middle observation, so each start must carry that
    // same epoch before the fit uses it.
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
    // Needed again because TakeOrbit replaces result.elements as a whole with the fitted set.
    SetEpochFields(result.elements, middle);
}

} // namespace

// Both branches must leave degrees, as PointOf converts the two angles to radians without looking
// at their kind. Azimuth and elevation pass through unchanged; other kinds are first turned to the
// true equator and mean equinox of date, and azElForm records which form is held.
Observation ObservationOf(const Measurement& m, const SitePosition& site, double heightEstimate) {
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
    // The lower middle is taken for an even count: two points give index 0, so the epoch is then
    // the first of them. Empty input is kept apart because size() - 1 would wrap around.
    result.middle =
        pass.measurements.empty() ? 0 : static_cast<int>((pass.measurements.size() - 1) / 2);
    if (pass.measurements.empty()) {
        result.message = "no points";
        return result;
    }
    try {
        SolvePass(pass, options, result);
    } catch (const RuntimeError& error) {
        // A numerical failure ends this pass only, as an ordinary result. Residuals may have been
        // filled in part by then and are dropped, while the points and epoch already made remain.
        result.outcome = FitOutcome::ConvergenceFailure;
        result.message = MathErrorMessage(error);
        result.residuals.clear();
    }
    return result;
}

// Needs result.points filled, and the model the orbit was fitted with, or the residuals would
// describe another motion. A refused orbit sets only the outcome and message and leaves the
// residuals empty.
void TakeOrbit(const PassOrbit& orbit, OrbitModel model, PassResult& result) {
    result.residuals.clear();
    const double perigee = PerigeeRadius(orbit.fit.elements);
    // Radii are in Earth radii, so 1.0 is the surface; a perigee exactly on it is refused too.
    if (perigee <= 1.0) {
        result.outcome = FitOutcome::NoOrbit;
        result.message = "the fitted orbit's perigee is " + BelowSurfaceText(perigee);
        return;
    }
    result.outcome = FitOutcome::Solved;
    result.method = orbit.method;
    result.message = orbit.message;
    result.elements = orbit.fit.elements;
    result.sigma = orbit.fit.sigma;
    result.used = orbit.fit.used;
    const ModelOrbit prepared = MakeModelOrbit(result.elements, model); // once for every point
    double sum = 0;
    // Unused points get a residual as well, which keeps residuals parallel to points, but they
    // stay out of the sum.
    for (const PassPoint& point : result.points) {
        const PointResidual r = ResidualAt(prepared, point);
        result.residuals.push_back(r);
        if (point.used)
            sum += r.d1 * r.d1 + r.d2 * r.d2;
    }
    // Both components of a point count towards one squared offset, divided by points and not by
    // components: offsets of (3, 4) and (0, 0) arcseconds give sqrt(25 / 2), about 3.5. The max
    // avoids dividing by zero when no point was used.
    result.rmsArcsec = std::sqrt(sum / std::max(result.used, 1)) * ARCSEC_PER_RADIAN;
}

void SetEpochFields(ElementSet& elements, const Measurement& m) {
    // Only the last two digits of the year are kept, so 1998 becomes 98 and 2005 becomes 5.
    elements.epochYear = static_cast<int16_t>(m.year % 100);
    elements.epochDay = DayOfYearOf(m);
}
