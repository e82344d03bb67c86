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

// A near-Earth set like 06251 of the verification set (DELTA 1 DEB, 2006 June 25).
MeanElements NearEarthSet() {
    MeanElements e;
    e.epochJd = 2453911.5;
    e.epochFraction = 0.82412014;
    e.meanMotion = 15.56387291 / REVOLUTIONS_PER_DAY;
    e.eccentricity = 0.0030035;
    e.inclination = 58.0579 * PI / 180.0;
    e.raan = 54.0425 * PI / 180.0;
    e.argPerigee = 139.1568 * PI / 180.0;
    e.meanAnomaly = 221.1854 * PI / 180.0;
    e.bstar = 0.12808e-3;
    return e;
}

// A half-day resonant set like 08195 (MOLNIYA 2-14).
MeanElements MolniyaSet() {
    MeanElements e = NearEarthSet();
    e.epochFraction = 0.33215444;
    e.meanMotion = 2.00491383 / REVOLUTIONS_PER_DAY;
    e.eccentricity = 0.6877146;
    e.inclination = 64.1586 * PI / 180.0;
    e.raan = 279.0717 * PI / 180.0;
    e.argPerigee = 264.7651 * PI / 180.0;
    e.meanAnomaly = 20.2257 * PI / 180.0;
    e.bstar = 0.11873e-3;
    return e;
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
    // starts at the epoch, so the order of the times changes nothing, to the bit.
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
