#pragma once

#include "site/site_records.h"

#include <string>

enum class SiteReadResult { Loaded, NotLoaded, TryAgain };

struct SiteRead {
    SiteReadResult result = SiteReadResult::NotLoaded;
    ObservingSite site; // meaningful only with Loaded
};

// Reads the site file named by `fileSpec` (the last complete record wins); a file that
// cannot be read as site records gets the "NOT a Site File" alert: TryAgain or NotLoaded.
[[nodiscard]] SiteRead ReadSiteFile(const std::string& fileSpec);
