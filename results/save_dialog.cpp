#include "results/save_dialog.h"

#include "orbit/errors.h"
#include "results/element_file.h"
#include "results/filespec.h"
#include "ui/form.h"
#include "ui/toolkit.h"

#include <cstring>
#include <tuple>

namespace {

// The form in the "Output Data" window, below its rule: the fields in the boxes drawn round
// them, the buttons on the last row.
constexpr int FIELD_NAME = 1;
constexpr int FIELD_IDENTIFIER = 2;
constexpr int FIELD_FILE_SPEC = 3;
constexpr EditPlace NAME_PLACE{9, 51, 21, 20};
constexpr EditPlace IDENTIFIER_PLACE{12, 65, 7, 6};
constexpr EditPlace FILE_SPEC_PLACE{17, 19, 39, 38};
constexpr Rectangle NAME_BOX{8, 50, 10, 72};
constexpr Rectangle IDENTIFIER_BOX{11, 64, 13, 72};
constexpr Rectangle FILE_SPEC_BOX{16, 18, 18, 58};
constexpr int RULE_ROW = 20;
constexpr int BUTTON_ROW = 21;
constexpr int BUTTON_OK = 1;
constexpr int BUTTON_CANCEL = 2;
constexpr int OK_COLUMN = 25;
constexpr int CANCEL_COLUMN = 42;
constexpr FormControls SAVE_FORM{3, 2, BUTTON_CANCEL, false};
// The alerts, screen rows and columns, and the answers they are asked for.
constexpr Rectangle SAVE_QUESTION_BOX{12, 24, 14, 56};
constexpr Rectangle CANCEL_QUESTION_BOX{14, 20, 16, 60};
constexpr Rectangle NAME_ALERT_BOX{9, 25, 11, 55};
constexpr Rectangle FILE_ERROR_BOX{10, 20, 12, 60};
constexpr int ANSWER_NO = 2;
constexpr int ANSWER_YES = 1;

// The texts of the form and the edit field that gets the focus when it is shown.
struct SaveForm {
    std::string name;       // up to 20 characters
    std::string identifier; // up to 6 characters
    std::string fileSpec;   // up to 38 characters
    int currentField = FIELD_NAME;
};

void DrawFixedPart() {
    PlaceCursor(9, 6);
    PrintInWindow(PRINT_WRAPPED, "Choose a name for the unknown satellite: ");
    DrawBox(NAME_BOX);
    PlaceCursor(12, 6);
    PrintInWindow(PRINT_WRAPPED, "Select a NORAD-style identifier (6 characters): ");
    DrawBox(IDENTIFIER_BOX);
    PlaceCursor(15, 19);
    PrintInWindow(PRINT_WRAPPED, "Enter the FILESPEC for the data file: ");
    DrawBox(FILE_SPEC_BOX);
}

void ShowForm(const SaveForm& form) {
    AddEditField(FIELD_NAME, form.name, NAME_PLACE);
    AddEditField(FIELD_IDENTIFIER, form.identifier, IDENTIFIER_PLACE);
    AddEditField(FIELD_FILE_SPEC, form.fileSpec, FILE_SPEC_PLACE);
    DrawRule(RULE_ROW);
    AddButton(BUTTON_OK, BUTTON_DEFAULT, "OK", BUTTON_ROW, OK_COLUMN);
    AddButton(BUTTON_CANCEL, BUTTON_NORMAL, "Cancel", BUTTON_ROW, CANCEL_COLUMN);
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
    std::ignore = ShowAlert(PRINT_CENTRED, text, FILE_ERROR_BOX, "OK", "", ""); // one button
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
    if (ShowAlert(PRINT_CENTRED, "Do you wish to save these data?", SAVE_QUESTION_BOX, "Yes", "No",
                  "") == ANSWER_NO)
        return;
    DrawFixedPart();
    SaveForm form;
    for (;;) {
        ShowForm(form);
        if (RunForm(SAVE_FORM, form.currentField) == FormAnswer::Cancel) {
            if (ShowAlert(PRINT_CENTRED, "Cancel the Data Saving Process??", CANCEL_QUESTION_BOX,
                          "YES", "NO", "") == ANSWER_YES) {
                CloseWindow(OUTPUT_WINDOW);
                return;
            }
            continue; // the form again, from the texts last read
        }
        form.name = EditFieldText(FIELD_NAME);
        form.identifier = EditFieldText(FIELD_IDENTIFIER);
        form.fileSpec = EditFieldText(FIELD_FILE_SPEC);
        const std::string check = CheckFileName(NamePart(form.fileSpec));
        if (check != "OK") {
            std::ignore =
                ShowAlert(PRINT_CENTRED, check, NAME_ALERT_BOX, "OK", "", ""); // one button
            form.currentField = FIELD_FILE_SPEC;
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
            form.currentField = FIELD_FILE_SPEC;
        }
    }
}
