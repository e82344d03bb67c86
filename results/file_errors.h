#pragma once

#include "orbit/errors.h"

#include <cstdint>

// The run-time error of a failed file operation, from the system's errno value: 53 a missing
// file; 61 a full disk, an exceeded quota or the file size limit; 64 a name too long or
// invalid; 75 access refused, a read-only file system, a directory or a busy or existing file
// where a file is meant; 76 a path component that is not a directory or a loop of links; 71
// ("Disk not ready") for any other value.
[[nodiscard]] int16_t ErrorFromErrno(int errnoValue);

// The run-time error ErrorFromErrno names, carrying the errno value itself for its text.
[[nodiscard]] RuntimeError FileError(int errnoValue);
