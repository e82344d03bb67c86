#include "expected_fixture.h"
#include "predict/passes.h"
#include "predict/utc_time.h"

#include <gtest/gtest.h>

namespace {

// The passes of fixture set `number` from station `station` over `hours` from `from`, sampled
// every `step` seconds.
SetPasses Passes(const std::string& number, const std::string& station, const std::string& from,
                 double hours, double step) {
    ModelRecord model;
    EXPECT_EQ(PrepareModel(ExpectedElements(number), model), ModelError::None);
    EarthFixedSite site;
    EXPECT_TRUE(EarthFixedSiteOf(FixtureStation(station).position, site));
    const JulianInstant start = FixtureInstant(from);
    TimeGrid grid = GridTimes(start, step, GridSize(start, AddSeconds(start, hours * 3600), step));
    FillGrid(grid, site, 0, grid.times.size());
    return PassesOfSet(model, site, grid);
}

} // namespace

// Rise and set within a second of the independent route's bisection, and the share of each pass
// sunlit within 0.5% of its sampling every second (its own sampling error is 0.2% on a
// ten-minute pass). A step of 300 s (a sample or two inside each pass) finds the same times: the
// refinement does not depend on the grid. The Sun's elevation at the highest point within 0.1
// degree of the route's at the middle of the pass (the two lie within 20 s, 0.08 degree of the
// Sun's motion); these passes run from daylight into the night.
TEST(PassesOfSet, RiseAndSetAgreeWithAnIndependentRoute) {
    const nlohmann::json& expected = Expected().at("passes");
    const nlohmann::json& crossings = expected.at("crossings");
    for (const double step : {60.0, 300.0}) {
        const SetPasses found = Passes(expected.at("set"), expected.at("station"),
                                       expected.at("from"), expected.at("hours"), step);
        EXPECT_EQ(found.error, ModelError::None);
        ASSERT_EQ(found.passes.size() * 2, crossings.size()) << "step " << step;
        for (std::size_t i = 0; i < found.passes.size(); ++i) {
            const SatellitePass& pass = found.passes[i];
            EXPECT_TRUE(pass.risesInWindow && pass.setsInWindow);
            EXPECT_NEAR(SecondsBetween(FixtureInstant(crossings[2 * i].at("time")), pass.rise.time),
                        0, 1)
                << "rise " << i << " step " << step;
            EXPECT_NEAR(
                SecondsBetween(FixtureInstant(crossings[2 * i + 1].at("time")), pass.set.time), 0,
                1)
                << "set " << i << " step " << step;
            EXPECT_NEAR(pass.sunlitFraction, expected.at("sunlit_fractions")[i], 0.005) << i;
            EXPECT_GT(SecondsBetween(pass.rise.time, pass.highest.time), 0);
            EXPECT_GT(SecondsBetween(pass.highest.time, pass.set.time), 0);
            EXPECT_GT(pass.highest.elevation, 0);
            EXPECT_NEAR(pass.sunElevation, expected.at("sun_elevations")[i], 0.1) << i;
        }
    }
}

// A geostationary object seen from Oklahoma stays up all day: one pass with neither rise nor set,
// 31 to 32 degrees high; from Leiden it never rises.
TEST(PassesOfSet, GeostationaryObjectNeitherRisesNorSets) {
    const SetPasses seen = Passes("26052", "8336", "2008-09-22T00:00:00Z", 24, 60);
    ASSERT_EQ(seen.passes.size(), 1u);
    EXPECT_FALSE(seen.passes[0].risesInWindow);
    EXPECT_FALSE(seen.passes[0].setsInWindow);
    EXPECT_NEAR(seen.passes[0].highest.elevation, 31.6, 0.5);
    // The equinox eclipse around the satellite's local midnight (08:50 UTC) takes about an hour
    // of the day: the rest is sunlit.
    EXPECT_NEAR(seen.passes[0].sunlitFraction, 1 - 70.0 / 1440, 0.01);
    EXPECT_TRUE(Passes("26052", "4353", "2008-09-22T00:00:00Z", 24, 60).passes.empty());
}

// A refusal ends the search: the passes before it stay, the refused time is named.
TEST(PassesOfSet, StopsAtARefusal) {
    const SetPasses found = Passes("25544", "4353", "2012-09-11T10:30:00Z", 1, 60);
    EXPECT_NE(found.error, ModelError::None);
    EXPECT_EQ(IsoTimeText(found.errorTime, 0), "2012-09-11T10:58:00Z");
}
