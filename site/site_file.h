#pragma once

#include <string>

// The position of an observing site as a site file holds it, single precision.
struct ObservingSite {
    float latitude = 0;  // degrees, north positive
    float longitude = 0; // degrees, east positive
    float altitude = 0;  // metres above sea level
};

enum class SiteReadResult { Loaded, NotLoaded, TryAgain };

struct SiteRead {
    SiteReadResult result = SiteReadResult::NotLoaded;
    ObservingSite site; // meaningful only with Loaded
};

// Reads the site file named by `fileSpec` (the last complete record wins); a file that
// cannot be read as site records gets the "NOT a Site File" alert: TryAgain or NotLoaded.
[[nodiscard]] SiteRead ReadSiteFile(const std::string& fileSpec);
