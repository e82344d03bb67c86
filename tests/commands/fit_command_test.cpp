#include "commands/fit_command.h"
#include "forward_model.h"
#include "synthetic_lines.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

// What one run of the command gave.
struct CommandRun {
    int status = -1;
    std::string output;
    std::string error;
};

CommandRun RunFit(const std::vector<std::string>& arguments, const std::string& input = "",
                  bool errorIsTerminal = false, bool inputIsTerminal = false) {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream error;
    CommandRun run;
    run.status =
        RunFitCommand(arguments, FitStreams{&in, &out, &error, errorIsTerminal, inputIsTerminal});
    run.output = out.str();
    run.error = error.str();
    return run;
}

std::vector<nlohmann::ordered_json> JsonLines(const std::string& text) {
    std::vector<nlohmann::ordered_json> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

// A folder under /tmp for one test's files, removed with them.
struct Folder {
    std::filesystem::path path;
    Folder() {
        char name[] = "/tmp/tarnex-fit-XXXXXX";
        path = mkdtemp(name) ? name : "";
    }
    ~Folder() {
        std::filesystem::remove_all(path);
    }
    std::string Write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = path / name;
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }
};

const std::string STATIONS = "0433 GR  -33.9406   18.5129     10    Greg Roberts\n"
                             "4171 CB   52.8344    6.3785     10    Cees Bassa\n";

// Two passes of one object from the real files: six video points of 0433 out of time order
// (solved) and a pass of 4171 whose 74 s track the three-point method cannot solve.
const std::string TWO_PASSES =
    "21949 92 023A   0433 F 20010503164625930 56 15 1344516-405832 57 S+070 05\n"
    "21949 92 023A   0433 F 20010503164500580 56 15 1236106-170228 57 S+072 05\n"
    "21949 92 023A   0433 F 20010503164631860 56 15 1350493-422005 57 S+065 05\n"
    "21949 92 023A   0433 F 20010503164705040 56 15 1426316-485025 57 S+065 05\n"
    "21949 92 023A   0433 F 20010503164710910 56 15 1433182-494854 57 S+065 05\n"
    "21949 92 023A   0433 F 20010503164726900 56 15 1452246-521201 57 S+065 05\n";

} // namespace

TEST(RunFitCommand, WritesOneJsonObjectPerPassWithExactlyItsKeys) {
    Folder folder;
    const std::string stations = folder.Write("sites.txt", STATIONS);
    const std::string file = folder.Write("night.iod", TWO_PASSES);
    const CommandRun run = RunFit({"--json", "--sites", stations, file});
    EXPECT_EQ(run.status, FIT_ALL_SOLVED) << run.error;
    EXPECT_EQ(run.error, "");
    const std::vector<nlohmann::ordered_json> passes = JsonLines(run.output);
    ASSERT_EQ(passes.size(), 1u);
    const nlohmann::ordered_json& pass = passes[0];
    std::vector<std::string> keys;
    for (const auto& [key, value] : pass.items())
        keys.push_back(key);
    // Six video points over 2.5 minutes fix no eccentricity: a circular orbit, with its note.
    const std::vector<std::string> want = {
        "object",      "designator",      "station",   "points", "used",
        "arc_seconds", "outcome",         "method",    "epoch",  "elements",
        "sigma",       "rms_arcsec",      "quality",   "model",  "mean_elements",
        "mean_sigma",  "mean_rms_arcsec", "mean_used", "state",  "residuals",
        "tle",         "message"};
    EXPECT_EQ(keys, want);
    EXPECT_EQ(pass["object"], "21949");
    EXPECT_EQ(pass["designator"], "92023A");
    EXPECT_EQ(pass["station"], "0433");
    EXPECT_EQ(pass["points"], 6);
    EXPECT_EQ(pass["used"], 6);
    EXPECT_EQ(pass["outcome"], "solved");
    EXPECT_EQ(pass["method"], "circular");
    EXPECT_EQ(pass["message"], "arc too short for eccentricity: circular orbit assumed");
    EXPECT_TRUE(pass["sigma"]["eccentricity"].is_null());
    EXPECT_TRUE(pass["sigma"]["inclination"].is_number());
    // The middle of the six points once sorted: the third in time, 16:46:31.860.
    EXPECT_EQ(pass["epoch"], "2001-05-03T16:46:31.860Z");
    EXPECT_NEAR(pass["arc_seconds"].get<double>(), 146.32, 1e-6); // 16:45:00.58 to 16:47:26.90
    ASSERT_EQ(pass["residuals"].size(), 6u);
    EXPECT_EQ(pass["residuals"][0]["time"], "2001-05-03T16:45:00.580Z"); // in time order
    for (const char* key :
         {"mean_motion", "eccentricity", "inclination", "raan", "arg_perigee", "mean_anomaly"})
        EXPECT_TRUE(pass["elements"][key].is_number()) << key;
    ASSERT_EQ(pass["tle"].size(), 2u);
    EXPECT_EQ(pass["tle"][0].get<std::string>().substr(0, 18), "1 21949U 92023A   ");
    // The mean elements of a circle hold its eccentricity: no sigma for it; the state's orbit
    // is a low one (perigee and apogee between 200 and 2000 km).
    EXPECT_EQ(pass["model"], "sgp4");
    EXPECT_TRUE(pass["mean_sigma"]["eccentricity"].is_null());
    EXPECT_TRUE(pass["mean_sigma"]["bstar"].is_null());
    EXPECT_EQ(pass["mean_elements"]["bstar"], 0.0);
    EXPECT_EQ(pass["state"]["covariance"].size(), 6u);
    for (const char* key : {"perigee_height_km", "apogee_height_km"}) {
        EXPECT_GT(pass["state"][key].get<double>(), 200.0) << key;
        EXPECT_LT(pass["state"][key].get<double>(), 2000.0) << key;
    }
    // Every residual split along and across the track: the two parts hold its whole length.
    for (const auto& r : pass["residuals"]) {
        const double length = std::hypot(r["d1"].get<double>(), r["d2"].get<double>());
        ASSERT_TRUE(r["along_s"].is_number());
        EXPECT_LE(std::fabs(r["cross"].get<double>()), length + 1e-9);
    }
}

TEST(RunFitCommand, ReportsEveryPassAndSaysWhyOneIsNotSolved) {
    Folder folder;
    const std::string stations = folder.Write("sites.txt", STATIONS);
    const std::string file = folder.Write(
        "night.iod", "23908 96 029C   4171 E 20200316192205771 17 25 1216076+260652 37 S\n");
    const CommandRun run = RunFit({"--json", "--sites", stations, file});
    EXPECT_EQ(run.status, FIT_SOME_UNSOLVED);
    const std::vector<nlohmann::ordered_json> passes = JsonLines(run.output);
    ASSERT_EQ(passes.size(), 1u);
    EXPECT_EQ(passes[0]["outcome"], "too-few-points");
    EXPECT_EQ(passes[0]["message"], "1 point: an orbit needs at least 3");
    EXPECT_TRUE(passes[0]["elements"].is_null());
    EXPECT_FALSE(passes[0].contains("tle"));
}

TEST(RunFitCommand, SkipsBadLinesAndUnknownStationsWithTheirFileAndLine) {
    Folder folder;
    const std::string stations = folder.Write("sites.txt", STATIONS);
    const std::string file = folder.Write(
        "night.iod", TWO_PASSES.substr(0, 74 * 3) + "this is no observation\n" +
                         TWO_PASSES.substr(74 * 3) +
                         "23908 96 029C   9999 E 20200316192205771 17 25 1216076+260652 37 S\n"
                         "23908 96 029C   9999 E 20200316192214555 17 25 1215887+244418 37 S\n");
    const CommandRun run = RunFit({"--sites", stations, file});
    EXPECT_EQ(run.status, FIT_SOME_UNSOLVED);
    // The bad line is named with its number; the unknown station once, at its first line.
    EXPECT_NE(run.error.find(file + ":4: "), std::string::npos) << run.error;
    EXPECT_NE(run.error.find(file + ":8: station 9999 is not in the station list"),
              std::string::npos)
        << run.error;
    EXPECT_EQ(run.error.find(file + ":9:"), std::string::npos) << run.error;
    // The pass around the bad line is whole: six points.
    EXPECT_NE(run.output.find("6/6"), std::string::npos) << run.output;
}

// Lines end in LF or CR LF, the last may have no end, and a line of more than 1024 characters
// is reported and skipped whole: the lines after it are read as before.
TEST(RunFitCommand, ReadsLineEndsOfBothKindsAndSkipsOverlongLines) {
    Folder folder;
    const std::string stations = folder.Write("sites.txt", STATIONS);
    std::string input;
    for (std::size_t i = 0; i < 3; ++i)
        input += TWO_PASSES.substr(74 * i, 73) + "\r\n";
    input += std::string(1024, 'x') + "\n" + std::string(1025, 'x') + "\r\n" +
             std::string(5000, 'y') + "\n";
    input += TWO_PASSES.substr(74 * 3, 74 * 3 - 1); // no line end after the last
    const CommandRun run = RunFit({"--sites", stations}, input);
    EXPECT_NE(run.error.find("-:4: "), std::string::npos) << run.error;
    EXPECT_EQ(run.error.find("-:4: line longer"), std::string::npos) << run.error;
    EXPECT_NE(run.error.find("-:5: line longer than 1024 characters\n"), std::string::npos)
        << run.error;
    EXPECT_NE(run.error.find("-:6: line longer than 1024 characters\n"), std::string::npos)
        << run.error;
    EXPECT_EQ(run.error.find("-:7:"), std::string::npos) << run.error;
    EXPECT_NE(run.output.find("6/6"), std::string::npos) << run.output;
}

// A lone CR ends a line too, a line of exactly 1024 characters is taken with CR LF as with LF,
// and a file holding a NUL byte is refused after the lines before it.
TEST(RunFitCommand, ReadsCarriageReturnLinesAndRefusesBinaryFiles) {
    Folder folder;
    const std::string stations = folder.Write("sites.txt", STATIONS);
    std::string input;
    for (std::size_t i = 0; i < 6; ++i)
        input += TWO_PASSES.substr(74 * i, 73) + "\r";
    const CommandRun lone = RunFit({"--sites", stations}, input);
    EXPECT_EQ(lone.status, FIT_ALL_SOLVED) << lone.error;
    EXPECT_NE(lone.output.find("6/6"), std::string::npos) << lone.output;
    for (const char* end : {"\n", "\r\n"}) {
        const CommandRun run =
            RunFit({"--sites", stations}, std::string(1024, 'x') + end + TWO_PASSES);
        EXPECT_EQ(run.error.find("line longer"), std::string::npos) << run.error;
        EXPECT_NE(run.error.find("-:1: "), std::string::npos) << run.error;
        EXPECT_NE(run.output.find("6/6"), std::string::npos) << run.output;
    }
    const std::string binary = folder.Write(
        "night.iod", TWO_PASSES.substr(0, 74) + std::string("ab\0cd\n", 6) + TWO_PASSES);
    const CommandRun refused = RunFit({"--sites", stations, binary});
    EXPECT_EQ(refused.status, FIT_USAGE_ERROR);
    EXPECT_NE(refused.error.find("night.iod:2: a NUL byte: not a text file"), std::string::npos)
        << refused.error;
    const std::string binaryList = folder.Write("binary.sites", std::string("0433\0\n", 6));
    EXPECT_EQ(RunFit({"--sites", binaryList, binary}).status, FIT_USAGE_ERROR);
}

TEST(RunFitCommand, RefusesBadOptionsAndUnreadableFilesWithStatus2) {
    Folder folder;
    const std::string stations = folder.Write("sites.txt", STATIONS);
    const std::string file = folder.Write("night.iod", TWO_PASSES);
    const std::string missing = (folder.path / "missing.iod").string();
    struct Case {
        std::vector<std::string> arguments;
        const char* message; // part of standard error
    };
    const Case cases[] = {
        {{"--frobnicate"}, "frobnicate"},
        {{"--heights", "500"}, "heights"},
        {{"--heights", "500,x"}, "heights"},
        {{"--heights", "500,600,700", file}, "heights"},
        {{"--heights", "0,600", file}, "heights"},
        // The observation form's heights: whole km from 200 to 99999.
        {{"--heights", "199.9,600", file}, "each from 200 to 99999"},
        {{"--heights", "500,100000", file}, "each from 200 to 99999"},
        {{"--threads", "0", file}, "threads"},
        {{"--gap", "-1", file}, "above 0 and at most 1000000000"},
        {{"--gap", "2e9", file}, "above 0 and at most 1000000000"},
        {{"--sites", stations, "--tle", "", file}, "--tle: give the name of a file"},
        {{"--sites", stations, "--tle", "-", file}, "not to standard output"},
        {{"--sites", stations, "--tle", file, file}, "is also an observation file"},
        {{"--sites", stations, "--tle", stations, file}, "is also an input of the fit"},
        {{"--tle-style", "fancy", file}, "tle-style"},
        {{"--sites", missing, file}, "missing.iod: No such file or directory"},
        {{"--sites", folder.path.string(), file}, "is a directory"},
        {{"--sites", stations, missing, file}, "missing.iod: No such file or directory"},
        {{"--sites", stations, "--tle", folder.path.string(), file}, "is a directory"},
    };
    for (const Case& c : cases) {
        const CommandRun run = RunFit(c.arguments);
        EXPECT_EQ(run.status, FIT_USAGE_ERROR) << c.arguments[0];
        EXPECT_NE(run.error.find(c.message), std::string::npos) << c.arguments[0] << run.error;
    }
    // Heights followed by a file: two values, then the file; the range's ends are taken.
    EXPECT_EQ(RunFit({"--sites", stations, "--heights", "500,600", file}).status, FIT_ALL_SOLVED);
    EXPECT_EQ(RunFit({"--sites", stations, "--heights", "200,99999.5", file}).status,
              FIT_ALL_SOLVED);
    // Nothing was written by the refused runs: no file named "-" or "".
    EXPECT_FALSE(std::filesystem::exists("-"));
    // A file that cannot be read does not keep the others from being fitted.
    const CommandRun run = RunFit({"--sites", stations, missing, file});
    EXPECT_NE(run.output.find("solved"), std::string::npos) << run.output;
}

// A site file of the interactive program places every station the list lacks; one that is no
// site file is refused.
TEST(RunFitCommand, TakesTheSiteFileForStationsNotInTheList) {
    Folder folder;
    const std::string site =
        folder.Write("CAPE.SIT", "\"Cape Town\"\n-33.9406\n18.5129\n10\n10\n\n\n0\n");
    const std::string file = folder.Write("night.iod", TWO_PASSES);
    const CommandRun run = RunFit({"--site", site, file});
    EXPECT_EQ(run.status, FIT_ALL_SOLVED) << run.error;
    EXPECT_NE(run.output.find("solved"), std::string::npos);
    const std::string binary = folder.Write("BAD.SIT", std::string("\x01\x02\x03\n", 4));
    const CommandRun refused = RunFit({"--site", binary, file});
    EXPECT_EQ(refused.status, FIT_USAGE_ERROR);
    EXPECT_NE(refused.error.find("BAD.SIT: not a site file"), std::string::npos) << refused.error;
}

// Element lines appended to a file whose last line has no end start on a line of their own.
TEST(RunFitCommand, AppendsElementLinesOnANewLine) {
    Folder folder;
    const std::string stations = folder.Write("sites.txt", STATIONS);
    const std::string file = folder.Write("night.iod", TWO_PASSES);
    for (const char* style : {"published", "tarnex"}) {
        const std::string tle = folder.Write(std::string("kept.") + style, "kept line");
        const CommandRun run =
            RunFit({"--sites", stations, "--tle", tle, "--tle-style", style, file});
        EXPECT_EQ(run.status, FIT_ALL_SOLVED) << run.error;
        std::ifstream in(tle, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const std::string end = std::string(style) == "tarnex" ? "\r\n" : "\n";
        ASSERT_GT(text.size(), 9 + end.size()) << style;
        EXPECT_EQ(text.substr(0, 9 + end.size()), "kept line" + end) << style;
        EXPECT_NE(text[9 + end.size()], '\n') << style;
    }
    // A file already ended gets no blank line.
    const std::string ended = folder.Write("ended.tle", "kept line\n");
    ASSERT_EQ(RunFit({"--sites", stations, "--tle", ended, file}).status, FIT_ALL_SOLVED);
    std::ifstream in(ended, std::ios::binary);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "kept line");
    EXPECT_FALSE(second.empty());
}

// Reading a terminal, the command says that it waits for observations and how to end them.
TEST(RunFitCommand, SaysItReadsATerminal) {
    Folder folder;
    const std::string stations = folder.Write("sites.txt", STATIONS);
    const std::string file = folder.Write("night.iod", TWO_PASSES);
    const std::string note = "reading observations from standard input (end with Ctrl+D)";
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--sites", stations}, {"--sites", stations, file, "-"}}) {
        const CommandRun run = RunFit(arguments, TWO_PASSES, false, true);
        EXPECT_NE(run.error.find(note), std::string::npos) << run.error;
        EXPECT_EQ(RunFit(arguments, TWO_PASSES).error.find(note), std::string::npos);
    }
    EXPECT_EQ(RunFit({"--sites", stations, file}, "", false, true).error.find(note),
              std::string::npos);
}

TEST(RunFitCommand, HelpListsTheOptions) {
    const CommandRun run = RunFit({"--help"});
    EXPECT_EQ(run.status, 0);
    for (const char* option :
         {"--sites", "--site", "--heights", "--gap", "--json", "--tle", "--tle-style", "--threads"})
        EXPECT_NE(run.output.find(option), std::string::npos) << option;
}

TEST(RunFitCommand, ReadsStandardInputForADashOrNoFile) {
    Folder folder;
    const std::string stations = folder.Write("sites.txt", STATIONS);
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"--sites", stations}, {"--sites", stations, "-"}}) {
        const CommandRun run = RunFit(arguments, TWO_PASSES);
        EXPECT_EQ(run.status, FIT_ALL_SOLVED) << run.error;
        EXPECT_NE(run.output.find("21949"), std::string::npos);
    }
}

// Synthetic passes written as IOD lines in J2000 come back to the orbit they were made from.
// The angles are rounded to 0.1 s of right ascension (1.5" at the equator) and 1" of
// declination, the time to 1 ms: the fitted orbit must reproduce the lines to that precision
// (RMS under 1.5"), and the rounding of up to 0.75" over arcs of 4 minutes (LEO) and 1.5 hours
// (MEO) moves the plane by no more than a few thousandths of a degree and the mean motion by
// under 1e-3 of itself.
TEST(RunFitCommand, SyntheticJ2000PassesComeBackToTheirOrbit) {
    struct Case {
        const char* about;
        TrueOrbit orbit;
        std::vector<double> seconds;
        double meanMotionTolerance; // rev/day
        double angleTolerance;      // degrees, inclination and node
    };
    const Case cases[] = {
        {"LEO eccentric", {13.5, 0.05, 98, 70, 30, 106}, {-120, -60, 0, 60, 120}, 0.01, 0.002},
        {"MEO", {2.0056, 0.01, 55, 60, 10, 126}, {-2700, -1350, 0, 1350, 2700}, 0.001, 0.002},
    };
    Folder folder;
    const std::string stations = folder.Write("sites.txt", SYNTHETIC_STATION);
    for (const Case& c : cases) {
        std::string lines;
        for (const double s : c.seconds)
            lines += IodLineOf(c.orbit, 90001, s);
        const std::string file = folder.Write("synthetic.iod", lines);
        const CommandRun run = RunFit({"--json", "--sites", stations, file});
        ASSERT_EQ(run.status, FIT_ALL_SOLVED) << c.about << run.error << run.output;
        const nlohmann::ordered_json pass = JsonLines(run.output).at(0);
        const nlohmann::ordered_json& e = pass["elements"];
        EXPECT_NEAR(e["mean_motion"].get<double>(), c.orbit.meanMotion, c.meanMotionTolerance)
            << c.about;
        EXPECT_NEAR(e["inclination"].get<double>(), c.orbit.inclination, c.angleTolerance)
            << c.about;
        EXPECT_NEAR(AngleDifference(e["raan"].get<double>(), c.orbit.raan), 0, c.angleTolerance)
            << c.about;
        EXPECT_LT(pass["rms_arcsec"].get<double>(), 1.5) << c.about;
    }
}

// Output in input order whatever the thread count: many passes, each its own object.
TEST(RunFitCommand, WritesTheSameBytesOnOneThreadAndOnMany) {
    const TrueOrbit orbit{15.05, 0.0005, 53, 100, 80, 51};
    std::string lines;
    for (int object = 1; object <= 1500; ++object)
        for (const double s : {-60.0, 0.0, 60.0})
            lines += IodLineOf(orbit, object, s + (object % 7));
    Folder folder;
    const std::string stations = folder.Write("sites.txt", SYNTHETIC_STATION);
    const std::string file = folder.Write("many.iod", lines);
    const CommandRun one = RunFit({"--threads", "1", "--json", "--sites", stations, file});
    const CommandRun many = RunFit({"--threads", "4", "--json", "--sites", stations, file});
    EXPECT_EQ(JsonLines(one.output).size(), 1500u);
    EXPECT_EQ(one.output, many.output);
    EXPECT_EQ(one.status, many.status);
}

// The progress line: on a terminal for an input of more than 4 MB, cleared at the end; never
// when standard error is a file, nor for a small input.
TEST(RunFitCommand, ShowsProgressOnlyOnATerminalForALargeInput) {
    const TrueOrbit orbit{13.5, 0.05, 98, 70, 30, 106};
    std::string pass;
    for (const double s : {-120.0, 0.0, 120.0})
        pass += IodLineOf(orbit, 0, s);
    std::string lines;
    for (int object = 0; lines.size() <= (4u << 20); ++object) {
        std::string numbered = pass;
        for (std::size_t at = 0; at < numbered.size(); at = numbered.find('\n', at) + 1)
            numbered.replace(at, 5, std::to_string(10000 + object % 90000));
        lines += numbered;
    }
    Folder folder;
    const std::string stations = folder.Write("sites.txt", SYNTHETIC_STATION);
    const std::string large = folder.Write("large.iod", lines);
    const std::string small = folder.Write("small.iod", pass);
    const std::vector<std::string> options = {"--heights", "1000,1000", "--sites", stations};
    const auto with = [&](const std::string& file) {
        std::vector<std::string> arguments = options;
        arguments.push_back(file);
        return arguments;
    };
    const CommandRun shown = RunFit(with(large), "", true);
    EXPECT_EQ(shown.status, FIT_ALL_SOLVED);
    EXPECT_NE(shown.error.find(" passes, "), std::string::npos);
    EXPECT_NE(shown.error.find(" passes/s"), std::string::npos);
    EXPECT_EQ(shown.error.substr(shown.error.size() - 4), "\r\x1b[K"); // the line cleared
    EXPECT_EQ(RunFit(with(large), "", false).error, "");
    EXPECT_EQ(RunFit(with(small), "", true).error, "");
}

// --join: the two passes of one object become one result naming both, in JSON and in the table
// (its row, the uncertainties under it and the line of its passes).
TEST(RunFitCommand, JoinsThePassesOfEachObjectIntoOneResult) {
    const std::string data = "tests/observations/data/";
    const CommandRun json = RunFit({"--join", "--json", "--sites", data + "stations_used.sites",
                                    data + "iod_4171_20200316.iod"});
    EXPECT_EQ(json.status, FIT_ALL_SOLVED) << json.error;
    const std::vector<nlohmann::ordered_json> objects = JsonLines(json.output);
    ASSERT_EQ(objects.size(), 1u);
    const nlohmann::ordered_json& joined = objects[0];
    EXPECT_EQ(joined["outcome"], "solved");
    EXPECT_EQ(joined["method"], "least-squares");
    EXPECT_EQ(joined["points"], 15);
    ASSERT_EQ(joined["passes"].size(), 2u);
    EXPECT_EQ(joined["passes"][0]["points"], 9);
    EXPECT_EQ(joined["passes"][1]["first"], "2020-03-16T21:06:46.764Z");
    EXPECT_TRUE(joined["sigma"]["eccentricity"].is_number());
    EXPECT_EQ(joined["residuals"].size(), 15u);
    const CommandRun table =
        RunFit({"--join", "--sites", data + "stations_used.sites", data + "iod_4171_20200316.iod"});
    EXPECT_EQ(table.status, FIT_ALL_SOLVED) << table.error;
    std::vector<std::string> lines;
    std::istringstream in(table.output);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // heading (3 lines), rule, identity, elements, sigmas, passes
    ASSERT_EQ(lines.size(), 8u) << table.output;
    EXPECT_EQ(lines[4].substr(0, 20), "23908    4171      1");
    EXPECT_NE(lines[6].find("least-squares"), std::string::npos);
    EXPECT_NE(lines[7].find("passes: 4171 2020-03-16T19:22:05.771Z (9) 4171 "
                            "2020-03-16T21:06:46.764Z (6)"),
              std::string::npos);
}
