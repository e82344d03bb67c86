/*
 * Shows one set of results in a window and hands the same texts on to the save offer, so nothing
 * is formatted twice.
 */
#include "results/results_screen.h"

#include "results/format.h"
#include "results/save_dialog.h"
#include "ui/toolkit.h"

namespace {

constexpr Rectangle OUTPUT_AREA{3, 3, 23, 78}; // screen rows and columns of the interior
constexpr int RULE_ROW = 7;                    // between the results and the save offer

void PrintAt(int row, int column, const std::string& text) {
    PlaceCursor(row, column);
    PrintInWindow(PRINT_WRAPPED, text);
}

} // namespace

void ShowResults(const ElementSet& elements) {
    SetColours(WHITE, BLACK, BLACK);
    ClearScreen();
    // Made before the window opens, so an element that cannot be formatted raises with no window
    // left behind.
    const ResultTexts texts = MakeResultTexts(elements);
    OpenDialogWindow(OUTPUT_WINDOW, OUTPUT_AREA, FRAME_DOUBLE, "Output Data");
    DrawRule(RULE_ROW);
    PrintAt(2, 26, "Epoch: " + std::string(" ") + texts.year + " " + texts.day);
    PrintAt(3, 9, "Mean Motion: " + texts.meanMotion);
    PrintAt(4, 9, "Mean Anomaly: " + texts.meanAnomaly);
    // The point is added here because the eccentricity text holds only the digits after it.
    PrintAt(5, 9, "Eccentricity: " + std::string(".") + texts.eccentricity);
    PrintAt(3, 47, "Inclination: " + texts.inclination);
    PrintAt(4, 47, "Arg. Perigee: " + texts.argPerigee);
    PrintAt(5, 47, "R.A.A.N.: " + texts.raan);
    OfferToSave(texts);
}
