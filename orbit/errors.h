#pragma once

#include <cstdint>
#include <string>

// A numbered run-time error: raised where a failure happens, caught only where a handler is armed.
struct RuntimeError {
    int16_t number = 0;
    int systemError = 0; // the errno value of a failed system call behind it, else 0
};

inline constexpr int16_t ERR_INVALID_ARGUMENT = 5;    // "Illegal function call"
inline constexpr int16_t ERR_OVERFLOW = 6;            // "Overflow"
inline constexpr int16_t ERR_SUBSCRIPT = 9;           // "Subscript out of range"
inline constexpr int16_t ERR_DIVISION_BY_ZERO = 11;   // "Division by zero"
inline constexpr int16_t ERR_BAD_FILE_NUMBER = 52;    // "Bad file name or number"
inline constexpr int16_t ERR_FILE_NOT_FOUND = 53;     // "File not found"
inline constexpr int16_t ERR_DISK_FULL = 61;          // "Disk full"
inline constexpr int16_t ERR_PAST_END_OF_FILE = 62;   // "Input past end of file"
inline constexpr int16_t ERR_BAD_FILE_NAME = 64;      // "Bad file name"
inline constexpr int16_t ERR_DEVICE_UNAVAILABLE = 68; // "Device unavailable"
inline constexpr int16_t ERR_DISK_NOT_READY = 71;     // "Disk not ready"
inline constexpr int16_t ERR_ACCESS = 75;             // "Path/File access error"
inline constexpr int16_t ERR_PATH_NOT_FOUND = 76;     // "Path not found"

// The text by which error `number` is known; "Unprintable error" for a number not in the table.
[[nodiscard]] std::string ErrorText(int16_t number);

// True for the arithmetic errors 5, 6, 9 and 11.
[[nodiscard]] bool IsMathError(int16_t number);
