#include "results/element_file.h"

#include "orbit/errors.h"
#include "results/file_errors.h"
#include "results/filespec.h"

#include <cerrno>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

namespace {

// A descriptor that is closed once, on every way out, and whether opening it made the file.
struct OpenFile {
    int fd = -1;
    bool created = false;
};

// Opens the file for appending, creating it when missing, and without waiting on a FIFO or a
// device that has no reader. Raises 76 when a directory of the path is missing.
OpenFile OpenForAppending(const std::string& path) {
    const int flags = O_WRONLY | O_APPEND | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = open(path.c_str(), flags);
    bool created = false;
    if (fd < 0 && errno == ENOENT) {
        // Made here, so that a save that fails can take away the file it made.
        fd = open(path.c_str(), flags | O_CREAT | O_EXCL, 0644);
        created = fd >= 0;
        if (fd < 0 && errno == EEXIST)
            fd = open(path.c_str(), flags); // made by someone else meanwhile
    }
    if (fd >= 0)
        return {fd, created};
    // With O_CREAT a missing name is made, so ENOENT means a missing directory on the way.
    if (errno == ENOENT)
        throw RuntimeError{ERR_PATH_NOT_FOUND};
    if (errno == ENXIO)
        throw RuntimeError{ERR_ACCESS}; // a FIFO or socket with nobody at the other end
    throw FileError(errno);
}

// Only ordinary files and character devices that are not terminals take the lines: anything
// else would block, scatter the lines or write onto the screen.
bool IsWritableTarget(int fd, const struct stat& status) {
    if (S_ISREG(status.st_mode))
        return true;
    return S_ISCHR(status.st_mode) && isatty(fd) == 0;
}

// One write(2) of `block`, retried when interrupted; errno as the write left it. A write past
// the file size limit (ulimit -f) raises SIGXFSZ, which would end the program and lose the
// case: ignored for the write, the limit makes it fail with EFBIG or stop short instead.
ssize_t WriteOnce(int fd, const std::string& block) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    struct sigaction saved {};
    const bool replaced = sigaction(SIGXFSZ, &ignore, &saved) == 0;
    ssize_t written = -1;
    do {
        written = write(fd, block.data(), block.size());
    } while (written < 0 && errno == EINTR);
    const int writeErrno = errno;
    if (replaced)
        sigaction(SIGXFSZ, &saved, nullptr);
    errno = writeErrno;
    return written;
}

// Writes all of `block`, or raises after cutting an ordinary file back to `originalSize`.
void WriteBlock(int fd, const std::string& block, bool ordinaryFile, off_t originalSize) {
    const ssize_t written = WriteOnce(fd, block);
    const int writeErrno = errno;
    if (written == static_cast<ssize_t>(block.size()))
        return;
    // The failure of the write is what is reported; cutting back is the best that can be done.
    if (ordinaryFile)
        std::ignore = ftruncate(fd, originalSize);
    if (written >= 0)
        throw RuntimeError{ERR_DISK_FULL}; // a short write: no room for the rest
    throw FileError(writeErrno);
}

void CloseQuietly(OpenFile& file) {
    if (file.fd >= 0)
        std::ignore = close(file.fd); // already failing: the first error is the one reported
    file.fd = -1;
}

void WriteAndClose(OpenFile& file, const std::string& block) {
    struct stat status {};
    if (fstat(file.fd, &status) != 0)
        throw FileError(errno);
    if (!IsWritableTarget(file.fd, status))
        throw RuntimeError{ERR_ACCESS};
    const bool ordinaryFile = S_ISREG(status.st_mode);
    WriteBlock(file.fd, block, ordinaryFile, status.st_size);
    if (ordinaryFile && fsync(file.fd) != 0) {
        const int syncErrno = errno;
        std::ignore = ftruncate(file.fd, status.st_size); // the lines may not have reached the disk
        throw FileError(syncErrno);
    }
    const int fd = file.fd;
    file.fd = -1;
    if (close(fd) != 0)
        throw FileError(errno);
}

} // namespace

std::string FitToWidth(const std::string& text, std::size_t width) {
    std::string fitted = text.substr(0, width);
    fitted.resize(width, ' ');
    return fitted;
}

ElementLines BuildElementLines(const std::string& name, const std::string& identifier,
                               const ResultTexts& texts) {
    const std::string id = FitToWidth(identifier, 6);
    ElementLines lines;
    lines.nameLine = FitToWidth(name, 20);
    lines.line1 = "1 " + id + std::string(10, ' ') + texts.year + texts.day + "  " + "." +
                  std::string(8, '0') + std::string(19, ' ') + "0" + std::string(5, ' ') + "1";
    lines.line2 = "2 " + id.substr(0, 5) + " " + texts.inclination + " " + texts.raan + " " +
                  texts.eccentricity + " " + texts.argPerigee + " " + texts.meanAnomaly +
                  texts.meanMotion + std::string(5, ' ') + "1";
    return lines;
}

std::string ElementBlock(const ElementLines& lines) {
    return lines.nameLine + "\r\n" + lines.line1 + "\r\n" + lines.line2 + "\r\n";
}

void AppendElementLines(const std::string& fileSpec, const ElementLines& lines) {
    const std::string path = HostPath(fileSpec);
    const std::string block = ElementBlock(lines);
    OpenFile file = OpenForAppending(path);
    try {
        WriteAndClose(file, block);
    } catch (const RuntimeError&) {
        CloseQuietly(file);
        if (file.created)
            std::ignore = unlink(path.c_str()); // a failed save leaves no file of its own
        throw;
    }
}
