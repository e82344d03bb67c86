#pragma once

#include "observations/site_position.h"
#include "site/site_records.h"

#include <iosfwd>
#include <string>

// The position of a site file's record in the batch commands' record: each single-precision
// number widened to a double, as it is.
[[nodiscard]] SitePosition SitePositionOf(const ObservingSite& site);

// Reads the site file at `path` (through the one reader of site files' bytes, at most
// MAX_SITE_FILE_BYTES) into `position`: its last record's. False, with "tarnex: PATH: why" on
// `error`, when it cannot be read, is a directory or too large, or holds no site records (the
// parse's run-time error and its text).
[[nodiscard]] bool LoadSitePosition(const std::string& path, SitePosition& position,
                                    std::ostream& error);
