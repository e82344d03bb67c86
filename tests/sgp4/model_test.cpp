#include "sgp4/angles.h"
#include "sgp4/model.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace {

const double PI = 3.14159265358979323846;
const double REVOLUTIONS_PER_DAY = 1440.0 / (2.0 * PI); // rad/min to rev/day

// A set of the 2006 June 25 (day 2453911.5) from its fields as a line 2 writes them: the day's
// fraction, revolutions a day, eccentricity, angles in degrees (inclination, node, perigee,
// mean anomaly) and B*.
MeanElements SetOf(double epochFraction, double revolutionsPerDay, double eccentricity,
                   const double (&degrees)[4], double bstar) {
    MeanElements e;
    e.epochJd = 2453911.5;
    e.epochFraction = epochFraction;
    e.meanMotion = revolutionsPerDay / REVOLUTIONS_PER_DAY;
    e.eccentricity = eccentricity;
    e.inclination = degrees[0] * PI / 180.0;
    e.raan = degrees[1] * PI / 180.0;
    e.argPerigee = degrees[2] * PI / 180.0;
    e.meanAnomaly = degrees[3] * PI / 180.0;
    e.bstar = bstar;
    return e;
}

// A near-Earth set like 06251 of the verification set (DELTA 1 DEB).
MeanElements NearEarthSet() {
    return SetOf(0.82412014, 15.56387291, 0.0030035, {58.0579, 54.0425, 139.1568, 221.1854},
                 0.12808e-3);
}

// A half-day resonant set like 08195 (MOLNIYA 2-14).
MeanElements MolniyaSet() {
    return SetOf(0.33215444, 2.00491383, 0.6877146, {64.1586, 279.0717, 264.7651, 20.2257},
                 0.11873e-3);
}

// A one-day resonant set like 14128 (EUTELSAT 1-F1/ECS1).
MeanElements GeosynchronousSet() {
    return SetOf(0.02844893, 0.98870114, 0.0011562, {11.4384, 35.2134, 26.4582, 333.5652}, 0.1e-3);
}

} // namespace

TEST(PrepareModel, RefusesElementsOutsideTheModel) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        std::function<void(MeanElements&)> change;
        ModelError want;
    };
    const Case cases[] = {
        {"e = 1", [](MeanElements& e) { e.eccentricity = 1.0; },
         ModelError::EccentricityOutOfRange},
        {"e < 0", [](MeanElements& e) { e.eccentricity = -1e-9; },
         ModelError::EccentricityOutOfRange},
        {"n = 0", [](MeanElements& e) { e.meanMotion = 0.0; }, ModelError::MeanMotionNotPositive},
        {"n < 0", [](MeanElements& e) { e.meanMotion = -0.06; }, ModelError::MeanMotionNotPositive},
        {"NaN inclination", [&](MeanElements& e) { e.inclination = nan; }, ModelError::NotFinite},
        {"infinite B*", [&](MeanElements& e) { e.bstar = infinity; }, ModelError::NotFinite},
        {"NaN epoch", [&](MeanElements& e) { e.epochFraction = nan; }, ModelError::NotFinite},
        // 40 revolutions a day: the orbit lies inside the Earth from the epoch.
        {"inside the Earth", [](MeanElements& e) { e.meanMotion = 40.0 / REVOLUTIONS_PER_DAY; },
         ModelError::Decayed},
    };
    for (const Case& c : cases) {
        MeanElements elements = NearEarthSet();
        c.change(elements);
        ModelRecord record;
        EXPECT_EQ(PrepareModel(elements, record), c.want) << c.what;
    }
}

TEST(Propagate, RefusesATimeThatIsNotFinite) {
    ModelRecord record;
    ASSERT_EQ(PrepareModel(NearEarthSet(), record), ModelError::None);
    TemeState state;
    state.position = {1, 2, 3};
    EXPECT_EQ(Propagate(record, std::numeric_limits<double>::quiet_NaN(), state),
              ModelError::NotFinite);
    EXPECT_EQ(Propagate(record, std::numeric_limits<double>::infinity(), state),
              ModelError::NotFinite);
    EXPECT_EQ(state.position[0], 1.0); // unchanged on an error
}

TEST(IsDeepSpace, FromAPeriodOf225Minutes) {
    // The period of the Brouwer mean motion, a little below the Kozai one's for these sets.
    struct Case {
        double revolutionsPerDay;
        bool deep;
    };
    const Case cases[] = {{15.5, false}, {6.5, false}, {6.3, true}, {2.0, true}, {1.0027, true}};
    for (const Case& c : cases) {
        MeanElements elements = NearEarthSet();
        elements.meanMotion = c.revolutionsPerDay / REVOLUTIONS_PER_DAY;
        ModelRecord record;
        ASSERT_EQ(PrepareModel(elements, record), ModelError::None) << c.revolutionsPerDay;
        EXPECT_EQ(IsDeepSpace(record), c.deep) << c.revolutionsPerDay;
    }
}

TEST(Propagate, GivesTheSameStateWhateverWasAskedBefore) {
    // The reference carries the resonance integration from call to call; here each call
    // starts from a state the record holds, so the order of the times changes nothing, to the
    // bit.
    ModelRecord record;
    ASSERT_EQ(PrepareModel(MolniyaSet(), record), ModelError::None);
    const double times[] = {2880.0, -1440.0, 7000.5, 0.0, 2880.0, 719.9, -7000.5};
    TemeState first[7];
    for (int i = 0; i < 7; ++i)
        ASSERT_EQ(Propagate(record, times[i], first[i]), ModelError::None) << times[i];
    for (int i = 6; i >= 0; --i) {
        TemeState again;
        ASSERT_EQ(Propagate(record, times[i], again), ModelError::None);
        EXPECT_EQ(again.position, first[i].position) << times[i];
        EXPECT_EQ(again.velocity, first[i].velocity) << times[i];
    }
}

TEST(StoreResonanceStates, GivesTheBitsOfTheIntegrationFromTheEpoch) {
    // Spans after, across and before the epoch, far from it, of one step, and beyond the 65536
    // states kept; times at whole steps and either side of them, at the ends of the spans,
    // before and beyond them: each against the record without kept states.
    struct Span {
        double from, to; // minutes
    };
    const Span spans[] = {{0.0, 2880.0},     {7200.0, -2880.0}, {57600.0, 59040.5},
                          {-1440.0, -720.5}, {100.0, 100.0},    {0.0, 5.0e7}};
    const double times[] = {0.0,     1e-9,    -1e-9,    719.999, 720.0,    720.001, 1439.5,
                            2880.0,  2880.5,  7199.9,   7200.0,  7920.3,   57599.9, 57600.0,
                            59040.5, 59041.0, 100000.3, -720.0,  -720.001, -1440.5, -2879.9,
                            -2880.0, -5000.0, 4.7185e7, 5.0e7};
    for (const MeanElements& elements : {MolniyaSet(), GeosynchronousSet()}) {
        ModelRecord fromEpoch;
        ASSERT_EQ(PrepareModel(elements, fromEpoch), ModelError::None);
        for (const Span& span : spans) {
            ModelRecord kept = fromEpoch;
            StoreResonanceStates(kept, span.from, span.to);
            const ResonanceTerms& r = kept.deepSpace.resonance;
            EXPECT_LE(r.after.states.size() + r.before.states.size(), 65536u + 4u);
            EXPECT_FALSE(r.after.states.empty() && r.before.states.empty()) << span.from;
            for (const double t : times) {
                TemeState fast;
                TemeState slow;
                // The Molniya's drag ends its model within the 90 years: the same error then.
                EXPECT_EQ(Propagate(kept, t, fast), Propagate(fromEpoch, t, slow)) << t;
                EXPECT_EQ(fast.position, slow.position) << span.from << " " << t;
                EXPECT_EQ(fast.velocity, slow.velocity) << span.from << " " << t;
            }
        }
    }
}

TEST(StoreResonanceStates, KeepsNoneWithoutAResonanceOrAFiniteSpan) {
    const double infinity = std::numeric_limits<double>::infinity();
    struct Case {
        const char* what;
        MeanElements elements;
        double from, to; // minutes
    };
    const Case cases[] = {{"near-Earth", NearEarthSet(), 0.0, 2880.0},
                          {"to infinity", MolniyaSet(), 0.0, infinity},
                          {"from NaN", GeosynchronousSet(), std::nan(""), 2880.0}};
    for (const Case& c : cases) {
        ModelRecord record;
        ASSERT_EQ(PrepareModel(c.elements, record), ModelError::None) << c.what;
        StoreResonanceStates(record, c.from, c.to);
        EXPECT_TRUE(record.deepSpace.resonance.after.states.empty()) << c.what;
        EXPECT_TRUE(record.deepSpace.resonance.before.states.empty()) << c.what;
    }
}

TEST(Propagate, NeverGivesANonFiniteState) {
    // Random sets from the edge of the model: every answer is an error or a finite state.
    std::mt19937_64 random(20060625);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int states = 0;
    for (int n = 0; n < 3000; ++n) {
        MeanElements e = NearEarthSet();
        e.meanMotion = (0.001 + 20.0 * unit(random)) / REVOLUTIONS_PER_DAY;
        e.eccentricity = n % 3 == 0 ? 0.999999 * unit(random) : 0.01 * unit(random);
        e.inclination = PI * unit(random);
        e.argPerigee = 2.0 * PI * unit(random);
        e.meanAnomaly = 2.0 * PI * unit(random);
        e.bstar = (unit(random) - 0.5) * 0.02;
        ModelRecord record;
        if (PrepareModel(e, record) != ModelError::None)
            continue;
        for (const double t : {-1e5, -1440.0, 0.0, 100.0, 1e4, 1e6}) {
            TemeState state;
            const ModelError error = Propagate(record, t, state);
            if (error != ModelError::None && error != ModelError::Decayed)
                continue;
            ++states;
            for (int i = 0; i < 3; ++i) {
                ASSERT_TRUE(std::isfinite(state.position[i])) << n << " at " << t;
                ASSERT_TRUE(std::isfinite(state.velocity[i])) << n << " at " << t;
            }
        }
    }
    EXPECT_GT(states, 1000); // the sweep did reach the model
}

TEST(SinCosOf, AgreesWithTheLibraryToTheLastBits) {
    // Quadrant edges, both signs, a large angle reduced in three parts, and the library's own
    // range beyond 1e5 radians.
    const double angles[] = {0.0,
                             1e-300,
                             0.7853981633974483,
                             1.5707963267948966,
                             2.356,
                             3.14159265358979,
                             -3.14159265358979,
                             4.71238898038469,
                             6.283185307,
                             -0.5,
                             -100.25,
                             12345.678,
                             99999.9,
                             1.0e5,
                             -3.0e7,
                             1.0e12};
    for (const double x : angles) {
        const SinCos sc = SinCosOf(x);
        EXPECT_NEAR(sc.sin, std::sin(x), 4e-16 * (1.0 + std::fabs(x) / 1e5)) << x;
        EXPECT_NEAR(sc.cos, std::cos(x), 4e-16 * (1.0 + std::fabs(x) / 1e5)) << x;
    }
}

TEST(SinCosOf, TurnsFromEachStepOfItsTableOnBothSides) {
    // Each multiple of pi/32 from -140 to 140 (the table of 64 twice over, both signs) and
    // just either side of it, where the nearest step and the sign of the remainder change.
    const double pi32 = 3.14159265358979323846 / 32.0;
    for (int j = -140; j <= 140; ++j)
        for (const double offset : {-2e-3, -1e-9, 0.0, 1e-9, 2e-3}) {
            const double x = j * pi32 + offset;
            const SinCos sc = SinCosOf(x);
            EXPECT_NEAR(sc.sin, std::sin(x), 3e-16) << x;
            EXPECT_NEAR(sc.cos, std::cos(x), 3e-16) << x;
        }
}

TEST(Turned, AgreesWithTheSumOfTheAnglesAtEachLengthOfSeries) {
    const double angle = 0.9;
    const SinCos start = SinCosOf(angle);
    for (const double delta :
         {0.0, 1e-9, -6.9e-5, 7.1e-5, -7.9e-3, 8.1e-3, 0.049, -0.05, 0.119, 0.3}) {
        const SinCos turned = Turned(start, angle, delta);
        EXPECT_NEAR(turned.sin, std::sin(angle + delta), 3e-16) << delta;
        EXPECT_NEAR(turned.cos, std::cos(angle + delta), 3e-16) << delta;
    }
}

TEST(SinCosOfPair, GivesEachLaneTheBitsOfSinCosOf) {
    // Lanes in different steps of the table and of either sign, and a lane beyond 1e5 radians
    // beside one within, where both go through the library.
    const std::pair<double, double> pairs[] = {{0.0, -0.0},
                                               {0.3, -2.9},
                                               {12345.678, -100.25},
                                               {6.283185307, 0.0490873852},
                                               {99999.9, 2e5}};
    for (const auto& [first, second] : pairs) {
        const SinCosPair both = SinCosOfPair(DoublePair{first, second});
        const SinCos a = SinCosOf(first);
        const SinCos b = SinCosOf(second);
        EXPECT_EQ(both.sin[0], a.sin) << first;
        EXPECT_EQ(both.cos[0], a.cos) << first;
        EXPECT_EQ(both.sin[1], b.sin) << second;
        EXPECT_EQ(both.cos[1], b.cos) << second;
    }
}

TEST(TurnedBySmallPair, TurnsEachLaneByItsOwnAngle) {
    // Turns of different lengths of series side by side: the shorter lane takes the longer's
    // terms, which changes it by an ulp at most.
    const std::pair<double, double> turns[] = {
        {1e-9, -6e-5}, {-7.1e-5, 8.1e-3}, {0.11, 1e-6}, {-0.05, 0.03}};
    const SinCosPair start = SinCosOfPair(DoublePair{0.9, -2.2});
    for (const auto& [first, second] : turns) {
        const SinCosPair turned = TurnedBySmallPair(start, DoublePair{first, second});
        EXPECT_NEAR(turned.sin[0], std::sin(0.9 + first), 3e-16) << first;
        EXPECT_NEAR(turned.cos[0], std::cos(0.9 + first), 3e-16) << first;
        EXPECT_NEAR(turned.sin[1], std::sin(-2.2 + second), 3e-16) << second;
        EXPECT_NEAR(turned.cos[1], std::cos(-2.2 + second), 3e-16) << second;
    }
}
