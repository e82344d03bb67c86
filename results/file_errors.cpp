/*
 * Sorts the system's errno values into the few run-time error numbers the save form has alert
 * texts for.
 */
#include "results/file_errors.h"

#include "orbit/errors.h"

#include <cerrno>

int16_t ErrorFromErrno(int errnoValue) {
    switch (errnoValue) {
    case ENOENT:
        return ERR_FILE_NOT_FOUND;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ERR_DISK_FULL;
    case ENAMETOOLONG:
    case EINVAL:
        return ERR_BAD_FILE_NAME;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EEXIST:
        return ERR_ACCESS;
    case ENOTDIR:
    case ELOOP:
        return ERR_PATH_NOT_FOUND;
    default:
        return ERR_DISK_NOT_READY;
    }
}

RuntimeError FileError(int errnoValue) {
    // The errno value stays with the number, so SaveErrorText can still give the system's own text
    // for 71.
    return RuntimeError{ErrorFromErrno(errnoValue), errnoValue};
}
