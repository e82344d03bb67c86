#include "commands/predict_output.h"
#include "predict/utc_time.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

std::string Row(const LookAngles& look) {
    std::string out;
    AppendLooksRows(out, {25544, "ISS"}, {"2010-03-13T18:24:00Z"}, 0, {look});
    return out;
}

} // namespace

// The table's fields at their carries: a right ascension a hair below 24 h, declinations that
// round to 0 and to -90, an azimuth that rounds to 360, values that round to zero (no sign); each
// row as wide as the heading.
TEST(AppendLooksRows, CarriesRoundingIntoTheNextField) {
    struct Case {
        LookAngles look;
        const char* want;
    };
    const Case cases[] = {
        {{359.999999, -0.0001, 359.97, -0.04, 375.86, -0.0004, true},
         " 25544 2010-03-13 18:24:00 00:00:00.0 +00:00:00   0.0   0.0   375.9  0.000 yes\n"},
        {{62.57532, -89.9999999, 253.81521, 67.9074, 99999.96, 7.0005, false},
         " 25544 2010-03-13 18:24:00 04:10:18.1 -90:00:00 253.8  67.9 100000.0  7.001  no\n"},
        {{15.0, 41.8362, 0.0, 89.96, 1.0, -6.5, true},
         " 25544 2010-03-13 18:24:00 01:00:00.0 +41:50:10   0.0  90.0     1.0 -6.500 yes\n"},
        // A set propagated two thousand years from its epoch: its range in all its digits.
        {{15.0, 41.8362, 0.0, 89.96, 3.5e15, -1e14, true},
         " 25544 2010-03-13 18:24:00 01:00:00.0 +41:50:10   0.0  90.0 3500000000000000.0 "
         "-100000000000000.000 yes\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Row(c.look), c.want);
    const std::string heading = LooksTableHeading(false);
    EXPECT_EQ(heading.find('\n'), std::string(cases[2].want).find('\n'));
}

// A JSON line is one object with the documented keys in order; a name that is not UTF-8 has
// its bad bytes replaced instead of breaking the line.
TEST(AppendLooksJson, WritesOneObjectALine) {
    std::string out;
    const LookAngles look{62.575321, 41.836204, 253.815214, 67.907396, 375.8649, -2.5185, true};
    AppendLooksJson(out, {25544, "ISS \xff"}, {"2010-03-13T18:24:00Z", "2010-03-13T18:25:00Z"}, 0,
                    {look, look});
    const std::size_t end = out.find('\n');
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(out.size(), 2 * (end + 1));
    const nlohmann::json line = nlohmann::json::parse(out.substr(0, end));
    const nlohmann::ordered_json ordered = nlohmann::ordered_json::parse(out.substr(0, end));
    std::vector<std::string> keys;
    for (auto item = ordered.begin(); item != ordered.end(); ++item)
        keys.push_back(item.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"object", "name", "time", "right_ascension",
                                              "declination", "azimuth", "elevation", "range_km",
                                              "range_rate_km_s", "sunlit"}));
    EXPECT_EQ(line["name"], "ISS \xEF\xBF\xBD");
    EXPECT_EQ(line["object"], 25544);
    EXPECT_DOUBLE_EQ(line["declination"], 41.83620);
    EXPECT_DOUBLE_EQ(line["range_rate_km_s"], -2.51850);
}

// Passes: "-" for a rise or set outside the window in the table, null in JSON; the date is the
// rise's, or the highest point's when the object was already up.
TEST(AppendPassRows, MarksEdgesOutsideTheWindow) {
    JulianInstant rise, highest, set;
    ASSERT_TRUE(ReadIsoTime("2010-03-13T23:58:10Z", rise));
    ASSERT_TRUE(ReadIsoTime("2010-03-14T00:02:59.6Z", highest));
    ASSERT_TRUE(ReadIsoTime("2010-03-14T00:07:00Z", set));
    SatellitePass pass{
        true, {rise, 300.2, 0}, {highest, 359.7, 45.04}, false, {set, 120, 0}, true, 0.5, -12.34};
    std::string table, json;
    AppendPassRows(table, {23945, ""}, {pass});
    EXPECT_EQ(table,
              " 23945 2010-03-13 23:58:10 300 00:03:00   0 45.0        -   - yes  50% -12.3\n");
    EXPECT_EQ(table.size(), PassesTableHeading().find('\n') + 1);
    pass.risesInWindow = false;
    table.clear();
    AppendPassRows(table, {23945, ""}, {pass});
    EXPECT_EQ(table.substr(0, 39), " 23945 2010-03-14        -   - 00:03:00");
    AppendPassJson(json, {23945, "SDS-2F4"}, {pass});
    const nlohmann::json line = nlohmann::json::parse(json);
    EXPECT_TRUE(line["rise"].is_null());
    EXPECT_TRUE(line["set"].is_null());
    EXPECT_EQ(line["highest"]["time"], "2010-03-14T00:03:00Z");
    EXPECT_EQ(line["sunlit_fraction"], 0.5);
}
