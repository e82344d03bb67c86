#include "forward_model.h"
#include "orbit/elements.h"
#include "orbit/errors.h"
#include "orbit/solver.h"
#include "orbit/time.h"
#include "orbit/vectors.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <span>
#include <tuple>
#include <vector>

namespace {

// A geometry for the forward model: an orbit, the gaps before and after observation 2, the
// site's offset from the satellite's sub-point at observation 2 and the form of the angles.
struct Geometry {
    const char* name;
    TrueOrbit orbit;
    double gap1, gap3;     // minutes
    double latitudeOffset; // degrees from the sub-point of observation 2
    double longitudeOffset;
    int16_t azElForm;
};

const int32_t DAY2 = 2460385;    // 2024 March 15, noon
const double FRACTION2 = 0.5625; // 01:30 UT

// Canonical units: Earth radii of 6378.14 km.
double Radius(const Vec3& v) {
    return std::sqrt(v.v[0] * v.v[0] + v.v[1] * v.v[1] + v.v[2] * v.v[2]);
}

// The three observations of a geometry, every angle with all its digits, and the height
// estimates off the true heights by `heightError` (a fraction).
CaseObservations ObserveGeometry(const Geometry& g, double heightError) {
    const Vec3 at2 = PositionAt(g.orbit, 0);
    const double subLatitude = std::asin(at2.v[2] / Radius(at2)) * RAD_TO_DEG;
    double subLongitude =
        (std::atan2(at2.v[1], at2.v[0]) - SiderealAngle(DAY2, FRACTION2)) * RAD_TO_DEG;
    NormalizeDegrees(subLongitude);
    const double latitude = subLatitude + g.latitudeOffset;
    double longitude = subLongitude + g.longitudeOffset;
    if (longitude > 180)
        longitude -= 360;
    CaseObservations observations{};
    const double minutes[] = {-g.gap1, 0, g.gap3};
    for (std::size_t k = 0; k < 3; ++k) {
        double fraction = FRACTION2 + minutes[k] / 1440.0;
        int32_t day = DAY2;
        while (fraction < 0) {
            fraction += 1;
            --day;
        }
        while (fraction >= 1) {
            fraction -= 1;
            ++day;
        }
        observations[k] =
            Observe(g.orbit, minutes[k], day, fraction, latitude, longitude, 1200.0, g.azElForm);
        const double height = (Radius(PositionAt(g.orbit, minutes[k])) - 1.0) * 6378.14;
        observations[k].heightEstimate = k < 2 ? height * (1.0 + heightError) : 0.0;
    }
    return observations;
}

const Geometry GEOMETRIES[] = {
    {"LEO radec", {15.2, 0.001, 51.6, 120, 40, 10}, 2, 2, -4, 6, 0},
    {"LEO azel", {15.2, 0.001, 51.6, 120, 40, 10}, 2, 2, -4, 6, -1},
    {"GEO arc over half a revolution", {1.0027, 0.0003, 0.05, 80, 10, 275}, 400, 400, 30, 10, 0},
    {"MEO radec", {2.0056, 0.01, 55, 75, 30, 200}, 45, 45, 30, 0, 0},
    {"MEO azel", {2.0056, 0.01, 55, 75, 30, 200}, 45, 45, 30, 0, -1},
    {"GEO radec", {1.0027, 0.0003, 0.05, 80, 10, 275}, 120, 120, 30, 10, 0},
    {"GEO azel", {1.0027, 0.0003, 0.05, 80, 10, 275}, 120, 120, 30, 10, -1},
    {"Molniya radec", {2.006, 0.72, 63.4, 300, 270, 170}, 45, 45, 5, 5, 0},
    {"Molniya azel", {2.006, 0.72, 63.4, 300, 270, 170}, 45, 45, 5, 5, -1},
    {"retrograde radec", {14.6, 0.002, 141, 210, 100, 50}, 3, 3, 5, 3, 0},
    {"retrograde azel", {14.6, 0.002, 141, 210, 100, 50}, 3, 3, 5, 3, -1},
    {"near-equatorial radec", {13.8, 0.003, 2, 10, 60, 300}, 3, 3, 6, -4, 0},
    {"near-equatorial azel", {13.8, 0.003, 2, 10, 60, 300}, 3, 3, 6, -4, -1},
};

} // namespace

// Observations made by an independent model (Kepler propagation, the site on the ellipsoid
// turned by its sidereal angle, the direction from site to satellite) with all their digits:
// the solution must come back to the orbit. The iteration stops once its correction is below
// 1e-6 Earth radii; the correction it did not apply is a fair measure of the distance left,
// so the solved distances must lie within that tolerance (with the slow finite-difference
// convergence: ten times) of the true ones. The other quantities follow from positions off by
// that much over the arc: their tolerance is the change of each when r1 and r2 move by it.
TEST(SolveOrbit, ReturnsToTheOrbitOfExactObservations) {
    for (const Geometry& g : GEOMETRIES) {
        SCOPED_TRACE(g.name);
        const CaseObservations observations = ObserveGeometry(g, 0.05);
        const TimeOrder order = CheckTimeOrder(observations);
        ASSERT_TRUE(order.inOrder);
        const ReducedCase reduced = ReduceCase(observations, order);
        OrbitState state;
        const SolveResult result = SolveOrbit(reduced, state);
        EXPECT_EQ(result.outcome, SolveOutcome::Converged)
            << "status " << result.status << " passes " << result.passes;
        if (result.outcome != SolveOutcome::Converged)
            continue;
        const double distanceTolerance = 1e-5; // Earth radii
        EXPECT_NEAR(result.r1, Radius(PositionAt(g.orbit, -g.gap1)), distanceTolerance);
        EXPECT_NEAR(result.r2, Radius(PositionAt(g.orbit, 0)), distanceTolerance);
        const Vec3 truePosition = PositionAt(g.orbit, 0);
        EXPECT_LT(VecNorm(VecSub(state.rv2, truePosition)), distanceTolerance);
        const ElementSet elements = ComputeElements(state, reduced, result);
        // Tolerances: the element change for a move of the distances by the tolerance.
        double meanMotionTolerance = 0, eccentricityTolerance = 0, angleTolerance = 0;
        for (int which = 0; which < 2; ++which) {
            SolveResult moved = result;
            (which == 0 ? moved.r1 : moved.r2) += distanceTolerance;
            OrbitState movedState;
            ASSERT_EQ(EvaluateResiduals(reduced, moved.r1, moved.r2, movedState).status, 0);
            const ElementSet other = ComputeElements(movedState, reduced, moved);
            meanMotionTolerance += std::fabs(other.meanMotion - elements.meanMotion) * 720 / PI;
            eccentricityTolerance += std::fabs(other.eccentricity - elements.eccentricity);
            angleTolerance +=
                AngleDifference(other.inclination * RAD_TO_DEG, elements.inclination * RAD_TO_DEG) +
                AngleDifference(other.raan * RAD_TO_DEG, elements.raan * RAD_TO_DEG);
        }
        EXPECT_NEAR(elements.meanMotion * 720 / PI, g.orbit.meanMotion, meanMotionTolerance);
        EXPECT_NEAR(elements.eccentricity, g.orbit.eccentricity, eccentricityTolerance);
        EXPECT_LE(AngleDifference(elements.inclination * RAD_TO_DEG, g.orbit.inclination),
                  angleTolerance);
        if (g.orbit.inclination > 1) { // the node of a nearly equatorial orbit is poorly defined
            EXPECT_LE(AngleDifference(elements.raan * RAD_TO_DEG, g.orbit.raan), angleTolerance);
        }
    }
}

// A limit on the passes ends the iteration after that pass, the next guess in the result; started
// again from those distances, the iteration makes exactly the passes it had left (every value
// EXPECT_EQ: it carries nothing else from pass to pass). Height errors of +50% give iterations of
// several passes.
TEST(SolveOrbit, EndsAtItsPassLimitAndContinuesExactlyFromThere) {
    for (const Geometry& g : GEOMETRIES) {
        SCOPED_TRACE(g.name);
        const CaseObservations observations = ObserveGeometry(g, 0.5);
        ReducedCase reduced = ReduceCase(observations, CheckTimeOrder(observations));
        OrbitState whole;
        const SolveResult uninterrupted = SolveOrbit(reduced, whole);
        ASSERT_EQ(uninterrupted.outcome, SolveOutcome::Converged);
        ASSERT_GE(uninterrupted.passes, 3);
        OrbitState first;
        SolveLimits twoPasses;
        twoPasses.passes = 2;
        const SolveResult stopped = SolveOrbit(reduced, first, twoPasses);
        EXPECT_EQ(stopped.outcome, SolveOutcome::NotConverged);
        EXPECT_EQ(stopped.passes, 2);
        reduced.r1Start = stopped.r1;
        reduced.r2Start = stopped.r2;
        OrbitState rest;
        const SolveResult continued = SolveOrbit(reduced, rest);
        EXPECT_EQ(continued.outcome, SolveOutcome::Converged);
        EXPECT_EQ(stopped.passes + continued.passes, uninterrupted.passes);
        EXPECT_EQ(continued.r1, uninterrupted.r1);
        EXPECT_EQ(continued.r2, uninterrupted.r2);
        EXPECT_EQ(rest.p, whole.p);
        EXPECT_EQ(rest.eSquared, whole.eSquared);
    }
}

// A solution given as known ends the iteration as soon as a guess comes within `nearKnown` of
// it in both distances, naming which one; a known solution elsewhere changes nothing (EXPECT_EQ:
// the check only reads the guess).
TEST(SolveOrbit, EndsNearAKnownSolution) {
    for (const Geometry& g : GEOMETRIES) {
        SCOPED_TRACE(g.name);
        const CaseObservations observations = ObserveGeometry(g, 0.5);
        const ReducedCase reduced = ReduceCase(observations, CheckTimeOrder(observations));
        OrbitState whole;
        const SolveResult uninterrupted = SolveOrbit(reduced, whole);
        ASSERT_EQ(uninterrupted.outcome, SolveOutcome::Converged);
        const std::vector<SolvedDistances> known = {{reduced.r1Start * 3, reduced.r2Start * 3},
                                                    {uninterrupted.r1, uninterrupted.r2}};
        SolveLimits limits;
        limits.nearKnown = 1e-4;
        limits.known = std::span(known).first(1);
        OrbitState elsewhere;
        const SolveResult unchanged = SolveOrbit(reduced, elsewhere, limits);
        EXPECT_EQ(unchanged.outcome, SolveOutcome::Converged);
        EXPECT_EQ(unchanged.r1, uninterrupted.r1);
        EXPECT_EQ(unchanged.passes, uninterrupted.passes);
        limits.known = known;
        OrbitState near;
        const SolveResult ended = SolveOrbit(reduced, near, limits);
        EXPECT_EQ(ended.outcome, SolveOutcome::NearKnown);
        EXPECT_EQ(ended.known, 1);
        EXPECT_LT(ended.passes, uninterrupted.passes);
        EXPECT_LE(std::fabs(ended.r1 - uninterrupted.r1), 1e-4);
        EXPECT_LE(std::fabs(ended.r2 - uninterrupted.r2), 1e-4);
    }
}

namespace {

// Minutes from the epoch, within the revolution before `minutes`, at which the orbit passes
// true anomaly `trueAnomaly` (radians).
double MinutesBeforeAtTrueAnomaly(const TrueOrbit& orbit, double trueAnomaly, double minutes) {
    const double e = orbit.eccentricity;
    const double eccentricAnomaly =
        2.0 * std::atan2(std::sqrt(1.0 - e) * std::sin(trueAnomaly / 2),
                         std::sqrt(1.0 + e) * std::cos(trueAnomaly / 2));
    const double meanAnomaly = eccentricAnomaly - e * std::sin(eccentricAnomaly);
    const double n = orbit.meanMotion * TWO_PI / 1440.0; // radians per minute
    const double meanAnomalyThen = orbit.meanAnomaly * DEG_TO_RAD + n * minutes;
    const double back = std::fmod(meanAnomalyThen - meanAnomaly, TWO_PI);
    return minutes - (back > 0 ? back : back + TWO_PI) / n;
}

const TrueOrbit MOLNIYA = {2.006, 0.72, 63.4, 300, 270, 170};
const double GAP3 = 45; // minutes from observation 2 to 3

// Observation 1 at the given minutes before observation 2: an ordinary arc, the same instant,
// and half a revolution of true anomaly earlier, where positions 1 and 2 lie on one line
// through the centre.
struct FirstPosition {
    const char* name;
    double minutes1;
};

std::vector<FirstPosition> FirstPositions() {
    return {{"45 minutes before", -45},
            {"at the instant of observation 2", 0},
            {"half a revolution before",
             MinutesBeforeAtTrueAnomaly(MOLNIYA, TrueAnomalyAt(MOLNIYA, 0) - PI, 0)}};
}

} // namespace

// The forward model's positions give the angles between them and e cos(nu) at each; e sin(nu2)
// must come out as the orbit's own, through positions 1 and 2 on an ordinary arc and through
// positions 2 and 3 when 1 and 2 lie on one line through the centre (both ways that can be).
// Tolerance: the positions carry rounding of about 1e-16 relative, amplified by 1 / sin32
// (about 10 for this arc): 1e-12 leaves a wide margin and still tells a wrong sign or sine.
TEST(EccentricitySineAt2, IsTheOrbitsOwnWhetherOrNotPositionsOneAndTwoAreInLine) {
    const double e = MOLNIYA.eccentricity;
    const double p = SemiMajorAxis(MOLNIYA) * (1.0 - e * e);
    const double want = e * std::sin(TrueAnomalyAt(MOLNIYA, 0));
    for (const FirstPosition& first : FirstPositions()) {
        SCOPED_TRACE(first.name);
        const Vec3 rv[] = {PositionAt(MOLNIYA, first.minutes1), PositionAt(MOLNIYA, 0),
                           PositionAt(MOLNIYA, GAP3)};
        const Vec3 normal = VecCross(rv[1], rv[2]);
        const auto cosine = [&](int i, int j) {
            return VecDot(rv[i], rv[j]) / (VecNorm(rv[i]) * VecNorm(rv[j]));
        };
        const auto sine = [&](int i, int j) {
            return VecDot(VecCross(rv[i], rv[j]), normal) /
                   (VecNorm(normal) * VecNorm(rv[i]) * VecNorm(rv[j]));
        };
        const PositionAngles g{VecNorm(rv[0]), VecNorm(rv[1]), VecNorm(rv[2]),
                               cosine(0, 1),   cosine(1, 2),   cosine(0, 2),
                               sine(0, 1),     sine(1, 2),     sine(0, 2)};
        EXPECT_NEAR(EccentricitySineAt2(g, p / g.r1 - 1, p / g.r2 - 1, p / g.r3 - 1), want, 1e-12);
    }
}

// Positions 1 and 2 in line make w, whose length is sin21, vanish, and with it los3 . w: the
// plane test ends the evaluation with -1 before e sin(nu2) is formed, so the solver itself
// never meets a vanishing sin21. The case is seen from the Earth's centre, so that the lines of
// sight hold the forward model's positions exactly.
TEST(EvaluateResiduals, EndsWithMinusOneWhenPositionsOneAndTwoAreInLine) {
    for (const FirstPosition& first : FirstPositions()) {
        if (first.minutes1 == -45)
            continue;
        SCOPED_TRACE(first.name);
        const double minutes[] = {first.minutes1, 0, GAP3};
        ReducedCase reduced; // sites at the centre: siteVector, siteDistance and c stay 0
        for (std::size_t k = 0; k < 3; ++k) {
            const Vec3 position = PositionAt(MOLNIYA, minutes[k]);
            reduced.los[k] = VecScale(position, 1.0 / VecNorm(position));
        }
        reduced.tau1 = minutes[0] * KE;
        reduced.tau3 = minutes[2] * KE;
        OrbitState state;
        const Residuals residuals =
            EvaluateResiduals(reduced, Radius(PositionAt(MOLNIYA, minutes[0])),
                              Radius(PositionAt(MOLNIYA, 0)), state);
        EXPECT_EQ(residuals.status, -1);
    }
}
