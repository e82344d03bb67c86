// A directory that goes away between the two searches of the FileSpec dialog (the count, then
// the list). The searches follow each other without a key in between, so the test takes the
// place of opendir(3) in this program: armed with a directory, it removes it just before the
// second opening, which is then refused by the system as a missing directory would be.

#include "site/site_selection.h"
#include "ui/headless.h"

#include <cstdlib>
#include <dirent.h>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

std::string vanishingDirectory; // removed at its second opening; "" when disarmed
std::string vanishingFile;      // the one file in it
int openings = 0;

using OpenDirectory = DIR* (*)(const char*);

OpenDirectory SystemOpenDirectory() {
    static const auto system = reinterpret_cast<OpenDirectory>(dlsym(RTLD_NEXT, "opendir"));
    return system;
}

} // namespace

extern "C" DIR* opendir(const char* name) {
    if (!vanishingDirectory.empty() && vanishingDirectory == name && ++openings == 2) {
        unlink(vanishingFile.c_str());
        rmdir(name);
    }
    return SystemOpenDirectory()(name);
}

namespace {

// Runs in a scratch directory holding sites/KPNO.SIT, which vanishes at its second opening.
class VanishingDirectory : public ::testing::Test {
  protected:
    void SetUp() override {
        char name[] = "/tmp/tarnex-vanish-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        scratch = name;
        home = std::filesystem::current_path();
        std::filesystem::current_path(scratch); // the pattern must fit the 22-character field
        ASSERT_TRUE(std::filesystem::create_directory("sites"));
        std::ofstream("sites/KPNO.SIT")
            << "Kitt Peak\r\n31.96\r\n-111.6\r\n2096\r\n10\r\n\r\n\r\n0\r\n";
        vanishingDirectory = "sites";
        vanishingFile = "sites/KPNO.SIT";
        openings = 0;
    }
    void TearDown() override {
        vanishingDirectory.clear();
        std::filesystem::current_path(home);
        std::filesystem::remove_all(scratch);
    }
    std::filesystem::path home;
    std::filesystem::path scratch;
};

TEST_F(VanishingDirectory, GetsTheAlertOfTheCountAndThePatternFieldAgain) {
    const std::string pattern = "sites/*.SIT";
    std::vector<Key> keys(5, Key::Backspace); // empties "*.SIT"
    Append(keys, Type(pattern));
    keys.push_back(Key::Enter);
    const int alert = static_cast<int>(keys.size()) + 1;
    keys.push_back(Key::Enter);  // OK in the alert
    keys.push_back(Key::Escape); // back in the pattern field
    HeadlessScreen screen(keys);
    EXPECT_FALSE(ChooseSiteFile().chosen);
    EXPECT_EQ(openings, 2);
    EXPECT_EQ(screen.KeysLeft(), 0);
    EXPECT_NE(screen.SeenText(alert, 10, 20, 12, 60).find("FileSpec is Incorrect"),
              std::string::npos);
    // The pattern field again, holding what was typed.
    EXPECT_NE(screen.SeenAt(alert + 1).find("Enter the FileSpec"), std::string::npos);
    EXPECT_EQ(screen.SeenText(alert + 1, 11, 24, 11, 46), pattern + std::string(12, ' '));
}

} // namespace
