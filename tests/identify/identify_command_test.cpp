/*
 * Runs the identify command inside the test process, with string streams in place of the console,
 * and checks its exit status, output and messages. The tests share one real pass and vary the
 * catalogue, options and input around it. They expect status 0 for a clean run, 1 when a pass
 * finds no match or a line is at fault, and 2 when the options or files cannot be used.
 */
#include "commands/identify_command.h"
#include "elsets_data.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string DATA = "tests/identify/data/";
const std::string SITES = ELSETS_DATA + "sites.txt";
const std::string PASS_05204 = ELSETS_DATA + "05204.iod"; // one pass of 05204 from 0433

struct Outcome {
    int status = 0;
    std::string output, error;
};

Outcome Identify(const std::vector<std::string>& arguments, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out, err;
    Outcome run;
    // The command gets pointers to the three local streams, which outlive the call; the texts are
    // copied out afterwards.
    run.status = RunIdentifyCommand(arguments, {&in, &out, &err});
    run.output = out.str();
    run.error = err.str();
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // A newline at the end of the text adds no empty entry, so the counts below are counts of
    // written lines.
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(IdentifyCommand, WritesATableOfEightyColumns) {
    const Outcome run =
        Identify({"--catalog", DATA + "05204_history.tle", "--sites", SITES, PASS_05204});
    EXPECT_EQ(run.status, 0) << run.error;
    EXPECT_EQ(run.error, "");
    const std::vector<std::string> lines = Lines(run.output);
    ASSERT_EQ(lines.size(), 3U);
    EXPECT_EQ(lines[0],
              "object station points epoch (UTC)              identified  cross  along s age d");
    // The middle observation's time; the set 1.4 hours old misses by 0.002 degrees, 1 s early.
    EXPECT_EQ(lines[2].substr(0, 58), "05204  0433         3 2009-09-22T17:37:39.000Z 05204      ");
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), 80U) << line;
}

TEST(IdentifyCommand, WritesJsonLinesWithTheCandidates) {
    const Outcome run = Identify({"--json", "--top", "2", "--catalog", DATA + "05204_history.tle",
                                  "--sites", SITES, PASS_05204});
    EXPECT_EQ(run.status, 0) << run.error;
    const std::vector<std::string> lines = Lines(run.output);
    ASSERT_EQ(lines.size(), 1U);
    const nlohmann::json pass = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(pass["object"], "05204");
    EXPECT_EQ(pass["designator"], "71039A");
    EXPECT_EQ(pass["station"], "0433");
    EXPECT_EQ(pass["epoch"], "2009-09-22T17:37:39.000Z");
    EXPECT_EQ(pass["points"], 3);
    EXPECT_EQ(pass["identified"], "05204");
    EXPECT_TRUE(pass["message"].is_null());
    // --top 2 is an upper limit, so a single candidate is no error.
    ASSERT_EQ(pass["candidates"].size(), 1U); // the catalogue has one object
    const nlohmann::json& best = pass["candidates"][0];
    EXPECT_EQ(best["number"], "05204");
    EXPECT_EQ(best["name"],
              "DSP-F02                         5.5                  35744 X 35819 km");
    EXPECT_TRUE(best["match"]);
    // Set 09265.67613144 at the middle observation, 2009 day 265 17:37:39 UTC; written to
    // five decimals.
    EXPECT_NEAR(best["age_days"].get<double>(), 63459.0 / 86400.0 - 0.67613144, 6e-6);
    // The fit to real data is held to bounds and not to exact figures: well under the half degree
    // and 20 s that the help text gives as tolerances at age zero.
    EXPECT_LT(best["cross_deg"].get<double>(), 0.01);
    EXPECT_LT(std::abs(best["along_s"].get<double>()), 5.0);
}

TEST(IdentifyCommand, ReportsTheCatalogueFaultsAndReadsTheRest) {
    // The set nearest the pass repeated (dropped quietly), again with a wrong checksum, and once
    // more at its epoch with another inclination (which replaces it).
    const Outcome run =
        Identify({"--json", "--catalog", DATA + "05204_faults.tle", "--sites", SITES, PASS_05204});
    // The pass is still identified, as the last check shows, so the status here comes from the
    // catalogue's faults alone.
    EXPECT_EQ(run.status, 1);
    const std::string file = DATA + "05204_faults.tle";
    const std::vector<std::string> messages = Lines(run.error);
    ASSERT_EQ(messages.size(), 2U) << run.error;
    EXPECT_EQ(messages[0].rfind(file + ":47: checksum", 0), 0U) << messages[0];
    EXPECT_EQ(messages[1], file + ":43: object 05204 has another set at this epoch (" + file +
                               ":49) with other elements; that one is used");
    // Parsing the whole output as one value also shows that a single pass was written, since text
    // after the first value would make the parser throw.
    EXPECT_EQ(nlohmann::json::parse(run.output)["identified"], "05204");
}

TEST(IdentifyCommand, RefusesBadOptionsAndFilesWithStatusTwo) {
    const std::string catalog = DATA + "05204_history.tle";
    struct Case {
        std::vector<std::string> arguments;
        std::string error; // a part of the message
    };
    // Apart from the first case, which leaves out the catalogue, each row has one fault. The
    // expected text is a part of the message, so the wording around it may change.
    const std::vector<Case> cases = {
        {{"--sites", SITES, PASS_05204}, "--catalog is required"},
        {{"--catalog", DATA + "missing.tle", PASS_05204}, "missing.tle: No such file"},
        {{"--catalog", DATA, PASS_05204}, "is a directory"},
        {{"--catalog", SITES, "--sites", SITES, PASS_05204}, "no element set"},
        {{"--catalog", catalog, "--top", "0", PASS_05204}, "--top"},
        {{"--catalog", catalog, "--max-age", "nan", PASS_05204}, "not a number"},
        {{"--catalog", catalog, "--along", "-1", PASS_05204}, "--along"},
        {{"--catalog", catalog, "--sites", SITES, DATA + "missing.iod"}, "missing.iod"},
        {{"--catalog", catalog, "--frobnicate"}, "frobnicate"},
    };
    for (const Case& c : cases) {
        const Outcome run = Identify(c.arguments);
        EXPECT_EQ(run.status, 2) << c.error;
        // The part must appear in the error stream; a message written to the output would not
        // pass.
        EXPECT_NE(run.error.find(c.error), std::string::npos) << run.error;
    }
}

TEST(IdentifyCommand, SaysWhatTheTolerancesAre) {
    const Outcome run = Identify({"--help"});
    EXPECT_EQ(run.status, 0);
    // Pins the default tolerances as the help states them, so a change to that text has to be made
    // here too.
    EXPECT_NE(run.output.find("0.5 + 0.05/day degrees and 20 + 25/day seconds"), std::string::npos)
        << run.output;
}

TEST(IdentifyCommand, ExitsWithOneForAPassWithoutAMatchOrASkippedLine) {
    const std::string catalog = DATA + "05204_history.tle";
    // A set 1.4 hours old is too old for an age limit of an hour.
    const Outcome tooOld =
        Identify({"--max-age", "0.04", "--catalog", catalog, "--sites", SITES, PASS_05204});
    EXPECT_EQ(tooOld.status, 1);
    EXPECT_NE(tooOld.output.find("no catalogue object matches"), std::string::npos);
    // The pass from standard input, after a line that is none of the formats.
    std::ifstream in(PASS_05204);
    // The extra brackets around the first iterator keep this from being read as the declaration of
    // a function.
    const std::string lines((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const Outcome skipped =
        Identify({"--catalog", catalog, "--sites", SITES}, "not a line\n" + lines);
    EXPECT_EQ(skipped.status, 1);
    EXPECT_EQ(skipped.error.rfind("-:1: ", 0), 0U) << skipped.error;
    // The pass after the bad line is still identified, so the skipped line alone accounts for the
    // status of 1.
    EXPECT_NE(skipped.output.find("05204      "), std::string::npos);
}

} // namespace
