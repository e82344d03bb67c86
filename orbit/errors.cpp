/*
 * Gives the numbers carried by RuntimeError their texts and tells the arithmetic ones from the
 * rest.
 */
#include "orbit/errors.h"

std::string ErrorText(int16_t number) {
    switch (number) {
    case ERR_INVALID_ARGUMENT:
        return "Illegal function call";
    case ERR_OVERFLOW:
        return "Overflow";
    case ERR_SUBSCRIPT:
        return "Subscript out of range";
    case ERR_DIVISION_BY_ZERO:
        return "Division by zero";
    case ERR_BAD_FILE_NUMBER:
        return "Bad file name or number";
    case ERR_FILE_NOT_FOUND:
        return "File not found";
    case ERR_DISK_FULL:
        return "Disk full";
    case ERR_PAST_END_OF_FILE:
        return "Input past end of file";
    case ERR_BAD_FILE_NAME:
        return "Bad file name";
    case ERR_DEVICE_UNAVAILABLE:
        return "Device unavailable";
    case ERR_DISK_NOT_READY:
        return "Disk not ready";
    case ERR_ACCESS:
        return "Path/File access error";
    case ERR_PATH_NOT_FOUND:
        return "Path not found";
    // Also reached by 0, the number of a RuntimeError left at its default.
    default:
        return "Unprintable error";
    }
}

// Goes by the number alone: the 5 that ComputeElements throws for a hyperbola counts just as the 5
// of a negative square root does.
bool IsMathError(int16_t number) {
    return number == ERR_INVALID_ARGUMENT || number == ERR_OVERFLOW || number == ERR_SUBSCRIPT ||
           number == ERR_DIVISION_BY_ZERO;
}
