#include "site/site_file.h"

#include "orbit/errors.h"
#include "results/file_errors.h"
#include "results/filespec.h"
#include "site/site_records.h"
#include "ui/toolkit.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr Rectangle NOT_A_SITE_FILE_BOX{12, 10, 14, 70}; // screen rows and columns
constexpr int ANSWER_TRY_AGAIN = 1;                      // the first label

// A site file is a few short lines; anything larger is not one and is not read.
constexpr std::size_t MAX_SITE_FILE_BYTES = 1 << 20;

// The bytes of the open file `fd` into `bytes`; 0, or the error number. Only a regular file of
// at most MAX_SITE_FILE_BYTES is read: directories, FIFOs and devices are refused unread.
int16_t ReadOpenFile(int fd, std::string& bytes) {
    struct stat status {};
    if (fstat(fd, &status) != 0)
        return ErrorFromErrno(errno);
    if (!S_ISREG(status.st_mode) || status.st_size > static_cast<off_t>(MAX_SITE_FILE_BYTES))
        return ERR_ACCESS;
    char buffer[8192];
    while (true) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return ErrorFromErrno(errno);
        if (got == 0)
            return 0;
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > MAX_SITE_FILE_BYTES) // the file grew while being read
            return ERR_ACCESS;
    }
}

// The bytes of the site file at host path `path`; raises the error of the failed operation.
// Opened without blocking, so that a FIFO or a device named as a site file cannot hang.
std::string ReadSiteBytes(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw FileError(errno);
    std::string bytes;
    const int16_t error = ReadOpenFile(fd, bytes);
    close(fd);
    if (error != 0)
        throw RuntimeError{error};
    return bytes;
}

} // namespace

SiteRead ReadSiteFile(const std::string& fileSpec) {
    try {
        const SiteParse parse = ParseSiteRecords(ReadSiteBytes(HostPath(fileSpec)));
        if (parse.error == 0)
            return {SiteReadResult::Loaded, parse.site};
    } catch (const RuntimeError&) {
        // Missing, unreadable or not a regular file: rejected like damaged records, below.
    }
    const int answer =
        ShowAlert(PRINT_CENTRED, "The selected file is NOT a Site File, or is corrupt.",
                  NOT_A_SITE_FILE_BOX, "Try Again", "Quit", "");
    return {answer == ANSWER_TRY_AGAIN ? SiteReadResult::TryAgain : SiteReadResult::NotLoaded, {}};
}
