#include "results/filespec.h"

// Placeholder until the file specification helpers land.
std::string HostPath(const std::string& specification) { return specification; }
std::vector<std::string> MatchingFiles(const std::string&) { return {}; }
int CountMatchingFiles(const std::string&) { return 0; }
std::string PathPart(const std::string&) { return ""; }
std::string CheckFileName(const std::string&) { return "OK"; }
