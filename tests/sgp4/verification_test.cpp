// The verification set of the revised Spacetrack Report #3: every set at every time, against
// the reference's positions and velocities, and its errors where it stops.

#include "elsets/reader.h"
#include "sgp4/model.h"
#include "tests/support/verification_set.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string DATA = "tests/sgp4/data/";

// One line of the reference's output: minutes from the epoch, position and velocity.
struct ReferenceState {
    double minutes = 0;
    double position[3] = {0, 0, 0}; // km
    double velocity[3] = {0, 0, 0}; // km/s
};

// The reference's output, set by set in file order: "NNNNN xx" then one line per time.
std::vector<std::pair<int, std::vector<ReferenceState>>> ReadReference() {
    std::ifstream in(DATA + "tcppver.out");
    std::vector<std::pair<int, std::vector<ReferenceState>>> sets;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        if (line.find("xx") != std::string::npos) {
            int number = 0;
            fields >> number;
            sets.push_back({number, {}});
            continue;
        }
        ReferenceState state;
        fields >> state.minutes >> state.position[0] >> state.position[1] >> state.position[2] >>
            state.velocity[0] >> state.velocity[1] >> state.velocity[2];
        sets.back().second.push_back(state);
    }
    return sets;
}

double Distance(const std::array<double, 3>& a, const double (&b)[3]) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

} // namespace

TEST(Propagate, MatchesTheVerificationSetAtEveryTimeAndStopsWhereTheReferenceDoes) {
    ElementSetReadOptions options;
    options.checkChecksums = false; // three of the hand-made sets carry wrong ones
    const ElementSetReading reading = ReadElementSetFile(DATA + "SGP4-VER.TLE", options);
    EXPECT_TRUE(reading.messages.empty());
    const std::vector<std::string> lines = FileLines(DATA + "SGP4-VER.TLE");
    const auto reference = ReadReference();
    ASSERT_EQ(reading.entries.size(), 33u);
    ASSERT_EQ(reference.size(), reading.entries.size());

    // Where the reference stops, by the file line of each set's line 1 (python3-sgp4 gives
    // these codes at the first missing time; 20413 is there twice, stopping the second time).
    const std::map<int, ModelError> stops = {{38, ModelError::EccentricityOutOfRange},
                                             {75, ModelError::EccentricityOutOfRange},
                                             {86, ModelError::Decayed},
                                             {89, ModelError::Decayed},
                                             {100, ModelError::SemiLatusRectumNegative},
                                             {109, ModelError::Decayed}};
    const double positionTolerance = 1e-6; // km: 1 mm; the reference prints 1e-8 km
    const double velocityTolerance = 1e-6; // km/s: 1 mm/s; it prints 1e-9 km/s
    int compared = 0;
    for (std::size_t i = 0; i < reading.entries.size(); ++i) {
        const ElementSetEntry& entry = reading.entries[i];
        const auto& [number, states] = reference[i];
        ASSERT_EQ(entry.catalogNumber, number);
        ModelRecord record;
        const ModelError prepared = PrepareModel(entry.elements, record);
        if (number == 33334) { // fails at the epoch: the mean motion of 1e-5 rev/day
            EXPECT_EQ(prepared, ModelError::PerturbedEccentricityOutOfRange);
            continue;
        }
        ASSERT_EQ(prepared, ModelError::None) << number;
        const std::vector<double> times =
            VerificationTimes(lines[static_cast<std::size_t>(entry.line)]);
        for (std::size_t k = 0; k < times.size(); ++k) {
            TemeState state;
            const ModelError error = Propagate(record, times[k], state);
            if (k == states.size()) { // the reference stopped before this time
                ASSERT_TRUE(stops.count(entry.line)) << number << " at " << times[k];
                EXPECT_EQ(error, stops.at(entry.line)) << number << " at " << times[k];
                break;
            }
            ASSERT_EQ(error, ModelError::None) << number << " at " << times[k];
            ASSERT_NEAR(times[k], states[k].minutes, 1e-6);
            EXPECT_LE(Distance(state.position, states[k].position), positionTolerance)
                << number << " at " << times[k];
            EXPECT_LE(Distance(state.velocity, states[k].velocity), velocityTolerance)
                << number << " at " << times[k];
            ++compared;
        }
        EXPECT_GE(times.size(), states.size()) << number;
        EXPECT_EQ(stops.count(entry.line) == 1, times.size() > states.size()) << number;
    }
    EXPECT_EQ(compared, 700 - 33 - 1); // every state line of the reference but 33334's
}
