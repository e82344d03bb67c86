#include "case_support.h"
#include "forward_model.h"
#include "orbit/elements.h"
#include "orbit/errors.h"
#include "orbit/solver.h"
#include "orbit/time.h"
#include "orbit/vectors.h"
#include "tests/support/raised.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <tuple>

namespace {

// Lines of sight from the Earth's centre (site vectors 0), so that the slant range is r itself
// and the positions are r times the lines of sight.
ReducedCase FromTheCentre(const Vec3& los1, const Vec3& los2, const Vec3& los3) {
    ReducedCase reduced;
    reduced.tau1 = -0.1;
    reduced.tau3 = 0.1;
    reduced.los = {los1, los2, los3};
    reduced.r1Start = 2;
    reduced.r2Start = 2;
    return reduced;
}

// A well-observed LEO pass made by the forward model, reduced.
ReducedCase LeoCase() {
    const TrueOrbit orbit{15.2, 0.001, 51.6, 120, 40, 10};
    CaseObservations observations{};
    const double minutes[] = {-2, 0, 2};
    for (std::size_t k = 0; k < 3; ++k) {
        observations[k] =
            Observe(orbit, minutes[k], 2460385, 0.5625 + minutes[k] / 1440.0, 30, -60, 100, 0);
        observations[k].heightEstimate = k < 2 ? 600 : 0;
    }
    return ReduceCase(observations, CheckTimeOrder(observations));
}

} // namespace

TEST(EvaluateResiduals, EndsWithTheStatusOfEachFailure) {
    struct Case {
        const char* what;
        ReducedCase reduced;
        double r1, r2;
        int16_t status;
    };
    // The third line of sight lies in the plane of the first two positions (the z = 0 plane).
    ReducedCase inPlane = FromTheCentre({{1, 0, 0}}, {{0, 1, 0}}, {{0.6, 0.8, 0}});
    // A site 1 Earth radius from the centre looking at right angles to its vertical: no point
    // of that line is closer than 1 to the centre, so r1 = 0.5 is out of reach.
    ReducedCase unreachable = inPlane;
    unreachable.siteVector[0] = {{0, 0, -1}};
    unreachable.siteDistance[0] = 1;
    unreachable.c[0] = 0;
    // Positions 1 and 2 in the x-z plane: the normal (0, -1, 0) has third component exactly 0,
    // every sine is 0 and the semi-latus rectum divides by zero. The third position, seen from
    // (1, -0.6, 0) along (0, 0.6, 0.8), is (1, 0, 0.8), in the same plane.
    ReducedCase polar = FromTheCentre({{1, 0, 0}}, {{0, 0, 1}}, {{0, 0.6, 0.8}});
    polar.siteVector[2] = {{-1, 0.6, 0}};
    const Case cases[] = {
        {"third line of sight in the orbit plane", inPlane, 2, 2, -1},
        {"distance the line of sight never reaches", unreachable, 0.5, 2, 5},
        {"orbit normal with third component 0", polar, 2, 2, 11},
        {"distance 0", inPlane, 0, 2, 11},
        {"distance beyond any double's square", inPlane, 1e200, 2, 6},
    };
    for (const Case& c : cases) {
        OrbitState state;
        EXPECT_EQ(EvaluateResiduals(c.reduced, c.r1, c.r2, state).status, c.status) << c.what;
        // A failed first evaluation ends the iteration on pass 1 with that status.
        ReducedCase started = c.reduced;
        started.r1Start = c.r1;
        started.r2Start = c.r2;
        const SolveResult result = SolveOrbit(started, state);
        EXPECT_EQ(result.outcome, SolveOutcome::StatusFailure) << c.what;
        EXPECT_EQ(result.status, c.status) << c.what;
        EXPECT_EQ(result.passes, 1) << c.what;
    }
}

TEST(SolveOrbit, RaisesAnArithmeticErrorOfTheNewtonStep) {
    // Intervals so long that the residuals are the intervals themselves to the last bit: every
    // derivative is 0, and so is the determinant of the Newton step.
    ReducedCase reduced = LeoCase();
    reduced.tau1 = -1e17;
    reduced.tau3 = 1e17;
    OrbitState state;
    ASSERT_EQ(EvaluateResiduals(reduced, reduced.r1Start, reduced.r2Start, state).status, 0);
    EXPECT_EQ(RaisedNumber([&] { std::ignore = SolveOrbit(reduced, state); }),
              ERR_DIVISION_BY_ZERO);
}

TEST(SolveOrbit, AppliesTheLastCorrectionAfterOneHundredPasses) {
    // MEO at 20200 km seen in RA/Dec 1 h apart from a north-east site: nearly dependent
    // residuals that never meet the tolerance, even from good heights.
    struct Typed {
        int16_t hour;
        int16_t raHours, raMinutes;
        double raSeconds, declination, height;
    };
    const Typed typed[] = {{12, 6, 41, 5.4227, 36.0195, 20200},
                           {13, 9, 19, 45.9066, 53.8166, 20200},
                           {14, 13, 9, 49.2973, 49.0951, 0}};
    CaseObservations observations{};
    for (std::size_t k = 0; k < 3; ++k) {
        const Typed& t = typed[k];
        const JulianInstant instant = JulianDate(2024, 5, 10 + HmsToDayFraction(t.hour, 50, 0));
        observations[k] = {35.6762,
                           139.6503,
                           40,
                           instant.julianDayNumber,
                           instant.dayFraction,
                           0,
                           HmsToDegrees(t.raHours, t.raMinutes, t.raSeconds),
                           t.declination,
                           t.height};
    }
    const ReducedCase reduced = ReduceCase(observations, CheckTimeOrder(observations));
    OrbitState state;
    const SolveResult result = SolveOrbit(reduced, state);
    ASSERT_EQ(result.outcome, SolveOutcome::NotConverged);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.passes, 100);
    // The same passes made here step by step: forward differences of 0.04 (single precision)
    // of each distance, then the Newton correction, applied on every pass including the last.
    const double step = static_cast<double>(0.04f);
    double r1 = reduced.r1Start, r2 = reduced.r2Start;
    double before1 = 0, before2 = 0;
    for (int pass = 1; pass <= 100; ++pass) {
        OrbitState scratch;
        const Residuals f = EvaluateResiduals(reduced, r1, r2, scratch);
        const Residuals g = EvaluateResiduals(reduced, r1 + r1 * step, r2, scratch);
        const Residuals h = EvaluateResiduals(reduced, r1, r2 + r2 * step, scratch);
        ASSERT_EQ(f.status + g.status + h.status, 0) << "pass " << pass;
        const double a11 = (g.f1 - f.f1) / (r1 * step), a21 = (g.f2 - f.f2) / (r1 * step);
        const double a12 = (h.f1 - f.f1) / (r2 * step), a22 = (h.f2 - f.f2) / (r2 * step);
        const double d = a11 * a22 - a21 * a12;
        before1 = r1;
        before2 = r2;
        r1 += -(a22 * f.f1 - a12 * f.f2) / d;
        r2 += -(a11 * f.f2 - a21 * f.f1) / d;
    }
    EXPECT_EQ(result.r1, r1);
    EXPECT_EQ(result.r2, r2);
    EXPECT_NE(result.r1, before1); // the correction of pass 100 was not dropped
    EXPECT_NE(result.r2, before2);
}

TEST(SolveOrbit, ConvergedOnTheFirstPassKeepsTheStartingValues) {
    // Start from a converged solution: the first correction is below the tolerance.
    const ReducedCase reduced = LeoCase();
    OrbitState state;
    const SolveResult first = SolveOrbit(reduced, state);
    ASSERT_EQ(first.outcome, SolveOutcome::Converged);
    ReducedCase restarted = reduced;
    restarted.r1Start = first.r1;
    restarted.r2Start = first.r2;
    const SolveResult again = SolveOrbit(restarted, state);
    EXPECT_EQ(again.outcome, SolveOutcome::Converged);
    EXPECT_EQ(again.passes, 1);
    EXPECT_EQ(again.r1, first.r1);
    EXPECT_EQ(again.r2, first.r2);
}

TEST(ComputeElements, RaisesForOrbitsItCannotDescribe) {
    const ReducedCase reduced = LeoCase();
    OrbitState solved;
    const SolveResult result = SolveOrbit(reduced, solved);
    ASSERT_EQ(result.outcome, SolveOutcome::Converged);
    // A mean motion of exactly KE passes; the next double above it does not.
    OrbitState atKe = solved;
    atKe.n = KE;
    EXPECT_EQ(ComputeElements(atKe, reduced, result).meanMotion, KE);
    OrbitState aboveKe = solved;
    aboveKe.n = std::nextafter(KE, 1.0);
    OrbitState hyperbola = solved;
    hyperbola.eSquared = 1.5;
    OrbitState fallback = solved;
    fallback.p = -0.5;
    // tau3 equal to a^1.5 (dE32 - sinE32) makes the Lagrange coefficient g exactly 0.
    ReducedCase zeroG = reduced;
    zeroG.tau3 = std::pow(solved.a, 1.5) * (solved.dE32 - solved.sinE32);
    struct Case {
        const char* what;
        std::function<void()> run;
        int16_t number;
    };
    const Case cases[] = {
        {"mean motion above KE", [&] { std::ignore = ComputeElements(aboveKe, reduced, result); },
         5},
        {"hyperbola", [&] { std::ignore = ComputeElements(hyperbola, reduced, result); }, 5},
        {"p < 0", [&] { std::ignore = ComputeElements(fallback, reduced, result); }, 5},
        {"g = 0", [&] { std::ignore = ComputeElements(solved, zeroG, result); }, 11},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << c.what << ": no error raised";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number, c.number) << c.what;
        }
    }
}

TEST(ComputeElements, EquatorialNormalGivesNodeHalfPi) {
    const ReducedCase reduced = LeoCase();
    OrbitState state;
    const SolveResult result = SolveOrbit(reduced, state);
    ASSERT_EQ(result.outcome, SolveOutcome::Converged);
    state.w = {{0, 0, 0.5}};
    const ElementSet prograde = ComputeElements(state, reduced, result);
    EXPECT_EQ(prograde.inclination, 0);
    EXPECT_EQ(prograde.raan, HALF_PI);
    state.w = {{0, -0.0, -0.5}};
    const ElementSet retrograde = ComputeElements(state, reduced, result);
    EXPECT_EQ(retrograde.inclination, PI);
    EXPECT_EQ(retrograde.raan, HALF_PI);
}

// Random sites, times, directions and heights: whatever the chain ends in, no NaN or infinity
// comes out of it, and every failure is a status or a raised error of the math class.
TEST(OrbitDetermination, NeverReturnsNanOrInfinity) {
    std::mt19937_64 random(20240315);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int solved = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        CaseObservations observations{};
        const double latitude = unit(random) * 180 - 90, longitude = unit(random) * 720 - 360;
        const double gap = std::pow(10.0, unit(random) * 3); // up to 1000 minutes
        const int32_t day = 2451545 + static_cast<int32_t>(unit(random) * 20000);
        for (std::size_t k = 0; k < 3; ++k) {
            Observation& o = observations[k];
            o.latitude = latitude;
            o.longitude = longitude;
            o.altitude = unit(random) * 10000 - 300;
            o.julianDayNumber = day;
            o.dayFraction = 0.3 + static_cast<double>(k) * gap / 1440.0 / 10.0;
            o.azElForm = trial % 2 == 0 ? -1 : 0;
            o.azimuthOrRightAscension = unit(random) * 360;
            o.elevationOrDeclination = unit(random) * 180 - 90;
            o.heightEstimate = k < 2 ? 200 + unit(random) * 50000 : 0;
        }
        const CaseOutcome outcome = Calculate(observations);
        if (outcome.status == "math-error") {
            EXPECT_TRUE(outcome.error == 5 || outcome.error == 6 || outcome.error == 11)
                << outcome.error;
            continue;
        }
        EXPECT_TRUE(std::isfinite(outcome.result.r1) && std::isfinite(outcome.result.r2));
        if (outcome.status != "solved")
            continue;
        ++solved;
        const ElementSet& e = outcome.elements;
        for (const double value :
             {e.meanMotion, e.eccentricity, e.inclination, e.raan, e.argPerigee, e.meanAnomaly})
            EXPECT_TRUE(std::isfinite(value)) << "trial " << trial;
    }
    EXPECT_GT(solved, 0); // some random triples do make an orbit
}
