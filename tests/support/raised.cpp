/*
 * Turns a thrown RuntimeError into its number; other exceptions pass through.
 */
#include "tests/support/raised.h"

#include "orbit/errors.h"

int RaisedNumber(const std::function<void()>& call) {
    try {
        call();
    } catch (const RuntimeError& error) {
        return error.number;
    }
    return 0;
}
