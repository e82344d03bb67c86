#include "orbit/checked.h"

#include "orbit/errors.h"

// Out of line and cold: the checks that call them stay small where they are inlined.

void RaiseInvalidArgument() {
    throw RuntimeError{ERR_INVALID_ARGUMENT};
}

void RaiseOverflow() {
    throw RuntimeError{ERR_OVERFLOW};
}

void RaiseDivisionByZero() {
    throw RuntimeError{ERR_DIVISION_BY_ZERO};
}
