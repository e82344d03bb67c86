#include "fit/fit_pass.h"
#include "orbit/time.h"
#include "orbit/vectors.h"
#include "tests/orbit/forward_model.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A site of mid-northern latitude; the middle observation at 2024-03-15 12:00 UTC.
const SitePosition SITE{39.7392, -104.9903, 1655};

// The azimuth and elevation of `orbit` at `secondsFromMiddle` (within 12 hours), with all
// their digits, as a measurement read from a line.
Measurement Seen(const TrueOrbit& orbit, double secondsFromMiddle) {
    Measurement m;
    m.object = "90001";
    m.station = "0001";
    m.year = 2024;
    m.month = 3;
    m.day = 15;
    const double second = 12 * 3600 + secondsFromMiddle;
    m.hour = static_cast<int16_t>(std::floor(second / 3600));
    m.minute = static_cast<int16_t>(std::floor((second - 3600 * m.hour) / 60));
    m.second = second - 3600 * m.hour - 60 * m.minute;
    m.kind = AngleKind::AzimuthElevation;
    m.epochCode = -1;
    const JulianInstant instant =
        JulianDate(m.year, m.month, m.day + HmsToDayFraction(m.hour, m.minute, m.second));
    const Observation o =
        Observe(orbit, secondsFromMiddle / 60, instant.julianDayNumber, instant.dayFraction,
                SITE.latitude, SITE.longitude, SITE.altitude, -1);
    m.angle1 = o.azimuthOrRightAscension;
    m.angle2 = o.elevationOrDeclination;
    return m;
}

Pass PassOf(const TrueOrbit& orbit, const std::vector<double>& seconds) {
    Pass pass;
    pass.object = "90001";
    pass.station = "0001";
    pass.site = SITE;
    for (const double s : seconds)
        pass.measurements.push_back(Seen(orbit, s));
    return pass;
}

double Degrees(double radians) {
    return radians * RAD_TO_DEG;
}

} // namespace

TEST(FitPass, SearchedHeightsFindTheOrbitOfExactObservations) {
    struct Case {
        const char* about;
        TrueOrbit orbit; // rev/day, e, degrees
        std::vector<double> seconds;
    };
    // Node and mean anomaly put each orbit between about 25 and 55 degrees of elevation over the
    // times given (the double-r iteration is known to wander on passes near the zenith).
    const Case cases[] = {
        {"LEO near-circular", {15.05, 0.0005, 53, 100, 80, 51}, {-120, -60, 0, 60, 120}},
        {"LEO eccentric", {13.5, 0.05, 98, 70, 30, 106}, {-100, -50, 0, 50, 100}},
        {"MEO", {2.0056, 0.01, 55, 60, 10, 126}, {-2700, -1350, 0, 1350, 2700}},
        {"GEO", {1.0027, 0.0003, 0.1, 160, 10, 79}, {-3600, -1800, 0, 1800, 3600}},
    };
    for (const Case& c : cases) {
        const Pass pass = PassOf(c.orbit, c.seconds);
        for (const Measurement& m : pass.measurements)
            ASSERT_GT(m.angle2, 0) << c.about << ": below the horizon";
        const PassResult result = FitPass(pass, FitOptions{});
        ASSERT_EQ(result.outcome, FitOutcome::Solved) << c.about << ": " << result.message;
        const ElementSet& e = result.elements;
        // Exact angles: what is left is the iteration's tolerance of 1e-6 Earth radii (6 m)
        // in the distances, a few 1e-4 of the mean motion over arcs of minutes.
        EXPECT_NEAR(e.meanMotion * 720 / PI, c.orbit.meanMotion, 2e-3 * c.orbit.meanMotion)
            << c.about;
        EXPECT_NEAR(Degrees(e.inclination), c.orbit.inclination, 1e-3) << c.about;
        EXPECT_NEAR(AngleDifference(Degrees(e.raan), c.orbit.raan), 0,
                    c.orbit.inclination < 1 ? 1 : 1e-3)
            << c.about;
        EXPECT_NEAR(e.eccentricity, c.orbit.eccentricity, 2e-3) << c.about;
        // The three-point elements take the perigee from the conic through the three positions
        // and the anomaly from the velocity, which agree to the iteration's tolerance (1e-6 in
        // e cos and e sin of the anomaly): divided by e, tens of arcseconds on a near-circular
        // orbit, well under one on the others.
        EXPECT_LT(result.rmsArcsec, c.orbit.eccentricity < 0.001 ? 60.0 : 1.0) << c.about;
        EXPECT_EQ(result.used, static_cast<int>(c.seconds.size()));
        EXPECT_EQ(result.residuals.size(), c.seconds.size());
        EXPECT_EQ(result.epoch.dayFraction,
                  ObservationOf(pass.measurements[2], SITE, 0).dayFraction);
    }
}

TEST(FitPass, GivenHeightsAreTheOnlyStart) {
    const TrueOrbit geo{1.0027, 0.0003, 0.1, 160, 10, 79};
    const Pass pass = PassOf(geo, {-3600, 0, 3600});
    FitOptions near;
    near.heightsGiven = true;
    near.height1 = near.height2 = 35800;
    const PassResult fromNear = FitPass(pass, near);
    ASSERT_EQ(fromNear.outcome, FitOutcome::Solved) << fromNear.message;
    EXPECT_EQ(fromNear.startHeight1, 35800);
    EXPECT_NEAR(fromNear.elements.meanMotion * 720 / PI, 1.0027, 2e-3);
}

// The search sets aside a rung whose guess sinks inside the Earth and runs the others as given
// heights run: its orbit is, value for value, that of the heights it reports. (The lowest rung
// of this pass sinks there and would creep on for all its passes.)
TEST(FitPass, SearchedOrbitIsThatOfTheHeightsItReports) {
    const TrueOrbit leo{13.5, 0.05, 98, 70, 30, 106};
    const Pass pass = PassOf(leo, {-120, 0, 120});
    const PassResult searched = FitPass(pass, FitOptions{});
    ASSERT_EQ(searched.outcome, FitOutcome::Solved) << searched.message;
    FitOptions given;
    given.heightsGiven = true;
    given.height1 = searched.startHeight1;
    given.height2 = searched.startHeight2;
    const PassResult alone = FitPass(pass, given);
    ASSERT_EQ(alone.outcome, FitOutcome::Solved) << alone.message;
    EXPECT_EQ(searched.solverPasses, alone.solverPasses);
    EXPECT_EQ(searched.elements.meanMotion, alone.elements.meanMotion);
    EXPECT_EQ(searched.elements.eccentricity, alone.elements.eccentricity);
    EXPECT_EQ(searched.elements.meanAnomaly, alone.elements.meanAnomaly);
    EXPECT_EQ(searched.rmsArcsec, alone.rmsArcsec);
}

TEST(FitPass, ReportsWhatCannotBeSolved) {
    const TrueOrbit leo{15.05, 0.0005, 53, 100, 80, 51};
    struct Case {
        const char* about;
        Pass pass;
        FitOutcome want;
        const char* message; // part of the message
    };
    Pass twoAtOnce = PassOf(leo, {0, 0}); // two points of one instant: no circle between them
    twoAtOnce.measurements[1].angle1 += 0.01;
    Pass sameTime = PassOf(leo, {-60, 0, 60});
    sameTime.measurements[1] = sameTime.measurements[0];
    sameTime.measurements[1].angle1 += 0.01; // two readings of one instant
    const Case cases[] = {
        {"one point", PassOf(leo, {0}), FitOutcome::TooFewPoints, "1 point"},
        {"two points at one instant", twoAtOnce, FitOutcome::TooFewPoints, "2 points"},
        {"first and middle at one time", sameTime, FitOutcome::TimeOrder, "not at three times"},
    };
    for (const Case& c : cases) {
        const PassResult result = FitPass(c.pass, FitOptions{});
        EXPECT_EQ(result.outcome, c.want) << c.about;
        EXPECT_NE(result.message.find(c.message), std::string::npos)
            << c.about << ": " << result.message;
        EXPECT_EQ(result.used, 0) << c.about;
        EXPECT_TRUE(result.residuals.empty()) << c.about;
        EXPECT_EQ(result.points.size(), c.pass.measurements.size()) << c.about;
    }
}

// Two points are four measurements, the four parameters of a circle: a near-circular low orbit
// seen twice a minute apart comes back as a circle whose radius and plane hold the truth within
// their 3 sigma (which include the eccentricity a circle leaves out).
TEST(FitPass, FitsTwoPointsAsACircle) {
    const TrueOrbit leo{15.05, 0.0005, 53, 100, 80, 51};
    const PassResult result = FitPass(PassOf(leo, {0, 60}), FitOptions{});
    ASSERT_EQ(result.outcome, FitOutcome::Solved) << result.message;
    EXPECT_EQ(result.method, FitMethod::Circular);
    EXPECT_EQ(result.message, TWO_POINT_MESSAGE);
    EXPECT_EQ(result.used, 2);
    const ElementSet truth = ElementsOf(leo);
    EXPECT_NEAR(result.elements.meanMotion, truth.meanMotion, 3 * result.sigma.meanMotion);
    EXPECT_NEAR(result.elements.inclination, truth.inclination, 3 * result.sigma.inclination);
}

