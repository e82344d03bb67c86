#include "site/site_selection.h"

// Placeholder until the site selection lands: no site is loaded.
void SelectSite(bool&, bool&, ObservingSite&) {}
SiteFileChoice ChooseSiteFile() { return {}; }
