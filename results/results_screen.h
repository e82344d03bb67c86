#pragma once

#include "orbit/records.h"

// Clears the screen and opens the "Output Data" window (window 1) with the epoch and the
// elements, then offers to save them. The window stays open, except when the user cancels the
// saving. Raises 6 for an element that is not finite; no file error escapes.
void ShowResults(const ElementSet& elements);
