#pragma once

// The real passes and catalogue of tests/data/elsets: 102 objects' IOD passes, the stations they
// were made from and every element set of 340 objects.

#include "fit/passes.h"
#include "identify/catalog.h"

#include <string>
#include <vector>

// The folder of the real passes and sets, from the repository's root.
inline const std::string ELSETS_DATA = "tests/data/elsets/";

// Every pass of the NNNNN.iod files, read as the commands read them (a gap of 30 minutes), the
// files in the order of their names.
[[nodiscard]] std::vector<Pass> ElsetsPasses();

// The catalogue of catalog.tle; `messages` gets what was wrong with its lines.
[[nodiscard]] Catalog ElsetsCatalog(std::vector<std::string>& messages);
