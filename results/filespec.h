#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Helpers for the file specifications the user types: [drive ":"][directory "\"]name, where "\"
// and "/" both separate directories and the name may hold the wild cards "*" and "?".
// A ":" before the first separator (or anywhere, when there is none) ends a drive prefix; this
// system has no drives, so such a file specification raises 68.

// The path of the host file system for a file specification to open: "\" becomes "/".
// Raises 68 for a drive prefix; 64 for an empty file specification, an empty name part (the
// file specification ends in a separator), a name part holding "*" or "?", or a NUL character.
[[nodiscard]] std::string HostPath(const std::string& fileSpec);

// The bare names of the ordinary files matching the file specification, sorted by byte value: names
// compared case-insensitively ("*" any run, "?" one character, "*.*" every name), no
// directories, no names starting with ".", and none holding "*", "?", "\" or ":" (which no
// file specification could open), so that every name returned opens as listed. An empty name part
// matches every file of its directory; an empty file specification searches the current directory.
// Raises 68 for a drive prefix, 64 for a NUL character or a path too long, 76 for a directory
// that does not exist or is not a directory, 75 for one that cannot be read, 71 as the search
// fails otherwise.
[[nodiscard]] std::vector<std::string> MatchingFiles(const std::string& fileSpec);

// How many names MatchingFiles returns; raises as it does.
[[nodiscard]] int CountMatchingFiles(const std::string& fileSpec);

// The file specification up to and including its last "\" (or "/"), else up to and including its
// last ":", else "".
[[nodiscard]] std::string PathPart(const std::string& fileSpec);

// "OK" for a name of up to 8 characters with an optional extension of up to 3 after its first
// ".", else "Invalid File Name". The empty name is invalid; the characters are not tested.
[[nodiscard]] std::string CheckFileName(const std::string& name);

// The alert text for a failed file specification: "FileSpec is Incorrect" for 52, 64, 75 and 76,
// "Drive Selected is Not Available" for 68 and 71, "" for any other error number.
[[nodiscard]] std::string FileSpecificationErrorText(int16_t number);
