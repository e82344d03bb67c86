/*
 * Opens a path, checks the kind and size of what it names, and only then gathers the bytes in
 * pieces. Failures are recorded in the returned struct, beside any bytes read before them.
 */
#include "site/site_reader.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The bytes of the open file `fd` into `read`, no more than one past the limit.
void ReadOpenFile(int fd, SiteFileBytes& read) {
    char buffer[8192];
    while (true) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal that arrives before any data is no failure, so the read is repeated.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            read.systemError = errno;
            return;
        }
        if (got == 0)
            return;
        read.bytes.append(buffer, static_cast<std::size_t>(got));
        // Exactly 1048576 bytes still pass, here and in the st_size test.
        if (read.bytes.size() > MAX_SITE_FILE_BYTES) { // the file grew while being read
            read.tooLarge = true;
            return;
        }
    }
}

} // namespace

SiteFileBytes ReadSiteFileBytes(const std::string& path, bool regularOnly) {
    SiteFileBytes read;
    const int fd =
        open(path.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC | (regularOnly ? O_NONBLOCK : 0));
    if (fd < 0) {
        read.systemError = errno;
        return read;
    }
    struct stat status {};
    // Querying the descriptor, not the path, ensures the file checked is the one read, even if the
    // path is replaced meanwhile.
    if (fstat(fd, &status) != 0) {
        read.systemError = errno;
    } else if (S_ISDIR(status.st_mode)) {
        read.directory = true;
    } else if (S_ISREG(status.st_mode) &&
               status.st_size > static_cast<off_t>(MAX_SITE_FILE_BYTES)) {
        read.tooLarge = true;
    } else {
        read.regular = S_ISREG(status.st_mode);
        if (read.regular || !regularOnly)
            ReadOpenFile(fd, read);
    }
    close(fd);
    return read;
}
