#include "constructed_lines.h"
#include "identify/screens.h"
#include "orbit/vectors.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

const ScreenLimits LIMITS{0.5, 20.0}; // the tolerances of a fresh set

// Three lines a minute apart that the set's object reaches `offsetSeconds` late.
std::vector<SightLine> LinesOf(const ModelRecord& record, double offsetSeconds) {
    return {ConstructedLine(record, 60.0, offsetSeconds, 0.1),
            ConstructedLine(record, 61.0, offsetSeconds, 0.1),
            ConstructedLine(record, 62.0, offsetSeconds, 0.1)};
}

TEST(MayCross, KeepsTheSetOfTheTrackAndEstimatesItsOffset) {
    const MeanElements sets[] = {TestElements(15.5, 0.001, 51.6, 120.0, 80.0, 10.0),
                                 TestElements(1.0027, 0.0002, 0.05, 70.0, 200.0, 30.0),
                                 TestElements(2.006, 0.72, 63.4, 300.0, 270.0, 170.0)};
    for (const MeanElements& elements : sets) {
        ModelRecord record;
        Prepare(elements, record);
        for (const double offset : {0.0, 15.0, -50.0}) {
            double estimate = 0;
            EXPECT_TRUE(MayCross(record, LinesOf(record, offset), LIMITS, estimate))
                << "n " << elements.meanMotion << " offset " << offset;
            // The secular phase leaves out the short-period terms: a few seconds for a low
            // orbit, most for a geostationary one, whose tenth of a degree is 24 s.
            EXPECT_NEAR(estimate, offset, 60.0) << "n " << elements.meanMotion;
        }
    }
}

TEST(MayCross, SetsAsideAnotherPlaneOrPhase) {
    const MeanElements track = TestElements(15.5, 0.001, 51.6, 120.0, 80.0, 10.0);
    ModelRecord record;
    Prepare(track, record);
    const std::vector<SightLine> lines = LinesOf(record, 0.0);
    struct Case {
        const char* what;
        double raan, inclination, meanAnomaly; // changes, degrees
    };
    const Case cases[] = {{"node turned 90 degrees", 90, 0, 0},
                          {"node turned 5 degrees", 5, 0, 0},
                          {"inclination 10 degrees more", 0, 10, 0},
                          {"half a revolution behind", 0, 0, 180},
                          {"a tenth of a revolution behind", 0, 0, 36}};
    for (const Case& c : cases) {
        MeanElements other = track;
        other.raan += c.raan * DEG_TO_RAD;
        other.inclination += c.inclination * DEG_TO_RAD;
        other.meanAnomaly += c.meanAnomaly * DEG_TO_RAD;
        ModelRecord moved;
        Prepare(other, moved);
        double estimate = 0;
        EXPECT_FALSE(MayCross(moved, lines, LIMITS, estimate)) << c.what;
    }
}

} // namespace
