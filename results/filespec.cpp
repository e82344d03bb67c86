#include "results/filespec.h"

#include "orbit/errors.h"
#include "results/file_errors.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

namespace {

// The file specification with every "\" turned into "/". Raises 68 for a drive prefix and 64 for a
// NUL character, which the system's calls would silently take as the end of the path.
std::string HostSpelling(const std::string& fileSpec) {
    if (fileSpec.find('\0') != std::string::npos)
        throw RuntimeError{ERR_BAD_FILE_NAME};
    const std::size_t firstSeparator = fileSpec.find_first_of("\\/");
    const std::size_t firstColon = fileSpec.find(':');
    if (firstColon != std::string::npos && firstColon < firstSeparator)
        throw RuntimeError{ERR_DEVICE_UNAVAILABLE};
    std::string path = fileSpec;
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Case-insensitive match of a whole name against a pattern of "*" and "?". Greedy with one
// back-up point for the last "*", so the time stays within name length times pattern length.
bool Matches(const std::string& pattern, const std::string& name) {
    if (pattern.empty() || pattern == "*.*")
        return true;
    std::size_t p = 0;
    std::size_t n = 0;
    std::size_t starAt = std::string::npos; // pattern position after the last "*" seen
    std::size_t starName = 0;               // name position that "*" was matched up to
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = ++p;
            starName = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || Lower(pattern[p]) == Lower(name[n]))) {
            ++p;
            ++n;
        } else if (starAt != std::string::npos) {
            p = starAt;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// A name the search may list: visible, and writable back into a file specification unchanged.
bool IsListable(const std::string& name) {
    return !name.empty() && name[0] != '.' && name.find_first_of("*?\\:") == std::string::npos;
}

// Our error for a failure to open the directory of a search.
RuntimeError DirectoryError(int errnoValue) {
    if (errnoValue == ENOENT || errnoValue == ENOTDIR)
        return RuntimeError{ERR_PATH_NOT_FOUND, errnoValue};
    return FileError(errnoValue);
}

} // namespace

std::string HostPath(const std::string& fileSpec) {
    const std::string path = HostSpelling(fileSpec);
    const std::size_t lastSeparator = path.rfind('/');
    const std::string name =
        lastSeparator == std::string::npos ? path : path.substr(lastSeparator + 1);
    if (name.empty() || name.find_first_of("*?") != std::string::npos)
        throw RuntimeError{ERR_BAD_FILE_NAME};
    return path;
}

std::vector<std::string> MatchingFiles(const std::string& fileSpec) {
    const std::string path = HostSpelling(fileSpec);
    const std::size_t lastSeparator = path.rfind('/');
    std::string directory = ".";
    std::string pattern = path;
    if (lastSeparator != std::string::npos) {
        directory = lastSeparator == 0 ? "/" : path.substr(0, lastSeparator);
        pattern = path.substr(lastSeparator + 1);
    }
    // Closed on every way out of the search.
    const std::unique_ptr<DIR, int (*)(DIR*)> stream(opendir(directory.c_str()), closedir);
    if (stream == nullptr)
        throw DirectoryError(errno);
    std::vector<std::string> names;
    for (;;) {
        errno = 0;
        const dirent* const entry = readdir(stream.get());
        if (entry == nullptr) {
            if (errno != 0)
                throw FileError(errno);
            break;
        }
        const std::string name = entry->d_name;
        if (!IsListable(name) || !Matches(pattern, name))
            continue;
        // Follows symbolic links: a link to an ordinary file is listed, a dangling one is not.
        struct stat status {};
        if (fstatat(dirfd(stream.get()), entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode))
            names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

int CountMatchingFiles(const std::string& fileSpec) {
    return static_cast<int>(MatchingFiles(fileSpec).size());
}

std::string PathPart(const std::string& fileSpec) {
    std::size_t end = fileSpec.find_last_of("\\/");
    if (end == std::string::npos)
        end = fileSpec.rfind(':');
    if (end == std::string::npos)
        return "";
    return fileSpec.substr(0, end + 1);
}

std::string CheckFileName(const std::string& name) {
    const std::size_t dot = name.find('.');
    const std::size_t baseLength = dot == std::string::npos ? name.size() : dot;
    const std::size_t extensionLength = dot == std::string::npos ? 0 : name.size() - dot - 1;
    if (name.empty() || baseLength > 8 || extensionLength > 3)
        return "Invalid File Name";
    return "OK";
}

std::string FileSpecificationErrorText(int16_t number) {
    switch (number) {
    case ERR_BAD_FILE_NUMBER:
    case ERR_BAD_FILE_NAME:
    case ERR_ACCESS:
    case ERR_PATH_NOT_FOUND:
        return "FileSpec is Incorrect";
    case ERR_DEVICE_UNAVAILABLE:
    case ERR_DISK_NOT_READY:
        return "Drive Selected is Not Available";
    default:
        return "";
    }
}
