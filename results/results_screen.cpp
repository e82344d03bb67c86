#include "results/results_screen.h"

#include "results/format.h"
#include "results/save_dialog.h"
#include "ui/toolkit.h"

namespace {

void PrintAt(int row, int column, const std::string& text) {
    PlaceCursor(row, column);
    PrintInWindow(2, text);
}

} // namespace

void ShowResults(const ElementSet& elements) {
    SetColours(7, 0, 0);
    ClearScreen();
    const ResultTexts texts = MakeResultTexts(elements);
    OpenWindow(1, 3, 3, 23, 78, 0, 7, 0, 7, 15, 0, 0, 0, -1, 2, "Output Data");
    DrawRule(7);
    PrintAt(2, 26, "Epoch: " + std::string(" ") + texts.year + " " + texts.day);
    PrintAt(3, 9, "Mean Motion: " + texts.meanMotion);
    PrintAt(4, 9, "Mean Anomaly: " + texts.meanAnomaly);
    PrintAt(5, 9, "Eccentricity: " + std::string(".") + texts.eccentricity);
    PrintAt(3, 47, "Inclination: " + texts.inclination);
    PrintAt(4, 47, "Arg. Perigee: " + texts.argPerigee);
    PrintAt(5, 47, "R.A.A.N.: " + texts.raan);
    OfferToSave(texts);
}
