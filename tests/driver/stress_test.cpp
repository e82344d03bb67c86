// A seeded random walk through whole cases and every dialog: keys, typed texts good and bad,
// clicks. After every event the toolkit must be consistent; at the end every file in the
// scratch folder must hold its original bytes followed by whole three-line groups only.
// TARNEX_STRESS_SEED (a number, or "random") and TARNEX_STRESS_EVENTS override the fixed runs.

#include "driver/case_driver.h"
#include "orbit/errors.h"
#include "tests/support/case_file.h"
#include "ui/backend.h"

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <sstream>
#include <tuple>
#include <unistd.h>

namespace {

// Thrown by WaitForKey to leave the driver from however deep in a dialog it asks for a key; Walk
// catches it and stops.
struct WalkDone {};

// Flattens the screen so that Plan can search it for titles and buttons. The line break after each
// row keeps a match from running over two rows.
std::string ScreenText(const ScreenCells& screen) {
    std::string text;
    for (const auto& row : screen.cells) {
        for (const Cell& cell : row) {
            const char32_t c = cell.character;
            // One '#' for each character outside ASCII keeps one byte per cell, so offsets within
            // a row still follow the columns.
            text += c < 128 ? static_cast<char>(c) : '#';
        }
        text += '\n';
    }
    return text;
}

// Texts a user might type: the cases' own, and bad ones.
std::vector<std::string> GoodTexts(const std::vector<CaseFile>& cases) {
    std::vector<std::string> texts;
    // rfind from position 0 tests the start of the key. Form words such as "azel" are taken along
    // with dates, angles and heights; case names and expected results are left out.
    for (const CaseFile& file : cases)
        for (const auto& [key, value] : file)
            if (key.rfind("obs", 0) == 0 || key.rfind("site.", 0) == 0)
                texts.push_back(value);
    return texts;
}

// Not each of these is bad in every field: good.SIT, bad.SIT and sub name things Walk puts in the
// scratch folder, so a file dialog can meet a site file, a malformed one and a directory.
const std::vector<std::string> BAD_TEXTS = {"",
                                            "5",
                                            "5a",
                                            "--1",
                                            "1e5",
                                            "+-.",
                                            "99999999999999999999",
                                            "1/2/99",
                                            "24:00:00",
                                            "12:60:00",
                                            "2/29/1900",
                                            "0:0:",
                                            "..",
                                            "-0",
                                            "360.00001",
                                            "1:2:3.4.5",
                                            "   ",
                                            "13/45/1800",
                                            "NaN",
                                            "inf",
                                            "-90.0000",
                                            "180",
                                            "199.9",
                                            "ORBITS.TLE",
                                            "new.tle",
                                            "TOOLONGNAME.TLE",
                                            "A:X.TLE",
                                            "*.SIT",
                                            "good.SIT",
                                            "bad.SIT",
                                            "nothing*.XYZ",
                                            "sub",
                                            "?",
                                            "*"};

// File specifications the save form gets: none of them leaves the scratch folder.
const std::vector<std::string> SAVE_FILES = {"ORBITS.TLE",   "new.tle",  "TOOLONGNAME.TLE",
                                             "A:X.TLE",      "",         "sub",
                                             "nodir\\X.TLE", "ABC.DEFG", "orbits.tle"};

// Stands in for both terminal and user. The driver hands each screen to Present, which keeps a
// copy; when it then asks for a key, WaitForKey checks that copy and answers from queue_, which
// Plan refills according to what the screen shows.
class RandomWalk : public Backend {
  public:
    RandomWalk(unsigned seed, long events, std::vector<CaseFile> cases)
        : random_(seed), events_(events), cases_(std::move(cases)), good_(GoodTexts(cases_)) {}

    void Present(const ScreenCells& screen) override {
        shown_ = screen;
    }
    void Bell() override {}
    void SetMouse(bool) override {}

    // Runs once per event: check the screen the last key led to, then count, then hand out the
    // next key. The check comes first so that the result of the last key within the budget is
    // examined too.
    Key WaitForKey() override {
        CheckScreen();
        // An ASSERT in CheckScreen returns from CheckScreen alone, so the failure has to be looked
        // up here to stop the walk.
        if (::testing::Test::HasFatalFailure())
            throw WalkDone{};
        // With 4000 events the 4001st call throws, leaving delivered_ at 4001, which also ends the
        // loop condition in Walk.
        if (++delivered_ > events_)
            throw WalkDone{};
        // Planning waits until the queue is empty, so a planned form is typed to its end without
        // another look at the screen. If a dialog opens midway, the remaining keys go to that
        // dialog.
        if (queue_.empty())
            Plan();
        if (queue_.empty()) // an empty text typed
            queue_.push_back(Key::Other);
        const Key key = queue_.front();
        queue_.erase(queue_.begin());
        return key;
    }

    long Delivered() const {
        return delivered_;
    }
    int ResultsReached() const {
        return resultsReached_;
    }

  private:
    int Percent() {
        return std::uniform_int_distribution<int>(1, 100)(random_);
    }
    // The list must not be empty, as size() - 1 would wrap round to a huge index. Walk gives up
    // before building a RandomWalk when there are no cases.
    template <typename T> const T& Pick(const std::vector<T>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random_)];
    }

    void CheckScreen() {
        const std::string problem = ToolkitInconsistency();
        ASSERT_EQ(problem, "") << "after event " << delivered_;
        for (const auto& row : shown_.cells)
            for (const Cell& cell : row) {
                ASSERT_GE(cell.character, U' ') << "a control character on the screen";
                ASSERT_TRUE(cell.fg >= 0 && cell.fg <= 15 && cell.bg >= 0 && cell.bg <= 7);
            }
    }

    // The next keys: a whole observation or save form now and then, random keys otherwise.
    void Plan() {
        const std::string screen = ScreenText(shown_);
        const bool formQuestion =
            screen.find("Choose the form of the data entry") != std::string::npos;
        const bool saveQuestion =
            screen.find("Do you wish to save these data?") != std::string::npos;
        const bool form = screen.find("Observation Date:") != std::string::npos;
        // The other 20 percent fall through to the random keys, so the question also gets
        // cancelled, clicked at and typed into.
        if (formQuestion && Percent() <= 80) {
            // Answer with the episode's form, then fill the whole observation.
            const int n = ObservationNumber(screen);
            // A new case is chosen at observation 1 and kept for 2 and 3, since three observations
            // of different cases would hardly ever give an orbit that reaches the results.
            if (n == 1 || episode_.empty())
                episode_ = Pick(cases_);
            // The range test comes before the lookup because at() throws for a key such as
            // "obs0.form".
            const bool azEl =
                n >= 1 && n <= 3 && episode_.at("obs" + std::to_string(n) + ".form") == "azel";
            // The order of the buttons is read from the screen. Enter takes the first and Tab then
            // Enter the second: an RA/D case with Az/El shown first gives false != true, hence a
            // Tab.
            const bool azElFirst = screen.find("< Az/El >") < screen.find("< RA/D >");
            if (azEl != azElFirst)
                queue_.push_back(Key::Tab);
            queue_.push_back(Key::Enter);
            FillForm(n);
            return;
        }
        // Counts the arrival at the save question, not each plan made while it stays up: two plans
        // in a row there add one.
        if (saveQuestion && !atResults_)
            ++resultsReached_;
        atResults_ = saveQuestion;
        if (saveQuestion && Percent() <= 80) {
            queue_.push_back(Key::Enter);
            // Field 1 of the save form, then name, identifier, file.
            queue_.push_back(Click(11, 53));
            Append(queue_, Type(Pick(cases_).at("save.name")));
            queue_.push_back(Key::Tab);
            // Percent gives 1 to 100, so the identifiers run from "91U" to "9100U" and vary in
            // length.
            Append(queue_, Type("9" + std::to_string(Percent()) + "U"));
            queue_.push_back(Key::Tab);
            Append(queue_, Type(Pick(SAVE_FILES)));
            queue_.push_back(Key::Enter);
            return;
        }
        if (form && Percent() <= 20) {
            FillForm(ObservationNumber(screen));
            return;
        }
        RandomKey();
    }

    // The number in the title "Observation n" of the form on the screen, 0 if none.
    static int ObservationNumber(const std::string& screen) {
        const auto title = screen.find("Observation ");
        if (title == std::string::npos || title + 12 >= screen.size())
            return 0;
        // The 12 skips "Observation " with its space. For "Observation 2" the digit gives 2; the
        // label "Observation Date:" gives 'D' - '0' = 20, which is out of range and returns 0.
        const int n = screen[title + 12] - '0';
        return n >= 1 && n <= 3 ? n : 0;
    }

    // Replaces every field of the form of observation n with the episode's texts.
    void FillForm(int n) {
        if (n == 0)
            return RandomKey();
        if (episode_.empty())
            episode_ = Pick(cases_);
        const std::string obs = "obs" + std::to_string(n) + ".";
        std::vector<std::string> texts = {
            episode_.at("site.latitude"), episode_.at("site.longitude"),
            episode_.at("site.altitude"), episode_.at(obs + "date"),
            episode_.at(obs + "time"),    episode_.at(obs + "angle1"),
            episode_.at(obs + "angle2")};
        // Observation 3 has no height field, so its form gets seven texts and the other two get
        // eight.
        if (n < 3)
            texts.push_back(episode_.at(obs + "height"));
        queue_.push_back(Click(5, 15)); // field 1, the latitude
        for (std::size_t field = 0; field < texts.size(); ++field) {
            if (field > 0)
                queue_.push_back(Key::Tab);
            // End puts the cursor behind the old text, and the 15 backspaces then clear up to 15
            // characters before the new text is typed.
            queue_.push_back(Key::End);
            queue_.insert(queue_.end(), 15, Key::Backspace);
            Append(queue_, Type(texts[field]));
        }
        queue_.push_back(Key::Enter);
    }

    // One random action, by share: 55 percent a single key, 15 a good text, 10 a bad one, 3 a run
    // of sevens, 5 unprintable bytes, 9 the mouse and 3 giving up the episode. Repeats in the key
    // list weight it: Tab has 3 chances in 21, Enter 2.
    void RandomKey() {
        static const std::vector<Key> keys = {
            Key::Enter,     Key::Enter,   Key::Tab,    Key::Tab,      Key::Tab,    Key::ShiftTab,
            Key::Escape,    Key::Space,   Key::Up,     Key::Down,     Key::Left,   Key::Right,
            Key::Home,      Key::End,     Key::PageUp, Key::PageDown, Key::Insert, Key::Delete,
            Key::Backspace, Key::Foreign, Key::Other};
        const int roll = Percent();
        if (roll <= 55) {
            queue_.push_back(Pick(keys));
        } else if (roll <= 70) {
            Append(queue_, Type(Pick(good_)));
        } else if (roll <= 80) {
            Append(queue_, Type(Pick(BAD_TEXTS)));
        } else if (roll <= 83) {
            // From 1 to 100 digits, so some runs are longer than a screen row of 80 columns.
            Append(queue_, Type(std::string(static_cast<std::size_t>(Percent()), '7')));
        } else if (roll <= 88) {
            // Control characters and bytes outside ASCII, which no field takes.
            queue_.push_back(
                Char(static_cast<char>(std::uniform_int_distribution<int>(0, 31)(random_))));
            // Bytes 0x81 to 0xE4.
            queue_.push_back(Char(static_cast<char>(0x80 + Percent())));
        } else if (roll <= 97) {
            // The screen has rows 1 to 25 and columns 1 to 80; the ranges reach one cell past each
            // edge to try clicks that hit nothing.
            const int row = std::uniform_int_distribution<int>(0, 26)(random_);
            const int column = std::uniform_int_distribution<int>(0, 81)(random_);
            const int kind = Percent();
            if (kind <= 70)
                queue_.push_back(Click(row, column));
            else if (kind <= 85)
                queue_.push_back(DoubleClick(row, column));
            else
                queue_.push_back(Wheel(kind <= 92, row, column));
        } else {
            // With the episode forgotten, the next form filled starts from a newly picked case,
            // even in the middle of three observations.
            episode_.clear();
            queue_.push_back(Key::Escape);
        }
    }

    // The one source of chance in the walk, so a seed repeats its keys as long as the program
    // answers with the same screens.
    std::mt19937 random_;
    long events_;
    long delivered_ = 0;
    // Must stay declared before good_: members are initialised in this order, and the constructor
    // builds good_ from cases_ after the parameter has been moved from.
    std::vector<CaseFile> cases_;
    std::vector<std::string> good_;
    CaseFile episode_;
    std::vector<Key> queue_;
    ScreenCells shown_;
    bool atResults_ = false;
    int resultsReached_ = 0;
};

// Maps the path of each regular file below the folder to its bytes. Walk passes an absolute
// folder, so the paths of two snapshots compare equal whatever the current folder is.
std::map<std::string, std::string> Snapshot(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) {
            std::ifstream in(entry.path(), std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            files[entry.path().string()] = bytes.str();
        }
    return files;
}

// Whether `added` is whole save groups: a 20-character name line and two 69-character element
// lines starting "1 " and "2 ", each ended by CR LF.
bool WholeGroups(const std::string& added) {
    // Each length includes CR LF: 20 + 2, then twice 69 + 2, 164 bytes in all. The element lines
    // thus start at 22 and 93, and the line ends stand at 20, 91 and 162.
    const std::size_t group = 22 + 71 + 71;
    // Rejecting a partial group first also keeps the substr offsets below in range. Nothing added
    // passes, as 0 leaves no remainder and the loop does not run.
    if (added.size() % group != 0)
        return false;
    for (std::size_t at = 0; at < added.size(); at += group) {
        const std::string g = added.substr(at, group);
        if (g.substr(20, 2) != "\r\n" || g.substr(22, 2) != "1 " || g.substr(91, 2) != "\r\n" ||
            g.substr(93, 2) != "2 " || g.substr(162, 2) != "\r\n")
            return false;
    }
    return true;
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
    // The temporary stream closes at the end of the statement, so the bytes are written before
    // Snapshot reads them.
    std::ofstream(path, std::ios::binary) << bytes;
}

// One walk of `events` keys from `seed` in a scratch folder with site files in it; returns
// how many cases reached the results.
int Walk(unsigned seed, long events) {
    std::vector<CaseFile> cases;
    for (const std::string& path : CaseFilePaths())
        cases.push_back(ReadCaseFile(path));
    if (cases.empty()) {
        ADD_FAILURE() << "no cases to walk through";
        return 0;
    }

    const auto home = std::filesystem::current_path();
    char folder[] = "/tmp/tarnex-stress-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        ADD_FAILURE() << "no scratch folder";
        return 0;
    }
    const std::filesystem::path scratch = folder;
    // The site files differ on purpose in form: this one has a quoted name and CR LF,
    // sub/other.SIT a bare name, LF and a latitude with a letter.
    WriteFile(scratch / "good.SIT", "\"Home\"\r\n-33.9249\r\n18.4241\r\n42\r\n10\r\n\r\n\r\n0\r\n");
    WriteFile(scratch / "bad.SIT", "not a site\r\n");
    // A save that replaced the file instead of adding to it would lose this line and fail the
    // prefix check below.
    WriteFile(scratch / "ORBITS.TLE", "EXISTING LINE\r\n");
    std::filesystem::create_directory(scratch / "sub");
    WriteFile(scratch / "sub" / "other.SIT", "Other\n40.5N\n-105\n1655\n0\n\n\n0\n");
    const auto before = Snapshot(scratch);
    // The file names typed in the dialogs are relative, so the scratch folder has to be the
    // current one while the driver runs.
    std::filesystem::current_path(scratch);

    RandomWalk walk(seed, events, cases);
    UseBackend(&walk);
    while (walk.Delivered() <= events && !::testing::Test::HasFatalFailure()) {
        DriverState state;
        try {
            std::ignore = RunCaseDriver(state); // a run that ends starts the next one
        } catch (const WalkDone&) {
            break;
        } catch (const RuntimeError& error) {
            // An error with no handler armed ends the program with its text; the walk goes on
            // with a fresh run, and the count is reported.
            std::printf("seed %u: run ended by run-time error %d\n", seed, error.number);
        }
    }
    // The backend is a local object, so the toolkit must let go of it before this function
    // returns.
    UseBackend(nullptr);
    std::filesystem::current_path(home);

    const auto after = Snapshot(scratch);
    for (const auto& [path, bytes] : after) {
        const auto original = before.find(path);
        // A file the walk created has an empty base, so its whole content must be save groups.
        const std::string base = original == before.end() ? "" : original->second;
        EXPECT_EQ(bytes.substr(0, base.size()), base) << path << " lost its bytes, seed " << seed;
        EXPECT_TRUE(WholeGroups(bytes.substr(base.size())))
            << path << " holds a partial save, seed " << seed;
    }
    // The loop above visits the files that exist now; a deleted one shows up here alone.
    for (const auto& [path, bytes] : before)
        EXPECT_TRUE(after.count(path)) << path << " vanished, seed " << seed;
    std::filesystem::remove_all(scratch);
    return walk.ResultsReached();
}

} // namespace

TEST(StressRandomWalk, FixedSeedsKeepTheScreenAndTheFilesWhole) {
    const char* seedText = std::getenv("TARNEX_STRESS_SEED");
    const char* eventsText = std::getenv("TARNEX_STRESS_EVENTS");
    // A text without a number gives 0 events: the first key request then ends each walk, and the
    // expectation on the results fails.
    const long events = eventsText != nullptr ? std::atol(eventsText) : 4000;
    std::vector<unsigned> seeds = {1, 2, 3, 4, 5};
    if (seedText != nullptr) {
        const std::string text = seedText;
        // A given seed replaces the five fixed ones. The seed is printed before the walk, so a
        // failure under "random" can be repeated by passing that number.
        seeds = {text == "random" ? static_cast<unsigned>(std::time(nullptr))
                                  : static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))};
    }
    int results = 0;
    for (const unsigned seed : seeds) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::printf("random walk of %ld events from seed %u\n", events, seed);
        results += Walk(seed, events);
        if (HasFailure()) {
            std::printf("stress failure with seed %u\n", seed);
            break;
        }
    }
    std::printf("%d cases reached the results\n", results);
    // Guards against a pass that proves little: a walk stuck in the first dialogs would keep
    // screen and files whole without ever computing or saving. One case over all the seeds is
    // enough.
    EXPECT_GT(results, 0) << "the walk never completed a case";
}
