#include "orbit/errors.h"
#include "results/filespec.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

void RemoveSearchDirectory();

// A directory of a few files, made once, that the searches of every input start from; removed
// when the fuzzer exits.
const std::string& SearchDirectory() {
    // Never destroyed, so that it is still there when the exit handler removes the directory.
    static const std::string* const path = [] {
        char pattern[] = "/tmp/fuzz_filespec_XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            std::abort();
        const std::string dir = pattern;
        for (const char* name : {"SAT.SIT", "sat2.sit", "Other.TLE", "noext", ".hidden.SIT"}) {
            std::FILE* file = std::fopen((dir + "/" + name).c_str(), "w");
            if (file == nullptr)
                std::abort();
            std::fclose(file);
        }
        if (mkdir((dir + "/DIR.SIT").c_str(), 0755) != 0)
            std::abort();
        std::atexit(RemoveSearchDirectory);
        return new std::string(dir);
    }();
    return *path;
}

void RemoveSearchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(SearchDirectory(), ignored);
}

bool IsFileErrorNumber(int16_t number) {
    return number == ERR_BAD_FILE_NAME || number == ERR_DEVICE_UNAVAILABLE ||
           number == ERR_DISK_NOT_READY || number == ERR_ACCESS || number == ERR_PATH_NOT_FOUND;
}

void CheckPathPart(const std::string& fileSpec) {
    const std::string path = PathPart(fileSpec);
    if (fileSpec.compare(0, path.size(), path) != 0)
        std::abort();
    if (!path.empty() && path.back() != '\\' && path.back() != '/' && path.back() != ':')
        std::abort();
}

void CheckName(const std::string& fileSpec) {
    const std::string answer = CheckFileName(fileSpec);
    if (answer != "OK" && answer != "Invalid File Name")
        std::abort();
}

void CheckHostPath(const std::string& fileSpec) {
    try {
        const std::string path = HostPath(fileSpec);
        if (path.size() != fileSpec.size() || path.find('\\') != std::string::npos ||
            path.find('\0') != std::string::npos || path.empty())
            std::abort();
    } catch (const RuntimeError& error) {
        if (error.number != ERR_BAD_FILE_NAME && error.number != ERR_DEVICE_UNAVAILABLE)
            std::abort();
    }
}

void CheckSearch(const std::string& fileSpec) {
    try {
        const std::vector<std::string> names = MatchingFiles(fileSpec);
        if (!std::is_sorted(names.begin(), names.end()))
            std::abort();
        for (const std::string& name : names)
            if (name.empty() || name[0] == '.' || name.find_first_of("*?\\:/") != std::string::npos)
                std::abort();
        if (CountMatchingFiles(fileSpec) != static_cast<int>(names.size()))
            std::abort();
    } catch (const RuntimeError& error) {
        if (!IsFileErrorNumber(error.number))
            std::abort();
    }
}

} // namespace

// Any bytes as a file specification: the helpers answer or raise a file error, nothing else.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string fileSpec(reinterpret_cast<const char*>(data), size);
    CheckPathPart(fileSpec);
    CheckName(fileSpec);
    CheckHostPath(fileSpec);
    // Searches stay inside the fuzzer's own directory, whose files nobody else changes: an input
    // that climbs out with ".." would see other processes' files come and go between the
    // listing and the count.
    if (fileSpec.find("..") == std::string::npos)
        CheckSearch(SearchDirectory() + "/" + fileSpec);
    CheckSearch(SearchDirectory() + "/" + fileSpec.substr(PathPart(fileSpec).size()));
    return 0;
}
