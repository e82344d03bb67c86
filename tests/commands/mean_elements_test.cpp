#include "commands/fit_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string DATA = "tests/data/elsets/";

// The JSON lines of `tarnex fit --json` with `options` over a real file of tests/data/elsets.
std::vector<nlohmann::json> FitJson(const std::string& object,
                                    const std::vector<std::string>& options) {
    std::vector<std::string> arguments = {"--json", "--sites", DATA + "sites.txt"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    arguments.push_back(DATA + object + ".iod");
    std::istringstream in;
    std::ostringstream out, error;
    const int status = RunFitCommand(arguments, FitStreams{&in, &out, &error, false});
    EXPECT_LE(status, 1) << error.str();
    std::vector<nlohmann::json> lines;
    std::istringstream text(out.str());
    std::string line;
    while (std::getline(text, line))
        lines.push_back(nlohmann::json::parse(line));
    return lines;
}

} // namespace

// 96010 (eccentricity 0.146, a day's period) seen for three minutes: alone the pass can only be
// a circle, whose mean motion is 20 % off; started from the object's published set (--update),
// its eccentricity is held at the set's and the mean motion comes out within a thousandth of
// the set's 0.99626 rev/day.
TEST(FitUpdate, StartsTheMeanElementsFromTheObjectsSet) {
    const std::vector<nlohmann::json> alone = FitJson("96010", {});
    const std::vector<nlohmann::json> updated = FitJson("96010", {"--update", DATA + "96010.tle"});
    ASSERT_EQ(alone.size(), 1u);
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_LT(alone[0]["mean_elements"]["eccentricity"].get<double>(), 0.01);
    EXPECT_GT(std::fabs(alone[0]["mean_elements"]["mean_motion"].get<double>() - 0.99626), 0.1);
    EXPECT_NEAR(updated[0]["mean_elements"]["eccentricity"].get<double>(), 0.146479, 1e-4);
    EXPECT_NEAR(updated[0]["mean_elements"]["mean_motion"].get<double>(), 0.99626, 1e-3);
    EXPECT_LT(updated[0]["mean_rms_arcsec"].get<double>(), 5.0);
}

// An object with no set in the file is fitted as without the option.
TEST(FitUpdate, FitsAnObjectWithoutASetAsWithoutTheOption) {
    const std::vector<nlohmann::json> alone = FitJson("05204", {});
    const std::vector<nlohmann::json> updated = FitJson("05204", {"--update", DATA + "96010.tle"});
    ASSERT_EQ(alone.size(), updated.size());
    for (std::size_t i = 0; i < alone.size(); ++i)
        EXPECT_EQ(alone[i], updated[i]);
}

// --bstar: held at a value given, at zero, or fitted.
TEST(FitBstar, HoldsTheValueGivenOrFitsIt) {
    const std::vector<nlohmann::json> given = FitJson("90030", {"--join", "--bstar", "1e-4"});
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0]["mean_elements"]["bstar"].get<double>(), 1e-4);
    EXPECT_TRUE(given[0]["mean_sigma"]["bstar"].is_null());
    const std::vector<nlohmann::json> fitted = FitJson("90030", {"--join", "--bstar", "fit"});
    ASSERT_EQ(fitted.size(), 1u);
    ASSERT_TRUE(fitted[0]["mean_elements"].is_object()) << fitted[0]["mean_message"];
    EXPECT_TRUE(fitted[0]["mean_sigma"]["bstar"].is_number());
}

// A --bstar that is neither fit, zero nor a number is refused; so is an --update file that
// cannot be read.
TEST(FitBstar, RefusesWhatItCannotUse) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--bstar", "lots", DATA + "96010.iod"},
          std::vector<std::string>{"--update", DATA + "missing.tle", DATA + "96010.iod"}}) {
        std::istringstream in;
        std::ostringstream out, error;
        EXPECT_EQ(RunFitCommand(arguments, FitStreams{&in, &out, &error, false}), 2);
        EXPECT_FALSE(error.str().empty());
    }
}

// --catalog: 96010's pass with its number masked (99999) is identified as 96010 from the
// catalogue of tests/data/elsets, and its mean elements start from that object's newest set (the
// mean motion within a thousandth of the published 0.99626 rev/day, as with --update); without
// the option the result has no `identified` key.
TEST(FitCatalog, IdentifiesAMaskedPassAndStartsFromItsSet) {
    std::ifstream real(DATA + "96010.iod");
    std::string masked, line;
    while (std::getline(real, line))
        if (!line.empty() && line[0] != '#')
            masked += "99999" + line.substr(5) + "\n";
    const std::string path = testing::TempDir() + "masked_96010.iod";
    std::ofstream(path) << masked;
    std::vector<std::string> arguments = {
        "--json", "--sites", DATA + "sites.txt", "--catalog", DATA + "catalog.tle", path};
    std::istringstream in;
    std::ostringstream out, error;
    EXPECT_EQ(RunFitCommand(arguments, FitStreams{&in, &out, &error, false}), 1); // lines skipped
    const nlohmann::json result = nlohmann::json::parse(out.str());
    EXPECT_EQ(result["identified"], "96010");
    EXPECT_NE(result["identify_message"].get<std::string>().find("96010"), std::string::npos);
    EXPECT_NEAR(result["mean_elements"]["mean_motion"].get<double>(), 0.99626, 1e-3);
    EXPECT_EQ(result["quality"], "good");
    EXPECT_FALSE(FitJson("96010", {})[0].contains("identified"));
}

// --residuals: under the table row, one line a point within 80 columns, its cross- and
// along-track residuals those of the JSON, the point the fit dropped marked.
TEST(FitResiduals, ListsEveryPointUnderItsRow) {
    std::vector<std::string> arguments = {"--residuals", "--sites", DATA + "sites.txt",
                                          DATA + "96010.iod"};
    std::istringstream in;
    std::ostringstream out, error;
    EXPECT_EQ(RunFitCommand(arguments, FitStreams{&in, &out, &error, false}), 0) << error.str();
    std::istringstream text(out.str());
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);)
        lines.push_back(line);
    // heading (3 lines), rule, identity, elements, sigmas, listing's heading and points
    ASSERT_EQ(lines.size(), 4u + 3u + 1u + 4u);
    const nlohmann::json json = FitJson("96010", {})[0];
    for (std::size_t i = 0; i < 4; ++i) {
        const std::string& line = lines[8 + i];
        EXPECT_LE(line.size(), 80u) << line;
        const nlohmann::json& r = json["residuals"][i];
        EXPECT_NE(line.find(r["time"].get<std::string>()), std::string::npos) << line;
        char cross[32], along[32];
        std::snprintf(cross, sizeof cross, "%7.1f", r["cross"].get<double>());
        std::snprintf(along, sizeof along, "%8.2f", r["along_s"].get<double>());
        EXPECT_NE(line.find(std::string(cross) + " " + along), std::string::npos) << line;
        EXPECT_EQ(line.find("dropped") != std::string::npos, !r["used"].get<bool>()) << line;
    }
}

// Single passes said honestly. 29240's three points cannot fix an eccentricity (sigma e 7.5):
// the circle through them stands, its mean motion within 1e-4 rev/day of the published
// 1.00821; 13844's circle misses its points by far more than they state (quality poor), and
// 96010's known set is eccentric (0.146): one pass cannot fix either orbit, and the message
// says what will (the catalogue only when none was given).
TEST(FitMessages, SayWhatOnePassCannotFix) {
    const std::vector<nlohmann::json> three = FitJson("29240", {});
    ASSERT_EQ(three.size(), 1u);
    EXPECT_EQ(three[0]["method"], "circular");
    EXPECT_EQ(three[0]["message"], "three-point orbit undetermined (sigma e 7.5): circular orbit "
                                   "assumed");
    EXPECT_NEAR(three[0]["elements"]["mean_motion"].get<double>(), 1.00821, 1e-4);
    const std::vector<nlohmann::json> passes = FitJson("13844", {});
    const auto poor = std::find_if(passes.begin(), passes.end(),
                                   [](const nlohmann::json& p) { return p["quality"] == "poor"; });
    ASSERT_NE(poor, passes.end());
    const std::string poorMessage = (*poor)["message"];
    EXPECT_NE(poorMessage.find("; one pass cannot fix this orbit (rms "), std::string::npos);
    EXPECT_TRUE(poorMessage.ends_with(": join its passes (--join) or identify it (--catalog)"))
        << poorMessage;
    const std::vector<nlohmann::json> known = FitJson("96010", {"--update", DATA + "96010.tle"});
    ASSERT_EQ(known.size(), 1u);
    const std::string knownMessage = known[0]["message"];
    EXPECT_TRUE(knownMessage.ends_with("; one pass cannot fix this orbit (its known set has e "
                                       "0.146): join its passes (--join)"))
        << knownMessage;
}
