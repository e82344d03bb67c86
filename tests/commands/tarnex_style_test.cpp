#include "commands/fit_command.h"
#include "driver/case_driver.h"
#include "tests/support/case_file.h"
#include "ui/headless.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Digits after the decimal point of a typed number, 0 without one.
std::size_t Decimals(const std::string& text) {
    const std::size_t point = text.find('.');
    return point == std::string::npos ? 0 : text.size() - point - 1;
}

// The typed date M/D/YYYY and time H:MM:SS[.s...] as IOD columns 24-40; "" when the seconds
// have more than the three decimals the columns hold.
std::string IodTime(const std::string& date, const std::string& time) {
    int month = 0, day = 0, year = 0, hours = 0, minutes = 0;
    double seconds = 0;
    if (std::sscanf(date.c_str(), "%d/%d/%d", &month, &day, &year) != 3 ||
        std::sscanf(time.c_str(), "%d:%d:%lf", &hours, &minutes, &seconds) != 3 ||
        Decimals(time) > 3)
        return "";
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%05ld", year, month, day, hours, minutes,
                  std::lround(seconds * 1000));
    return text;
}

// Observation n of an az/el case as an IOD line of angle format 6 (degrees to four decimals),
// object 90001 from station 0001; "" when the typed texts need more digits than that.
std::string IodLine(const CaseFile& file, int n) {
    const std::string key = "obs" + std::to_string(n) + ".";
    const std::string azimuth = file.at(key + "angle1");
    const std::string elevation = file.at(key + "angle2");
    const std::string time = IodTime(file.at(key + "date"), file.at(key + "time"));
    if (time.empty() || Decimals(azimuth) > 4 || Decimals(elevation) > 4)
        return "";
    const double el = std::stod(elevation);
    char line[96];
    std::snprintf(line, sizeof line, "90001 24 001A   0001 E %s 17 60 %07ld%c%06ld 27\n",
                  time.c_str(), std::lround(std::stod(azimuth) * 1e4), el < 0 ? '-' : '+',
                  std::lround(std::fabs(el) * 1e4));
    return line;
}

} // namespace

// Every solved az/el case whose three-point orbit the fit keeps: the element lines of
// `fit --tle-style tarnex` are byte for byte what the save dialog writes when the same case is
// typed into the forms and saved under the name and identifier the fit gives it (one pass: the
// gap is a day, as the cases span hours).
TEST(TarnexStyle, EqualsTheSaveDialogsBytesForTheSameCase) {
    char folderName[] = "/tmp/tarnex-style-XXXXXX";
    ASSERT_NE(mkdtemp(folderName), nullptr);
    const std::string folder = folderName;
    int compared = 0, replaced = 0;
    for (const std::string& path : CaseFilePaths()) {
        CaseFile file = ReadCaseFile(path);
        if (ValueOf(file, "expect.status") != "solved" || ValueOf(file, "obs1.form") != "azel" ||
            ValueOf(file, "obs2.form") != "azel" || ValueOf(file, "obs3.form") != "azel")
            continue;
        const std::string line1 = IodLine(file, 1), line2 = IodLine(file, 2),
                          line3 = IodLine(file, 3);
        if (line1.empty() || line2.empty() || line3.empty())
            continue; // a text with more digits than the IOD columns hold
        const std::string lines = line1 + line2 + line3;
        const std::string name = file.at("case.name");
        file["save.name"] = "90001 24001A";
        file["save.identifier"] = "90001U";
        // The form takes 38 characters of an 8.3 name.
        const std::string saved = folder + "/C" + std::to_string(compared + replaced) + ".TLE";
        {
            int lastForm = 0;
            HeadlessScreen screen(Keys({{Key::Enter},
                                        {Key::Tab, Key::Enter},
                                        CaseEntryKeys(file, lastForm),
                                        SaveKeys(file, saved),
                                        {Key::Tab, Key::Enter}}));
            DriverState state;
            try {
                EXPECT_EQ(RunCaseDriver(state), ProgramEnd::Shutdown) << name;
            } catch (const ScriptRunDry& dry) {
                ADD_FAILURE() << name << ": the script ran dry after " << dry.waits << " keys\n"
                              << screen.SeenAt(screen.Waits());
            }
        }
        const std::string observations = folder + "/" + name + ".iod";
        std::ofstream(observations) << lines;
        const std::string sites = folder + "/" + name + ".sites";
        std::ofstream(sites) << "0001 XX " << file.at("site.latitude") << " "
                             << file.at("site.longitude") << " " << file.at("site.altitude")
                             << " case site\n";
        const std::string written = folder + "/" + name + ".fit";
        std::istringstream none;
        std::ostringstream out, error;
        const int status = RunFitCommand(
            {"--sites", sites, "--heights", file.at("obs1.height") + "," + file.at("obs2.height"),
             "--gap", "1440", "--tle", written, "--tle-style", "tarnex", observations},
            FitStreams{&none, &out, &error, false});
        EXPECT_EQ(status, FIT_ALL_SOLVED) << name << "\n" << error.str() << out.str();
        const std::string dialogBytes = ReadBytes(saved);
        EXPECT_FALSE(dialogBytes.empty()) << name;
        // A three-point orbit its points' sigmas leave undetermined gives way to the circle
        // when that carries the points.
        if (out.str().find(" circular, ") != std::string::npos) {
            ++replaced;
            continue;
        }
        EXPECT_EQ(ReadBytes(written), dialogBytes) << name << out.str();
        ++compared;
    }
    // Most cases' three points, minutes apart, cannot fix an eccentricity; the Molniya's can.
    EXPECT_GE(compared, 1);
    EXPECT_GE(replaced, 3);
    std::filesystem::remove_all(folder);
}
