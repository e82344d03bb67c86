#pragma once

#include <streambuf>

// Endless NUL bytes, as /dev/zero gives: the readers must stop at the first.
struct EndlessZeros : std::streambuf {
    int_type underflow() override {
        setg(zeros, zeros, zeros + sizeof zeros);
        return 0;
    }
    char zeros[4096] = {};
};
