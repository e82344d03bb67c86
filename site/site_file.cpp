#include "site/site_file.h"

// Placeholder until the site reader lands.
SiteRead ReadSiteFile(const std::string&) { return {}; }
