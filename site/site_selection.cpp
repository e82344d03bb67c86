#include "site/site_selection.h"

#include "orbit/errors.h"
#include "results/filespec.h"
#include "ui/toolkit.h"

#include <tuple>
#include <vector>

namespace {

const std::string FRESH_PATTERN = "*.SIT";

// Window 1, "FileSpec", with its heading and the box around the pattern field.
void OpenFileSpecWindow() {
    OpenWindow(1, 8, 16, 15, 64, 0, 7, 0, 7, 15, 0, 0, 0, -1, 1, "FileSpec");
    PlaceCursor(2, 2);
    PrintInWindow(4, "Enter the FileSpec for the Observer's Site");
    DrawBox(3, 8, 5, 42);
}

// The pattern field holding `pattern` and the default button "OK", run until the entry is
// accepted (Enter, a click on OK, space on OK): true; or Escape: false.
bool EnterPattern(const std::string& pattern) {
    AddEditField(1, pattern, 4, 9, 0, 0, 23, 22);
    DrawRule(7);
    AddButton(1, 2, "OK", 8, 19, 0, 0, 1);
    bool onButton = false; // the focus starts on the field
    while (true) {
        RunDialog(onButton ? 1 : 0, onButton ? 0 : 1);
        switch (DialogEvent(0)) {
        case EVENT_BUTTON_CLICKED:
        case EVENT_ENTER:
            return true;
        case EVENT_SPACE:
            if (onButton)
                return true;
            break;
        case EVENT_FIELD_CLICKED:
            onButton = false;
            break;
        case EVENT_TAB:
        case EVENT_SHIFT_TAB:
            onButton = !onButton;
            break;
        case EVENT_ESCAPE:
            return false;
        default:
            break;
        }
    }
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
        std::ignore = ShowAlert(4, text, 10, 20, 12, 60, "OK", "", ""); // one button: go back
        return PatternOutcome::Again;
    }
    if (!names.empty())
        return PatternOutcome::Listed;
    const int answer = ShowAlert(4, "No match to your file specification could be found.", 10, 10,
                                 12, 70, "Try Again", "Cancel", "");
    return answer == 1 ? PatternOutcome::Again : PatternOutcome::Cancelled;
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
            pattern = EditFieldText(1);
            outcome = ListMatches(pattern, names);
        }
        if (outcome == PatternOutcome::Cancelled) {
            CloseWindow(1);
            return {};
        }
        const int chosen = ChooseFromList(names, static_cast<int>(names.size()));
        CloseWindow(1);
        if (chosen >= 1 && chosen <= static_cast<int>(names.size()))
            return {true, PathPart(pattern) + names[static_cast<std::size_t>(chosen) - 1]};
    }
}

void SelectSite(bool& loadWanted, bool& siteLoaded, ObservingSite& siteValues) {
    const int answer = ShowAlert(4,
                                 "You may load the Observing Site Latitude, Longitude|"
                                 "and Elevation information from an existing disk file.|"
                                 "Select Load or No.|",
                                 12, 10, 16, 70, "Load", "No", "");
    if (answer == 1)
        loadWanted = true;
    else if (answer == 2)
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
