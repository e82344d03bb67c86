#include "forward_model.h"
#include "orbit/errors.h"
#include "orbit/propagation.h"
#include "orbit/vectors.h"
#include "tests/support/raised.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <tuple>
#include <utility>

namespace {

// Orbits of each kind the fit meets: low, retrograde, near-circular, medium, geostationary
// and highly eccentric (rev/day, e, degrees).
const TrueOrbit ORBITS[] = {
    {15.5, 0.001, 51.6, 120.0, 80.0, 200.0},   {14.2, 0.02, 98.7, 300.0, 250.0, 10.0},
    {13.0, 1e-9, 65.0, 5.0, 170.0, 350.0},     {2.0056, 0.005, 55.0, 40.0, 30.0, 100.0},
    {1.0027, 0.0002, 0.05, 280.0, 90.0, 45.0}, {2.006, 0.74, 63.4, 340.0, 270.0, 5.0},
    {3.0, 0.95, 30.0, 200.0, 10.0, 359.0}};

double TurnDifference(double a, double b) {
    return std::fabs(std::remainder(a - b, TWO_PI));
}

} // namespace

TEST(SolveKepler, MatchesWorkedExamplesAndExactCases) {
    struct Case {
        double meanAnomaly, eccentricity, want, tolerance; // radians
    };
    const Case cases[] = {
        // Worked examples, to the digits printed with them.
        {235.4 * DEG_TO_RAD, 0.4, 220.512074767522 * DEG_TO_RAD, 1e-13}, // Vallado, ex. 2-1
        {3.6029, 0.37255, 3.4794, 5e-5},                                 // Curtis, ex. 3.2
        // E = PI/2 gives M = PI/2 - e exactly; E = 0 and PI are fixed points for every e.
        // Tolerances: a few ulps of angles near PI.
        {HALF_PI, 0.0, HALF_PI, 1e-15},
        {HALF_PI - 0.1, 0.1, HALF_PI, 1e-15},
        {HALF_PI - 0.9, 0.9, HALF_PI, 1e-15},
        {HALF_PI - 0.999, 0.999, HALF_PI, 1e-14}, // the derivative 1 - e cos E is 1 here
        {0.0, 0.999, 0.0, 1e-15},
        {PI, 0.5, PI, 1e-15},
        {-(HALF_PI - 0.3), 0.3, -HALF_PI, 1e-15},
        // Whole turns of M are whole turns of E.
        {HALF_PI - 0.3 + 4 * TWO_PI, 0.3, HALF_PI + 4 * TWO_PI, 1e-13},
        {HALF_PI - 0.3 - 3 * TWO_PI, 0.3, HALF_PI - 3 * TWO_PI, 1e-13},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(SolveKepler(c.meanAnomaly, c.eccentricity), c.want, c.tolerance)
            << "M=" << c.meanAnomaly << " e=" << c.eccentricity;
}

// Kepler's equation itself, over a grid up to e = 0.9999 where Newton from a poor start would
// overshoot: 1e-14 radians is a few ulps of M.
TEST(SolveKepler, SatisfiesTheEquationOverTheWholeRange) {
    for (const double e : {0.0, 0.01, 0.3, 0.7, 0.9, 0.99, 0.9999}) {
        for (int k = -36; k <= 36; ++k) {
            const double m = k * 5.0 * DEG_TO_RAD + 1e-7;
            const double anomaly = SolveKepler(m, e);
            EXPECT_NEAR(anomaly - e * std::sin(anomaly), m, 1e-14) << "M=" << m << " e=" << e;
        }
    }
}

TEST(Propagation, RaisesForOrbitsThatAreNotEllipses) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ElementSet circular = ElementsOf(ORBITS[0]);
    const auto withEccentricity = [&](double e) {
        ElementSet copy = circular;
        copy.eccentricity = e;
        return copy;
    };
    const auto withMeanMotion = [&](double n) {
        ElementSet copy = circular;
        copy.meanMotion = n;
        return copy;
    };
    // Radial motion has no angular momentum; three times the circular speed is a hyperbola.
    const StateVector radial{{{1.1, 0, 0}}, {{0.05, 0, 0}}};
    const StateVector escaping{{{1.1, 0, 0}}, {{0, 3 * KE / std::sqrt(1.1), 0}}};
    const struct {
        const char* name;
        std::function<void()> call;
        int16_t number;
    } cases[] = {
        {"Kepler e = 1", [] { std::ignore = SolveKepler(1.0, 1.0); }, 5},
        {"Kepler e < 0", [] { std::ignore = SolveKepler(1.0, -0.1); }, 5},
        {"Kepler e NaN", [&] { std::ignore = SolveKepler(1.0, nan); }, 5},
        {"Kepler M NaN", [&] { std::ignore = SolveKepler(nan, 0.1); }, 6},
        {"propagate e = 1", [&] { std::ignore = PropagateTwoBody(withEccentricity(1.0), 0); }, 5},
        {"propagate n = 0", [&] { std::ignore = PropagateTwoBody(withMeanMotion(0.0), 0); }, 5},
        {"propagate n < 0", [&] { std::ignore = PropagateTwoBody(withMeanMotion(-0.1), 0); }, 5},
        {"propagate n NaN", [&] { std::ignore = PropagateTwoBody(withMeanMotion(nan), 0); }, 5},
        {"propagate to NaN minutes", [&] { std::ignore = PropagateTwoBody(circular, nan); }, 6},
        {"elements of a radial state", [&] { std::ignore = ElementsFromState(radial); }, 5},
        {"elements of a hyperbola", [&] { std::ignore = ElementsFromState(escaping); }, 5},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number, c.number) << c.name;
        }
    }
}

// The position against the test forward model's own Kepler propagation, and the speed against
// the vis-viva law v^2 = KE^2 (2/r - 1/a), over two revolutions of each orbit.
TEST(PropagateTwoBody, AgreesWithTheForwardModelAndVisViva) {
    for (const TrueOrbit& orbit : ORBITS) {
        const ElementSet elements = ElementsOf(orbit);
        const double period = TWO_PI / elements.meanMotion;
        const double a = std::pow(KE / elements.meanMotion, 2.0 / 3.0);
        for (int k = -10; k <= 20; ++k) {
            const double minutes = k * period / 10.0 + 0.37;
            const StateVector state = PropagateTwoBody(elements, minutes);
            const Vec3 want = PositionAt(orbit, minutes);
            // Both solve Kepler's equation to rounding; 1e-12 Earth radii is 6 micrometres.
            EXPECT_NEAR(VecNorm(VecSub(state.position, want)), 0.0, 1e-12 * a)
                << orbit.meanMotion << " rev/day at " << minutes << " min";
            const double r = VecNorm(state.position);
            const double speedSquared = VecDot(state.velocity, state.velocity);
            EXPECT_NEAR(speedSquared / (KE * KE * (2.0 / r - 1.0 / a)), 1.0, 1e-12);
        }
    }
}

// One period later the state is the same: 1e-11 relative is the rounding of M + n * period.
TEST(PropagateTwoBody, ReturnsToTheStartAfterOnePeriod) {
    for (const TrueOrbit& orbit : ORBITS) {
        const ElementSet elements = ElementsOf(orbit);
        const StateVector start = PropagateTwoBody(elements, 0.0);
        const StateVector later = PropagateTwoBody(elements, TWO_PI / elements.meanMotion);
        EXPECT_NEAR(VecNorm(VecSub(later.position, start.position)) / VecNorm(start.position), 0.0,
                    1e-11)
            << orbit.meanMotion;
        EXPECT_NEAR(VecNorm(VecSub(later.velocity, start.velocity)) / VecNorm(start.velocity), 0.0,
                    1e-11)
            << orbit.meanMotion;
    }
}

// Elements to state and back. Tolerances: 1e-12 relative for n and 1e-12 for e and the angles
// (rounding through a dozen operations); the perigee and the mean anomaly are compared as
// their sum when e is so small that the perigee itself is undefined.
TEST(ElementsFromState, InvertsPropagationAtTheEpoch) {
    for (const TrueOrbit& orbit : ORBITS) {
        const ElementSet want = ElementsOf(orbit);
        const ElementSet got = ElementsFromState(PropagateTwoBody(want, 0.0));
        const std::string name = std::to_string(orbit.meanMotion) + " rev/day";
        EXPECT_NEAR(got.meanMotion / want.meanMotion, 1.0, 1e-12) << name;
        EXPECT_NEAR(got.eccentricity, want.eccentricity, 1e-12) << name;
        EXPECT_NEAR(got.inclination, want.inclination, 1e-12) << name;
        EXPECT_LT(TurnDifference(got.raan, want.raan), 1e-10) << name; // i = 0.05 degrees
        EXPECT_LT(
            TurnDifference(got.argPerigee + got.meanAnomaly, want.argPerigee + want.meanAnomaly),
            1e-10)
            << name;
        if (want.eccentricity >= 1e-3) {
            EXPECT_LT(TurnDifference(got.argPerigee, want.argPerigee), 1e-9) << name;
            EXPECT_LT(TurnDifference(got.meanAnomaly, want.meanAnomaly), 1e-9) << name;
        }
        EXPECT_GE(got.meanAnomaly, 0.0);
        EXPECT_LE(got.meanAnomaly, TWO_PI);
    }
}

// An orbit in the equator has no node: the x axis serves, and the anomaly carries the rest.
TEST(ElementsFromState, PlacesTheNodeOfAnEquatorialOrbitOnTheXAxis) {
    const double speed = KE / std::sqrt(2.0); // circular at two Earth radii
    const StateVector state{{{0, 2, 0}}, {{-speed, 0, 0}}};
    const ElementSet got = ElementsFromState(state);
    EXPECT_EQ(got.inclination, 0.0);
    EXPECT_EQ(got.raan, 0.0);
    EXPECT_NEAR(got.eccentricity, 0.0, 1e-15);
    EXPECT_NEAR(std::remainder(got.argPerigee + got.meanAnomaly, TWO_PI), HALF_PI, 1e-12);
}

// An orbit turned to other angles is the orbit prepared from them, to the bit (the joined fit
// relies on it for the same results), over angles far outside 0..2*PI, whether the orbit turned
// is prepared whole or as its shape alone; an angle that is not finite raises 6 as the
// preparation does.
TEST(TurnedKeplerOrbit, IsThePreparedOrbitOfTheTurnedElements) {
    for (const TrueOrbit& orbit : ORBITS) {
        const ElementSet elements = ElementsOf(orbit);
        for (const KeplerOrbit& shape :
             {PrepareKeplerOrbit(elements), PrepareKeplerShape(elements)})
            for (const double turn : {-40.3, -1e-9, 0.0, 0.7, 3.1, 25.0}) {
                ElementSet turned = elements;
                turned.raan += turn;
                turned.argPerigee -= 0.5 * turn;
                turned.meanAnomaly += 3.0 * turn;
                const KeplerOrbit want = PrepareKeplerOrbit(turned);
                const KeplerOrbit got =
                    TurnedKeplerOrbit(shape, {turned.raan, turned.argPerigee, turned.meanAnomaly});
                EXPECT_EQ(got.meanAnomaly, want.meanAnomaly) << orbit.meanMotion << " " << turn;
                for (int i = 1; i <= 3; ++i) {
                    EXPECT_EQ(At(got.toPerigee, i), At(want.toPerigee, i)) << turn;
                    EXPECT_EQ(At(got.alongMotion, i), At(want.alongMotion, i)) << turn;
                }
                EXPECT_EQ(got.semiMajorAxis, want.semiMajorAxis);
                EXPECT_EQ(got.root, want.root);
            }
        const KeplerOrbit shape = PrepareKeplerShape(elements);
        for (const OrbitAngles& bad :
             {OrbitAngles{NAN, 0, 0}, OrbitAngles{0, INFINITY, 0}, OrbitAngles{0, 0, NAN}})
            EXPECT_EQ(RaisedNumber([&] { std::ignore = TurnedKeplerOrbit(shape, bad); }),
                      ERR_OVERFLOW);
    }
}

// The shape alone raises what the whole preparation raises, for each element that stands for
// no orbit, the orientation's angles among them though it does not derive the orientation.
TEST(PrepareKeplerShape, RaisesAsThePreparationDoes) {
    const ElementSet good = ElementsOf(ORBITS[0]);
    const auto errorOf = [](const auto& prepare, const ElementSet& elements) {
        return RaisedNumber([&] { std::ignore = prepare(elements); });
    };
    const auto whole = [](const ElementSet& e) { return PrepareKeplerOrbit(e); };
    const auto shape = [](const ElementSet& e) { return PrepareKeplerShape(e); };
    const std::pair<double ElementSet::*, double> bad[] = {
        {&ElementSet::raan, NAN},         {&ElementSet::argPerigee, INFINITY},
        {&ElementSet::inclination, NAN},  {&ElementSet::meanAnomaly, -INFINITY},
        {&ElementSet::eccentricity, 1.0}, {&ElementSet::meanMotion, 0.0},
        {&ElementSet::meanMotion, NAN}};
    for (const auto& [field, value] : bad) {
        ElementSet elements = good;
        elements.*field = value;
        EXPECT_NE(errorOf(whole, elements), 0) << value;
        EXPECT_EQ(errorOf(shape, elements), errorOf(whole, elements)) << value;
    }
    EXPECT_EQ(errorOf(shape, good), 0);
}
