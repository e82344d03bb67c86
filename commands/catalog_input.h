#pragma once

#include "identify/catalog.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

// Reads every element-set file of `files` into `catalog`, each bad line's "FILE:LINE: ..." and
// each set left out on `error`, counted in `skipped`. False, with the reason on `error`, when a
// file cannot be read or no set the model can use is left.
[[nodiscard]] bool LoadCatalog(const std::vector<std::string>& files, Catalog& catalog,
                               std::ostream& error, int64_t& skipped);
