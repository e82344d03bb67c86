#include "site/site_selection.h"

#include "orbit/errors.h"
#include "results/filespec.h"
#include "ui/form.h"
#include "ui/toolkit.h"

#include <tuple>
#include <vector>

namespace {

const std::string FRESH_PATTERN = "*.SIT";
constexpr int FILESPEC_WINDOW = 1;
constexpr Rectangle FILESPEC_AREA{8, 16, 15, 64}; // screen rows and columns of the interior
constexpr int PATTERN_FIELD = 1;
constexpr EditPlace PATTERN_PLACE{4, 9, 23, 22};
constexpr Rectangle PATTERN_BOX{3, 8, 5, 42}; // drawn around the pattern field
constexpr int RULE_ROW = 7;
constexpr int BUTTON_ROW = 8;
constexpr int BUTTON_OK = 1;
constexpr int OK_COLUMN = 19;
// One field and the button OK; space on OK presses it.
constexpr FormControls PATTERN_FORM{1, 1, 0, true};
constexpr Rectangle FILE_ERROR_BOX{10, 20, 12, 60};
constexpr Rectangle NO_MATCH_BOX{10, 10, 12, 70};
constexpr Rectangle LOAD_OFFER_BOX{12, 10, 16, 70};
constexpr int ANSWER_LOAD = 1; // the answers of ShowAlert: the label chosen
constexpr int ANSWER_NO = 2;
constexpr int ANSWER_TRY_AGAIN = 1;

// Window 1, "FileSpec", with its heading and the box around the pattern field.
void OpenFileSpecWindow() {
    OpenDialogWindow(FILESPEC_WINDOW, FILESPEC_AREA, FRAME_SINGLE, "FileSpec");
    PlaceCursor(2, 2);
    PrintInWindow(PRINT_CENTRED, "Enter the FileSpec for the Observer's Site");
    DrawBox(PATTERN_BOX);
}

// The pattern field holding `pattern` and the default button "OK", run until the entry is
// accepted (Enter, a click on OK, space on OK): true; or Escape: false.
bool EnterPattern(const std::string& pattern) {
    AddEditField(PATTERN_FIELD, pattern, PATTERN_PLACE);
    DrawRule(RULE_ROW);
    AddButton(BUTTON_OK, BUTTON_DEFAULT, "OK", BUTTON_ROW, OK_COLUMN);
    return RunForm(PATTERN_FORM, PATTERN_FIELD) == FormAnswer::Accept;
}

// How the pattern entry ended.
enum class PatternOutcome { Listed, Again, Cancelled };

// Counts and lists the files matching `pattern` into `names`. A bad pattern, or a directory that
// fails either search, gets its alert and Again; no match gets the no-match alert, Again for
// Try Again and Cancelled otherwise.
PatternOutcome ListMatches(const std::string& pattern, std::vector<std::string>& names) {
    try {
        // The list is a second search: a directory gone since the count gets the count's alert,
        // and files gone since leave the list empty, which is the same as no match.
        const int count = CountMatchingFiles(pattern);
        names = count > 0 ? MatchingFiles(pattern) : std::vector<std::string>{};
    } catch (const RuntimeError& error) {
        const std::string text = FileSpecificationErrorText(error.number);
        if (text.empty())
            throw;
        std::ignore = ShowAlert(PRINT_CENTRED, text, FILE_ERROR_BOX, "OK", "", ""); // go back
        return PatternOutcome::Again;
    }
    if (!names.empty())
        return PatternOutcome::Listed;
    const int answer =
        ShowAlert(PRINT_CENTRED, "No match to your file specification could be found.",
                  NO_MATCH_BOX, "Try Again", "Cancel", "");
    return answer == ANSWER_TRY_AGAIN ? PatternOutcome::Again : PatternOutcome::Cancelled;
}

} // namespace

SiteFileChoice ChooseSiteFile() {
    while (true) { // each pass opens the dialog afresh
        OpenFileSpecWindow();
        std::string pattern = FRESH_PATTERN;
        std::vector<std::string> names;
        PatternOutcome outcome = PatternOutcome::Again;
        while (outcome == PatternOutcome::Again) {
            if (!EnterPattern(pattern)) {
                outcome = PatternOutcome::Cancelled;
                break;
            }
            pattern = EditFieldText(PATTERN_FIELD);
            outcome = ListMatches(pattern, names);
        }
        if (outcome == PatternOutcome::Cancelled) {
            CloseWindow(FILESPEC_WINDOW);
            return {};
        }
        const int chosen = ChooseFromList(names, static_cast<int>(names.size()));
        CloseWindow(FILESPEC_WINDOW);
        if (chosen >= 1 && chosen <= static_cast<int>(names.size()))
            return {true, PathPart(pattern) + names[static_cast<std::size_t>(chosen) - 1]};
    }
}

void SelectSite(bool& loadWanted, bool& siteLoaded, ObservingSite& siteValues) {
    const int answer = ShowAlert(PRINT_CENTRED,
                                 "You may load the Observing Site Latitude, Longitude|"
                                 "and Elevation information from an existing disk file.|"
                                 "Select Load or No.|",
                                 LOAD_OFFER_BOX, "Load", "No", "");
    if (answer == ANSWER_LOAD)
        loadWanted = true;
    else if (answer == ANSWER_NO)
        loadWanted = false;
    if (!loadWanted)
        return;
    bool triedAgain = false;
    while (true) {
        const SiteFileChoice choice = ChooseSiteFile();
        if (!choice.chosen) {
            if (triedAgain)
                siteLoaded = false;
            return;
        }
        const SiteRead read = ReadSiteFile(choice.fileSpec);
        if (read.result == SiteReadResult::TryAgain) {
            triedAgain = true;
            continue;
        }
        siteLoaded = read.result == SiteReadResult::Loaded;
        if (siteLoaded)
            siteValues = read.site;
        return;
    }
}
