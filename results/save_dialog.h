#pragma once

#include "orbit/errors.h"
#include "results/format.h"

// The number of the "Output Data" window, which ShowResults opens and the save offer works in.
inline constexpr int OUTPUT_WINDOW = 1;

// The offer to save the results, in the "Output Data" window that is open: the question, then
// the form for the name, the identifier and the file specification, until the lines are saved,
// the user declines or the saving is cancelled (which closes window 1). A file error shows its
// alert and brings the form back with the focus on the file specification; none escapes.
void OfferToSave(const ResultTexts& texts);

// The alert text for a file error of the save: the texts of the known groups of numbers, else
// the error's own text. A failure of the system that has no number of its own (71 with its errno,
// such as an I/O error of the disk) is told by the system's own text, not as a missing drive.
[[nodiscard]] std::string SaveErrorText(const RuntimeError& error);
