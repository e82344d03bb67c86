/*
 * Checks the mapping from system errno values to run-time error numbers with one table of pairs,
 * where several system errors share a number.
 */
#include "orbit/errors.h"
#include "results/file_errors.h"

#include <cerrno>
#include <gtest/gtest.h>

TEST(ErrorFromErrno, MapsEachSystemErrorToItsRunTimeError) {
    struct Case {
        int errnoValue;
        int16_t want;
    };
    // Values without a group of their own, 0 among them, must give ERR_DISK_NOT_READY, so a new
    // group in the mapping needs its rows moved here.
    const Case cases[] = {
        {ENOENT, ERR_FILE_NOT_FOUND},
        {ENOSPC, ERR_DISK_FULL},
        {EDQUOT, ERR_DISK_FULL},
        {EFBIG, ERR_DISK_FULL},
        {ENAMETOOLONG, ERR_BAD_FILE_NAME},
        {EINVAL, ERR_BAD_FILE_NAME},
        {EACCES, ERR_ACCESS},
        {EPERM, ERR_ACCESS},
        {EISDIR, ERR_ACCESS},
        {EROFS, ERR_ACCESS},
        {ETXTBSY, ERR_ACCESS},
        {EEXIST, ERR_ACCESS},
        {ENOTDIR, ERR_PATH_NOT_FOUND},
        {ELOOP, ERR_PATH_NOT_FOUND},
        // anything else is a device that is not ready
        {EIO, ERR_DISK_NOT_READY},
        {EBADF, ERR_DISK_NOT_READY},
        {ENXIO, ERR_DISK_NOT_READY},
        {0, ERR_DISK_NOT_READY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorFromErrno(c.errnoValue), c.want) << "errno " << c.errnoValue;
}
