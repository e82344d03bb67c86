#pragma once

#include <string>
#include <vector>

// Helpers for the file specifications the user types: [drive ":"][directory "\"]name, where "\"
// and "/" both separate directories and the name may hold the wild cards "*" and "?".

// The path of the host file system for a specification: "\" becomes "/". Raises 68 for a drive
// prefix ("A:", "C:\...") and 64 for an empty specification.
[[nodiscard]] std::string HostPath(const std::string& specification);

// The bare names of the ordinary files matching the specification, in directory order: names
// compared case-insensitively, no directories, no names starting with ".". An empty name part
// matches every file. Raises 64, 68, 71, 75 or 76 as the search fails.
[[nodiscard]] std::vector<std::string> MatchingFiles(const std::string& specification);

// How many names MatchingFiles returns.
[[nodiscard]] int CountMatchingFiles(const std::string& specification);

// The specification up to its last "\" (or "/"), else up to its last ":", else "".
[[nodiscard]] std::string PathPart(const std::string& specification);

// "OK" for a name of up to 8 characters with an optional extension of up to 3 after its first
// ".", else "Invalid File Name".
[[nodiscard]] std::string CheckFileName(const std::string& name);
