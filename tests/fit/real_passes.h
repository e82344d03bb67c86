#pragma once

#include "fit/passes.h"

#include <string>
#include <vector>

// The passes of a real observation file of tests/observations/data, read as the fit command
// reads it (a gap of 30 minutes) with the station list beside it, in the order of their first
// lines.
std::vector<Pass> RealPasses(const std::string& file);
