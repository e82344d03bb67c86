#pragma once

#include "site/site_file.h"

#include <string>

struct SiteFileChoice {
    bool chosen = false;
    std::string fileSpec; // the path part of the pattern and the chosen bare name
};

// The load offer, the file choice and the reading, repeated while the user tries again.
// `loadWanted` keeps the last answer to the offer; `siteLoaded` and `siteValues` are the driver's.
void SelectSite(bool& loadWanted, bool& siteLoaded, ObservingSite& siteValues);

// The "FileSpec" dialog: a pattern, then a choice from the list of matching files.
[[nodiscard]] SiteFileChoice ChooseSiteFile();
