#include "results/save_dialog.h"

#include "orbit/errors.h"
#include "results/element_file.h"
#include "results/filespec.h"
#include "ui/toolkit.h"

#include <cstring>
#include <tuple>

namespace {

// The texts of the form and the edit field that gets the focus when it is shown.
struct SaveForm {
    std::string name;       // up to 20 characters
    std::string identifier; // up to 6 characters
    std::string fileSpec;   // up to 38 characters
    int currentField = 1;   // 1..3
};

enum class FormAnswer { Accept, Cancel };

// The focus cycle of Tab: fields 1, 2 and 3, then the buttons "OK" and "Cancel".
struct Focus {
    int button = 0; // 0 when the focus is on a field
    int field = 1;
};

int FocusPosition(const Focus& focus) {
    return focus.button == 0 ? focus.field - 1 : focus.button + 2;
}

Focus FocusAt(int position) {
    const int p = ((position % 5) + 5) % 5;
    return p < 3 ? Focus{0, p + 1} : Focus{p - 2, 1};
}

void DrawFixedPart() {
    PlaceCursor(9, 6);
    PrintInWindow(2, "Choose a name for the unknown satellite: ");
    DrawBox(8, 50, 10, 72);
    PlaceCursor(12, 6);
    PrintInWindow(2, "Select a NORAD-style identifier (6 characters): ");
    DrawBox(11, 64, 13, 72);
    PlaceCursor(15, 19);
    PrintInWindow(2, "Enter the FILESPEC for the data file: ");
    DrawBox(16, 18, 18, 58);
}

void ShowForm(const SaveForm& form) {
    AddEditField(1, form.name, 9, 51, 0, 0, 21, 20);
    AddEditField(2, form.identifier, 12, 65, 0, 0, 7, 6);
    AddEditField(3, form.fileSpec, 17, 19, 0, 0, 39, 38);
    DrawRule(20);
    AddButton(1, 2, "OK", 21, 25, 0, 0, 1);
    AddButton(2, 1, "Cancel", 21, 42, 0, 0, 1);
}

// Runs the form's controls until the user accepts or asks to cancel.
FormAnswer RunForm(int currentField) {
    Focus focus{0, currentField};
    for (;;) {
        RunDialog(focus.button, focus.field);
        switch (DialogEvent(0)) {
        case EVENT_FIELD_CLICKED:
            focus = Focus{0, DialogEvent(2)};
            break;
        case EVENT_TAB:
            focus = FocusAt(FocusPosition(focus) + 1);
            break;
        case EVENT_SHIFT_TAB:
            focus = FocusAt(FocusPosition(focus) - 1);
            break;
        case EVENT_ENTER:
            return focus.button == 2 ? FormAnswer::Cancel : FormAnswer::Accept;
        case EVENT_BUTTON_CLICKED:
            if (DialogEvent(1) == 1)
                return FormAnswer::Accept;
            if (DialogEvent(1) == 2)
                return FormAnswer::Cancel;
            break;
        case EVENT_ESCAPE:
            return FormAnswer::Cancel;
        default:
            break;
        }
    }
}

// The name part of a file specification as the name check judges it: at most its first 12
// characters.
std::string NamePart(const std::string& fileSpec) {
    return fileSpec.substr(PathPart(fileSpec).size()).substr(0, 12);
}

std::string WithoutTrailingBlanks(const std::string& text) {
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

void ShowFileError(const std::string& text) {
    std::ignore = ShowAlert(4, text, 10, 20, 12, 60, "OK", "", ""); // one button: any answer
}

// Counts the matches, as a save does before it opens, then appends the lines.
void Save(const SaveForm& form, const ResultTexts& texts) {
    std::ignore = CountMatchingFiles(form.fileSpec); // both ways open for appending
    AppendElementLines(form.fileSpec, BuildElementLines(form.name, form.identifier, texts));
}

} // namespace

std::string SaveErrorText(const RuntimeError& error) {
    if (error.number == ERR_FILE_NOT_FOUND)
        return "Specified File Not Found";
    if (error.number == ERR_DISK_NOT_READY && error.systemError != 0)
        return std::strerror(error.systemError);
    const std::string text = FileSpecificationErrorText(error.number);
    return text.empty() ? ErrorText(error.number) : text;
}

void OfferToSave(const ResultTexts& texts) {
    if (ShowAlert(4, "Do you wish to save these data?", 12, 24, 14, 56, "Yes", "No", "") == 2)
        return;
    DrawFixedPart();
    SaveForm form;
    for (;;) {
        ShowForm(form);
        if (RunForm(form.currentField) == FormAnswer::Cancel) {
            if (ShowAlert(4, "Cancel the Data Saving Process??", 14, 20, 16, 60, "YES", "NO", "") ==
                1) {
                CloseWindow(1);
                return;
            }
            continue; // the form again, from the texts last read
        }
        form.name = EditFieldText(1);
        form.identifier = EditFieldText(2);
        form.fileSpec = EditFieldText(3);
        const std::string check = CheckFileName(NamePart(form.fileSpec));
        if (check != "OK") {
            std::ignore = ShowAlert(4, check, 9, 25, 11, 55, "OK", "", ""); // one button
            form.currentField = 3;
            continue;
        }
        try {
            Save(form, texts); // pads the name and the identifier in the lines
            return;
        } catch (const RuntimeError& error) {
            // Every file error comes back to the form: none may end the program and lose the
            // case, so numbers outside the known groups are shown by their own text.
            ShowFileError(SaveErrorText(error));
            // Shown without the blanks the lines are padded with, so that the cursor stands
            // after what was typed and the fields take more.
            form.name = WithoutTrailingBlanks(form.name);
            form.identifier = WithoutTrailingBlanks(form.identifier);
            form.currentField = 3;
        }
    }
}
