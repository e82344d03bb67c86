#pragma once

// The one check of every fuzz target.

#include <cstdlib>

// Stops the run with a crash report that libFuzzer keeps as the failing input.
inline void Require(bool holds) {
    if (!holds)
        std::abort();
}
