#include "expected_fixture.h"
#include "predict/look_angles.h"
#include "predict/set_looks.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

// The difference of two angles in degrees, folded into -180..180.
double AngleDifference(double a, double b) {
    return std::remainder(a - b, 360.0);
}

} // namespace

// Every fixture case (a low orbit, a geostationary and a Molniya-type orbit, stations in both
// hemispheres, above and below the horizon, a geostationary object in the equinox eclipse and
// out of it) against python-sgp4 and pyerfa. Tolerances: 0.5" for the directions, where the
// two routes' precession-nutation models and the frame bias differ by under 0.1" and the
// positions of the two SGP4 codes by millimetres; 1 m and 1 mm/s for range and rate (the same
// WGS-84 station, the rotation rate of the same sidereal time).
TEST(LookAnglesOf, AgreeWithAnIndependentRoute) {
    const double arcsecond = 1.0 / 3600;
    for (const nlohmann::json& c : Expected().at("looks")) {
        const std::string label = c.at("set").get<std::string>() + " from " +
                                  c.at("station").get<std::string>() + " at " +
                                  c.at("time").get<std::string>();
        ModelRecord model;
        ASSERT_EQ(PrepareModel(ExpectedElements(c.at("set")), model), ModelError::None) << label;
        EarthFixedSite site;
        ASSERT_TRUE(EarthFixedSiteOf(FixtureStation(c.at("station")).position, site)) << label;
        const JulianInstant time = FixtureInstant(c.at("time"));
        TemeState state;
        ASSERT_EQ(Propagate(model, MinutesSinceEpoch(model.elements, time), state),
                  ModelError::None);
        const LookAngles look = LookAnglesOf(state, ObserverAt(site, time), SkyAt(time));
        const double declination = c.at("declination");
        EXPECT_NEAR(AngleDifference(look.rightAscension, c.at("right_ascension")) *
                        std::cos(declination * M_PI / 180),
                    0, 0.5 * arcsecond)
            << label;
        EXPECT_NEAR(look.declination, declination, 0.5 * arcsecond) << label;
        EXPECT_NEAR(AngleDifference(look.azimuth, c.at("azimuth")) *
                        std::cos(look.elevation * M_PI / 180),
                    0, 0.5 * arcsecond)
            << label;
        EXPECT_NEAR(look.elevation, c.at("elevation"), 0.5 * arcsecond) << label;
        EXPECT_NEAR(look.range, c.at("range_km"), 1e-3) << label;
        EXPECT_NEAR(look.rangeRate, c.at("range_rate_km_s"), 1e-6) << label;
        EXPECT_EQ(look.sunlit, c.at("sunlit")) << label;
    }
}

// The run stops at the first time the model refuses, with what came before: the low-orbit set
// of 2010 propagated 2.5 years, past its decay (python-sgp4 refuses 2012-09-11T10:58).
TEST(LooksOfSet, StopsAtTheFirstRefusedTime) {
    ModelRecord model;
    ASSERT_EQ(PrepareModel(ExpectedElements("25544"), model), ModelError::None);
    EarthFixedSite site;
    ASSERT_TRUE(EarthFixedSiteOf(FixtureStation("4353").position, site));
    TimeGrid grid = GridTimes(FixtureInstant("2012-09-11T10:50:00Z"), 60, 20);
    FillGrid(grid, site, 0, grid.times.size());
    const SetLooks looks = LooksOfSet(model, grid, 0, grid.times.size());
    EXPECT_NE(looks.error, ModelError::None);
    EXPECT_EQ(looks.looks.size(), 8u); // 10:50 to 10:57 given, 10:58 refused
}
