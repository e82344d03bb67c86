#include "constructed_lines.h"
#include "identify/track_score.h"
#include "orbit/vectors.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

struct Orbit {
    const char* what;
    MeanElements elements;
};

const Orbit ORBITS[] = {
    {"low", TestElements(15.5, 0.001, 51.6, 120.0, 80.0, 10.0)},
    {"geostationary", TestElements(1.0027, 0.0002, 0.05, 70.0, 200.0, 30.0)},
    {"Molniya near apogee", TestElements(2.006, 0.72, 63.4, 300.0, 270.0, 170.0)},
};

TEST(CrossLine, FindsTheOffsetAndMissTheLineWasBuiltWith) {
    struct Case {
        double offsetSeconds, missDegrees;
    };
    const Case cases[] = {{0.0, 0.0}, {12.5, 0.0}, {-40.0, 0.3}, {300.0, 0.05}, {-90.0, 0.2}};
    for (const Orbit& orbit : ORBITS) {
        ModelRecord record;
        Prepare(orbit.elements, record);
        for (const Case& c : cases) {
            const SightLine line = ConstructedLine(record, 60.0, c.offsetSeconds, c.missDegrees);
            LineCrossing crossing;
            ASSERT_EQ(CrossLine(record, line, 0.0, crossing), ModelError::None);
            // The line is turned about the apparent motion at the offset, but the track curves:
            // the closest approach moves by the second order of the miss (about a second for a
            // degree), the miss itself by its cube. Without a miss the last Newton step, under a
            // millisecond, leaves some metres: 2e-5 degrees at the ranges of the low orbit.
            const double miss = c.missDegrees;
            EXPECT_NEAR(crossing.offsetSeconds, c.offsetSeconds, 0.01 + 1.3 * miss * miss)
                << orbit.what << " offset " << c.offsetSeconds << " miss " << miss;
            EXPECT_NEAR(crossing.missDegrees, miss, 2e-5 + 0.01 * miss)
                << orbit.what << " offset " << c.offsetSeconds << " miss " << miss;
        }
    }
}

TEST(ScoreTrack, AveragesTheOffsetsAndTakesTheRootMeanSquareOfTheMisses) {
    ModelRecord record;
    Prepare(ORBITS[0].elements, record);
    const std::vector<SightLine> lines = {ConstructedLine(record, 60.0, 10.0, 0.1),
                                          ConstructedLine(record, 60.5, 12.0, 0.2),
                                          ConstructedLine(record, 61.0, 14.0, 0.2)};
    const TrackScore score = ScoreTrack(record, lines, 0.0);
    ASSERT_EQ(score.error, ModelError::None);
    EXPECT_NEAR(score.alongSeconds, 12.0, 0.05);                   // (10 + 12 + 14) / 3
    EXPECT_NEAR(score.spreadSeconds, std::sqrt(8.0 / 3.0), 0.05);  // offsets 2, 0, 2 from it
    EXPECT_NEAR(score.crossDegrees, std::sqrt(0.09 / 3.0), 0.002); // (0.01 + 0.04 + 0.04) / 3
}

} // namespace
