#include "driver/case_driver.h"
#include "tests/support/case_file.h"
#include "ui/headless.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

namespace {

// Whether any screen seen while waiting for input held `text`.
bool EverSeen(const HeadlessScreen& screen, const std::string& text) {
    for (int n = 1; n <= screen.Waits(); ++n)
        if (screen.SeenAt(n).find(text) != std::string::npos)
            return true;
    return false;
}

// The number of the first wait whose screen held `text`, 0 if none.
int FirstSeen(const HeadlessScreen& screen, const std::string& text, int from = 1) {
    for (int n = from; n <= screen.Waits(); ++n)
        if (screen.SeenAt(n).find(text) != std::string::npos)
            return n;
    return 0;
}

// Runs the case loop until it ends; fails the test when the script runs dry first.
ProgramEnd RunToEnd(DriverState& state) {
    try {
        return RunCaseDriver(state);
    } catch (const ScriptRunDry& dry) {
        ADD_FAILURE() << "the script ran dry after " << dry.waits << " keys";
        return ProgramEnd::AtOnce;
    }
}

const std::vector<Key> SECOND{Key::Tab, Key::Enter};          // the second button of an alert
const std::vector<Key> FIRST{Key::Enter};                     // the default button
const std::vector<Key> CANCEL_ENTRY{Key::Escape, Key::Enter}; // cancel a form, then YES

// Continue in the introductory box, No to the load offer.
const std::vector<Key> OPENING = Keys({FIRST, SECOND});

// From the keep-site question of a further case: Escape, No to the load offer, the first form
// cancelled, QUIT on the closing question.
const std::vector<Key> NEXT_CASE_QUIT = Keys({{Key::Escape}, SECOND, FIRST, CANCEL_ENTRY, SECOND});

// The keys of a fresh case's three forms.
std::vector<Key> EntryOf(const CaseFile& file) {
    int lastForm = 0;
    return CaseEntryKeys(file, lastForm);
}

} // namespace

TEST(RunCaseDriver, QuitInTheIntroductionEndsWithoutTheClosingQuestion) {
    HeadlessScreen screen(SECOND);
    DriverState state;
    EXPECT_EQ(RunToEnd(state), ProgramEnd::Shutdown);
    EXPECT_NE(screen.SeenAt(1).find("Computes orbital elements from three observations"),
              std::string::npos);
    EXPECT_NE(screen.SeenAt(1).find("< Continue >"), std::string::npos);
    EXPECT_FALSE(EverSeen(screen, "Do Another Case ??"));
    EXPECT_FALSE(state.continueChosen);
    EXPECT_EQ(screen.Text(1, 1, 25, 80).find_first_not_of(" \n"), std::string::npos);
    UseBackend(nullptr); // what the terminal was sent last: the cleared screen, not the box
    EXPECT_EQ(screen.All().find_first_not_of(" \n"), std::string::npos);
}

TEST(RunCaseDriver, CancelledEntryLeadsToTheClosingQuestion) {
    HeadlessScreen screen(Keys({OPENING, FIRST, CANCEL_ENTRY, SECOND}));
    DriverState state;
    EXPECT_EQ(RunToEnd(state), ProgramEnd::Shutdown);
    EXPECT_TRUE(state.continueChosen);
    EXPECT_TRUE(EverSeen(screen, "Select Load or No."));
    EXPECT_TRUE(EverSeen(screen, "Cancel the Data Entry Process??"));
    EXPECT_NE(screen.SeenAt(screen.Waits() - 1).find("Do Another Case ??"), std::string::npos);
    EXPECT_FALSE(EverSeen(screen, "keep the same Observing Site"));
}

TEST(RunCaseDriver, EscapeOnTheKeepSiteQuestionLeavesBothFlags) {
    // Case 1 typed site cancelled; case 2 Keep; case 3 Escape on the question.
    HeadlessScreen screen(Keys({OPENING, FIRST, CANCEL_ENTRY,
                                FIRST, // case 1
                                FIRST, FIRST, CANCEL_ENTRY,
                                FIRST,             // case 2: Keep
                                NEXT_CASE_QUIT})); // case 3
    DriverState state;
    EXPECT_EQ(RunToEnd(state), ProgramEnd::Shutdown);
    EXPECT_TRUE(state.keepSite);
    EXPECT_FALSE(state.siteLoaded);
    EXPECT_TRUE(state.anotherCase);
    EXPECT_EQ(state.entryMode, -1);
    const int firstQuestion = FirstSeen(screen, "Do you wish to keep the same Observing Site ?");
    ASSERT_GT(firstQuestion, 0);
    EXPECT_GT(FirstSeen(screen, "Do you wish to keep the same Observing Site ?", firstQuestion + 4),
              0);
}

TEST(RunCaseDriver, SolvesACaseShowsItAndSavesIt) {
    const CaseFile file = ReadCase("leo_circular_radec.case");
    char folder[] = "/tmp/tarnex-driver-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string saved = std::string(folder) + "/ORBITS.TLE";
    HeadlessScreen screen(Keys({OPENING, EntryOf(file), SaveKeys(file, saved), SECOND}));
    DriverState state;
    EXPECT_EQ(RunToEnd(state), ProgramEnd::Shutdown);
    const int question = FirstSeen(screen, "Do you wish to save these data?");
    ASSERT_GT(question, 0);
    const std::string results = screen.SeenAt(question);
    for (const char* key : {"expect.epoch", "expect.mean_motion", "expect.mean_anomaly",
                            "expect.inclination", "expect.arg_perigee", "expect.raan"})
        EXPECT_NE(results.find(file.at(key)), std::string::npos) << key;
    EXPECT_NE(results.find("Eccentricity: " + file.at("expect.eccentricity")), std::string::npos);
    std::ifstream in(saved, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    EXPECT_EQ(content.str(), file.at("expect.line0") + "\r\n" + file.at("expect.line1") + "\r\n" +
                                 file.at("expect.line2") + "\r\n");
    EXPECT_FALSE(state.recoveryArmed);
    std::filesystem::remove_all(folder);
}

TEST(RunCaseDriver, ObservationsOutOfOrderAskForReDoOrQuit) {
    const CaseFile file = ReadCase("time_order_swapped.case");
    // ReDo opens observation 1 for re-edit without the form question; cancel it there.
    HeadlessScreen screen(Keys({OPENING, EntryOf(file), FIRST, CANCEL_ENTRY, SECOND}));
    DriverState state;
    EXPECT_EQ(RunToEnd(state), ProgramEnd::Shutdown);
    const int alert = FirstSeen(screen, "Observation Times NOT in Order");
    ASSERT_GT(alert, 0);
    EXPECT_NE(screen.SeenAt(alert).find("( Either t1 > t2 OR t2 > t3 )"), std::string::npos);
    EXPECT_NE(screen.SeenAt(alert).find("< ReDo >"), std::string::npos);
    EXPECT_NE(screen.SeenAt(alert + 1).find("Observation 1"), std::string::npos);
    EXPECT_EQ(FirstSeen(screen, "Choose the form of the data entry", alert), 0);
    EXPECT_EQ(state.entryMode, 2);
    EXPECT_FALSE(state.recoveryArmed);

    HeadlessScreen quitting(Keys({OPENING, EntryOf(file), SECOND, SECOND}));
    DriverState quitState;
    EXPECT_EQ(RunToEnd(quitState), ProgramEnd::Shutdown);
    EXPECT_NE(quitting.SeenAt(quitting.Waits() - 1).find("Do Another Case ??"), std::string::npos);
}

TEST(RunCaseDriver, AlgorithmFailureBranches) {
    const CaseFile file = ReadCase("singular_geo_equator_radec.case");
    // EDIT 3: only observation 3 again, accepted unchanged, fails again; then QUIT.
    const std::vector<Key> quit{Key::Tab, Key::Tab, Key::Enter};
    HeadlessScreen screen(Keys({OPENING, EntryOf(file), FIRST, FIRST, quit, NEXT_CASE_QUIT}));
    DriverState state;
    EXPECT_EQ(RunToEnd(state), ProgramEnd::Shutdown);
    const int alert = FirstSeen(screen, "ALGORITHM FAILURE");
    ASSERT_GT(alert, 0);
    EXPECT_NE(screen.SeenAt(alert).find("The  THIRD  observation is such that the predicted"),
              std::string::npos);
    EXPECT_NE(screen.SeenAt(alert).find("< EDIT ALL >"), std::string::npos);
    EXPECT_EQ(FirstSeen(screen, "Observation 3", alert), alert + 1);
    const int second = FirstSeen(screen, "ALGORITHM FAILURE", alert + 1);
    ASSERT_GT(second, 0);
    for (int n = alert; n < second; ++n) {
        EXPECT_EQ(screen.SeenAt(n).find("Observation 1"), std::string::npos) << n;
        EXPECT_EQ(screen.SeenAt(n).find("Observation 2"), std::string::npos) << n;
    }
    EXPECT_GT(FirstSeen(screen, "Do you wish to keep the same Observing Site ?", second), 0);
    EXPECT_EQ(screen.Bells(), 2);
    EXPECT_TRUE(state.anotherCase);
    EXPECT_TRUE(state.recoveryArmed); // armed until a calculation reaches the results

    // EDIT ALL runs the three forms; Escape counts as not converged.
    HeadlessScreen again(Keys({OPENING,
                               EntryOf(file),
                               SECOND,
                               FIRST,
                               FIRST,
                               FIRST,
                               {Key::Escape},
                               SECOND,
                               NEXT_CASE_QUIT}));
    DriverState againState;
    EXPECT_EQ(RunToEnd(againState), ProgramEnd::Shutdown);
    const int first = FirstSeen(again, "ALGORITHM FAILURE");
    ASSERT_GT(first, 0);
    const int firstForm = FirstSeen(again, "Observation 1", first);
    EXPECT_GT(firstForm, 0);
    EXPECT_LT(firstForm, FirstSeen(again, "Observation 2", first));
    EXPECT_GT(FirstSeen(again, "CONVERGENCE FAILURE", first), 0);
}

TEST(RunCaseDriver, ConvergenceFailureEditsTheHeights) {
    const CaseFile file = ReadCase("meo_ill_conditioned.case");
    HeadlessScreen screen(Keys({OPENING, EntryOf(file), FIRST, CANCEL_ENTRY, SECOND}));
    DriverState state;
    EXPECT_EQ(RunToEnd(state), ProgramEnd::Shutdown);
    const int alert = FirstSeen(screen, "CONVERGENCE FAILURE");
    ASSERT_GT(alert, 0);
    EXPECT_NE(screen.SeenAt(alert).find("To change orbit height estimates, choose <EDIT>"),
              std::string::npos);
    EXPECT_NE(screen.SeenAt(alert + 1).find("Observation 1"), std::string::npos);
    EXPECT_EQ(state.entryMode, 5);
    EXPECT_EQ(screen.Bells(), 1);

    HeadlessScreen quitting(Keys({OPENING, EntryOf(file), SECOND, NEXT_CASE_QUIT}));
    DriverState quitState;
    EXPECT_EQ(RunToEnd(quitState), ProgramEnd::Shutdown);
    EXPECT_GT(FirstSeen(quitting, "Do you wish to keep the same Observing Site ?"), 0);
    EXPECT_TRUE(quitState.anotherCase);
}

TEST(RunCaseDriver, MathErrorOffersEditAtTheHeightsOrANewCase) {
    const CaseFile file = ReadCase("suborbital_below_one_radius.case");
    // EDIT: the three forms at their height fields, accepted as they are, fail again; QUIT.
    HeadlessScreen screen(
        Keys({OPENING, EntryOf(file), FIRST, FIRST, FIRST, FIRST, SECOND, NEXT_CASE_QUIT}));
    DriverState state;
    EXPECT_EQ(RunToEnd(state), ProgramEnd::Shutdown);
    const int alert = FirstSeen(screen, "INTERNAL MATH ERROR");
    ASSERT_GT(alert, 0);
    EXPECT_NE(screen.SeenAt(alert).find("by <EDIT>ing the input screens.  Otherwise, <QUIT>."),
              std::string::npos);
    const std::string form = screen.SeenAt(alert + 1);
    EXPECT_NE(form.find("Observation 1"), std::string::npos);
    EXPECT_NE(form.find(file.at("obs1.height")), std::string::npos);
    EXPECT_GT(FirstSeen(screen, "INTERNAL MATH ERROR", alert + 2), 0);
    EXPECT_GT(FirstSeen(screen, "Do you wish to keep the same Observing Site ?", alert), 0);
    EXPECT_TRUE(state.recoveryArmed);
}

TEST(RecoverFromError, UnanticipatedErrorRestartsOrEndsAtOnce) {
    {
        HeadlessScreen screen(FIRST);
        DriverState state;
        EXPECT_EQ(RecoverFromError(state, 53), Continuation::CaseStart);
        EXPECT_NE(screen.SeenAt(1).find("Un-anticipated Error # 53"), std::string::npos);
        EXPECT_NE(screen.SeenAt(1).find("< ReStart >"), std::string::npos);
        EXPECT_TRUE(state.anotherCase);
    }
    for (const std::vector<Key>& keys : {SECOND, std::vector<Key>{Key::Escape}}) {
        HeadlessScreen screen(keys);
        DriverState state;
        EXPECT_EQ(RecoverFromError(state, 62), Continuation::EndAtOnce);
        EXPECT_FALSE(state.anotherCase);
    }
}

TEST(RecoverFromError, MathClassIsFiveSixNineAndEleven) {
    for (const int16_t number : {5, 6, 9, 11}) {
        HeadlessScreen screen(FIRST);
        DriverState state;
        EXPECT_EQ(RecoverFromError(state, number), Continuation::ObservationEntry) << number;
        EXPECT_NE(screen.SeenAt(1).find("INTERNAL MATH ERROR"), std::string::npos);
        EXPECT_EQ(state.entryMode, 5);
        EXPECT_EQ(state.firstObservation, 1);
        EXPECT_EQ(state.lastObservation, 3);
    }
}

TEST(ShowCalculating, BlinksAtRowTenColumnThirtyFour) {
    HeadlessScreen screen;
    ShowCalculating();
    EXPECT_EQ(screen.Text(10, 34, 10, 44), "CALCULATING");
    EXPECT_EQ(screen.ColourAt(10, 34), 23);
    EXPECT_EQ(screen.Text(10, 33, 10, 33), " ");
    UseBackend(nullptr); // sent to the terminal before the computation starts
    EXPECT_EQ(screen.Text(10, 34, 10, 44), "CALCULATING");
    EXPECT_EQ(screen.ColourAt(10, 34), 23);
}

namespace {

// Observation 1 form's latitude field as shown, screen row 5.
std::string LatitudeShown(const HeadlessScreen& screen, int wait) {
    const std::string rows = screen.SeenAt(wait);
    std::istringstream lines(rows);
    std::string row;
    for (int r = 1; r <= 5 && std::getline(lines, row); ++r) {
    }
    return row;
}

// Runs `keys` in a scratch folder holding CAPE.SIT and returns the latitude row of observation
// 1's form as the second case shows it.
std::string SecondCaseLatitude(bool loadSite, const std::string& typedLatitude) {
    CaseFile file = ReadCase("leo_circular_radec.case");
    file["site.latitude"] = typedLatitude;
    const auto home = std::filesystem::current_path();
    char folder[] = "/tmp/tarnex-site-XXXXXX";
    EXPECT_NE(mkdtemp(folder), nullptr);
    std::ofstream(std::string(folder) + "/CAPE.SIT", std::ios::binary)
        << "Cape\r\n-33.9249\r\n18.4241\r\n42\r\n10\r\n\r\n\r\n0\r\n";
    std::filesystem::current_path(folder);
    // Case 1: the site loaded (Load, the pattern, the list) or typed, observation 1 accepted
    // with the site fields replaced, observation 2 cancelled; case 2: Keep, then look.
    const std::vector<Key> siteKeys =
        loadSite ? Keys({FIRST, FIRST, FIRST}) : SECOND; // Load, OK, the only file; or No
    const FormStart start{true, 0, loadSite ? 4 : 1, true};
    HeadlessScreen screen(Keys({FIRST, siteKeys, ObservationKeys(file, 1, start), FIRST,
                                CANCEL_ENTRY, FIRST,                   // case 1
                                FIRST, FIRST, CANCEL_ENTRY, SECOND})); // case 2: Keep
    DriverState state;
    EXPECT_EQ(RunToEnd(state), ProgramEnd::Shutdown);
    std::filesystem::current_path(home);
    std::filesystem::remove_all(folder);
    EXPECT_EQ(state.siteLoaded, loadSite);
    const int keep = FirstSeen(screen, "Do you wish to keep the same Observing Site ?");
    const int form = FirstSeen(screen, "Observation 1", keep + 1);
    EXPECT_GT(keep, 0);
    return form > 0 ? LatitudeShown(screen, form + 1) : ""; // past the form question
}

} // namespace

TEST(RunCaseDriver, KeepsALoadedSiteAsTheFileHasItAndATypedSiteAsTyped) {
    // A site from a file edited in the form comes back with the file's values after Keep.
    EXPECT_NE(SecondCaseLatitude(true, "10").find("-33.9249"), std::string::npos);
    // A typed site comes back as it was typed.
    EXPECT_NE(SecondCaseLatitude(false, "12.5").find("+12.5000"), std::string::npos);
}

TEST(RunCaseDriver, EveryMathErrorCaseOffersEditAtTheHeightField) {
    for (const std::string& path : CaseFilePaths()) {
        const CaseFile file = ReadCaseFile(path);
        if (file.at("expect.status") != "math-error")
            continue;
        HeadlessScreen screen(Keys({OPENING, EntryOf(file), FIRST, CANCEL_ENTRY, SECOND}));
        DriverState state;
        EXPECT_EQ(RunToEnd(state), ProgramEnd::Shutdown) << path;
        const int alert = FirstSeen(screen, "INTERNAL MATH ERROR");
        ASSERT_GT(alert, 0) << path;
        // Observation 1 again, its values kept, the cursor in the height field (screen row 19).
        const std::string form = screen.SeenAt(alert + 1);
        EXPECT_NE(form.find("Observation 1"), std::string::npos) << path;
        EXPECT_NE(form.find(file.at("obs1.angle2")), std::string::npos) << path;
        EXPECT_EQ(FirstSeen(screen, "Choose the form", alert), 0) << path;
        EXPECT_TRUE(state.recoveryArmed) << path;
        EXPECT_EQ(state.entryMode, 5) << path;
    }
}
