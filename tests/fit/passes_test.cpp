#include "fit/passes.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// An observation of `object` from `station` at 2020-03-16 19:mm:ss, first angle `angle`.
Measurement At(const std::string& object, const std::string& station, int minute, double second,
               double angle = 0) {
    Measurement m;
    m.object = object;
    m.station = station;
    m.year = 2020;
    m.month = 3;
    m.day = 16;
    m.hour = 19;
    m.minute = static_cast<int16_t>(minute);
    m.second = second;
    m.angle1 = angle;
    return m;
}

// The passes of a stream, each as "object@station:second-of-hour,..." in the order they leave.
std::vector<std::string> Group(const std::vector<Measurement>& stream, double gapMinutes,
                               int64_t staleLines = 4096) {
    PassGrouping grouping;
    grouping.gapMinutes = gapMinutes;
    grouping.staleLines = staleLines;
    std::vector<Pass> ready;
    for (const Measurement& m : stream)
        AddMeasurement(grouping, m, SitePosition{}, ready);
    CloseAllPasses(grouping, ready);
    std::vector<std::string> passes;
    for (const Pass& pass : ready) {
        std::string text = pass.object + "@" + pass.station + ":";
        for (const Measurement& m : pass.measurements)
            text += std::to_string(static_cast<int>(m.minute * 60 + m.second)) + ",";
        passes.push_back(text);
    }
    return passes;
}

} // namespace

TEST(AddMeasurement, SplitsAtGapsAndKeepsObjectsAndStationsApart) {
    struct Case {
        const char* about;
        std::vector<Measurement> stream;
        double gapMinutes;
        std::vector<std::string> want;
    };
    const Case cases[] = {
        {"one pass",
         {At("1", "A", 0, 0), At("1", "A", 0, 10), At("1", "A", 0, 20)},
         30,
         {"1@A:0,10,20,"}},
        {"a gap longer than the limit starts a new pass",
         {At("1", "A", 0, 0), At("1", "A", 2, 0), At("1", "A", 5, 1)},
         3,
         {"1@A:0,120,", "1@A:301,"}},
        {"a gap of exactly the limit stays in the pass",
         {At("1", "A", 0, 0), At("1", "A", 3, 0)},
         3,
         {"1@A:0,180,"}},
        {"interleaved objects, in the order of their first lines",
         {At("2", "A", 0, 0), At("1", "A", 0, 5), At("2", "A", 0, 10), At("1", "A", 0, 15)},
         30,
         {"2@A:0,10,", "1@A:5,15,"}},
        {"one object from two stations is two passes",
         {At("1", "A", 0, 0), At("1", "B", 0, 1), At("1", "A", 0, 2)},
         30,
         {"1@A:0,2,", "1@B:1,"}},
        {"lines out of time order are sorted",
         {At("1", "A", 1, 0), At("1", "A", 0, 0), At("1", "A", 0, 30)},
         30,
         {"1@A:0,30,60,"}},
        {"an exact repeat of a line counts once",
         {At("1", "A", 0, 0), At("1", "A", 0, 10, 5), At("1", "A", 0, 10, 5), At("1", "A", 0, 20)},
         30,
         {"1@A:0,10,20,"}},
        {"the same time with another angle is kept",
         {At("1", "A", 0, 10, 5), At("1", "A", 0, 10, 6)},
         30,
         {"1@A:10,10,"}},
        {"a pass of a later object that ends first waits for the one before it",
         {At("1", "A", 0, 0), At("2", "A", 0, 1), At("2", "A", 20, 0), At("1", "A", 0, 2)},
         5,
         {"1@A:0,2,", "2@A:1,", "2@A:1200,"}},
        {"a pass whose lines are interleaved with another pass of its object and station",
         {At("1", "A", 0, 0), At("1", "A", 0, 10), At("1", "A", 40, 0), At("1", "A", 40, 10),
          At("1", "A", 0, 20), At("1", "A", 0, 30), At("1", "A", 40, 20)},
         5,
         {"1@A:0,10,20,30,", "1@A:2400,2410,2420,"}},
        {"a line within the gap of two passes makes them one",
         {At("1", "A", 0, 0), At("1", "A", 8, 0), At("2", "A", 9, 0), At("1", "A", 4, 0)},
         5,
         {"1@A:0,240,480,", "2@A:540,"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Group(c.stream, c.gapMinutes), c.want) << c.about;
}

TEST(AddMeasurement, ReleasesPassesAsTheInputMovesOnSoMemoryStaysFlat) {
    PassGrouping grouping;
    grouping.staleLines = 10; // all at one time: only the count of lines closes them
    std::vector<Pass> ready;
    // A thousand different objects, one line each: none ever sees a line of its own again.
    for (int i = 0; i < 1000; ++i) {
        AddMeasurement(grouping, At(std::to_string(i), "A", 0, 0), SitePosition{}, ready);
        EXPECT_LE(grouping.open.size(), 11u) << i;
    }
    EXPECT_GE(ready.size(), 980u);
    for (std::size_t i = 0; i < ready.size(); ++i)
        EXPECT_EQ(ready[i].sequence, static_cast<int64_t>(i));
}

// A busy file in time order: thousands of other lines inside one pass keep it whole, and the
// passes the input's time has left by more than the gap are released.
TEST(AddMeasurement, KeepsAPassWholeAmongManyLinesAndReleasesThoseTimeHasLeft) {
    PassGrouping grouping;
    std::vector<Pass> ready;
    AddMeasurement(grouping, At("1", "A", 0, 0), SitePosition{}, ready);
    for (int i = 0; i < 6000; ++i) // other objects, a tenth of a second apart, within 10 minutes
        AddMeasurement(grouping, At(std::to_string(1000 + i), "B", i / 600, i % 600 / 10.0),
                       SitePosition{}, ready);
    AddMeasurement(grouping, At("1", "A", 9, 59), SitePosition{}, ready);
    EXPECT_TRUE(ready.empty());    // nothing leaves while pass 1, the oldest, is open
    for (int i = 0; i < 3000; ++i) // the input moves on to minutes 45..54, beyond the gap
        AddMeasurement(grouping, At(std::to_string(9000 + i), "C", 45 + i / 300, i % 300 / 5.0),
                       SitePosition{}, ready);
    // Pass 1 whole and every pass of the first ten minutes released; those of minutes 45..54
    // are still within the gap of the input's time.
    ASSERT_EQ(ready.size(), 6001u);
    EXPECT_EQ(ready[0].object, "1");
    EXPECT_EQ(ready[0].measurements.size(), 2u);
    EXPECT_EQ(grouping.open.size(), 3000u);
}
