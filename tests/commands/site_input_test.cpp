#include "commands/site_input.h"
#include "site/site_reader.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// A file of `text` in this test's own folder under the temporary directory.
std::string WriteSiteFile(const std::string& name, const std::string& text) {
    const std::filesystem::path folder = std::filesystem::path(testing::TempDir()) /
                                         ("tarnex-site-input-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::filesystem::path file = folder / name;
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

} // namespace

// The last record's numbers, each the single-precision value widened (-33.9406f is not
// -33.9406), so that fit and predict place the observer exactly where the dialog does.
TEST(LoadSitePosition, TakesTheLastRecordAsTheFloatsHoldIt) {
    const std::string path =
        WriteSiteFile("TWO.SIT", "\"Leiden\",52.1541,4.4908,0,10,,,0\r\n"
                                 "\"Cape Town\"\n-33.9406\n18.5129\n10\n10\n\n\n0\n");
    std::ostringstream error;
    SitePosition position{1, 2, 3};
    const bool loaded = LoadSitePosition(path, position, error);
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(loaded) << error.str();
    EXPECT_EQ(error.str(), "");
    EXPECT_EQ(position.latitude, static_cast<double>(-33.9406f));
    EXPECT_EQ(position.longitude, static_cast<double>(18.5129f));
    EXPECT_EQ(position.altitude, 10.0);
    EXPECT_NE(position.latitude, -33.9406);
}

// Each way a site file fails gives one message naming it and leaves the position as it was.
TEST(LoadSitePosition, RefusesWhatIsNoSiteFile) {
    const std::string binary = WriteSiteFile("BAD.SIT", std::string("\x01\x02\x03\n", 4));
    const std::string directory = std::filesystem::path(binary).parent_path().string();
    const std::string missing = directory + "/NONE.SIT";
    const std::string large = WriteSiteFile("BIG.SIT", std::string(MAX_SITE_FILE_BYTES + 1, '\n'));
    const std::string empty = WriteSiteFile("EMPTY.SIT", "");
    const struct {
        std::string path, message;
    } cases[] = {
        {missing, "tarnex: " + missing + ": No such file or directory\n"},
        {directory, "tarnex: " + directory + ": is a directory\n"},
        {large, "tarnex: " + large + ": too large for a site file\n"},
        {binary, "tarnex: " + binary + ": not a site file (run-time error 75: "},
        {empty, "tarnex: " + empty + ": not a site file (run-time error 62: "},
    };
    for (const auto& c : cases) {
        std::ostringstream error;
        SitePosition position{1, 2, 3};
        EXPECT_FALSE(LoadSitePosition(c.path, position, error)) << c.path;
        EXPECT_EQ(error.str().substr(0, c.message.size()), c.message) << c.path;
        EXPECT_EQ(error.str().back(), '\n') << c.path;
        EXPECT_EQ(position.latitude, 1) << c.path;
        EXPECT_EQ(position.altitude, 3) << c.path;
    }
    std::filesystem::remove_all(directory);
}
