#pragma once

// A stand-in terminal for the benchmarks: the ncurses backend writes into a temporary file,
// whose size counts the bytes it sent, on an 80x25 xterm with a UTF-8 locale.

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

// The backend's output file and its input, /dev/null.
struct FileTerminal {
    std::FILE* output = std::tmpfile();
    std::FILE* input = std::fopen("/dev/null", "r");
};

// The bytes written into the output file so far.
[[nodiscard]] inline long BytesWritten(const FileTerminal& file) {
    struct stat info = {};
    fstat(fileno(file.output), &info);
    return static_cast<long>(info.st_size);
}

// Closes both files.
inline void CloseFileTerminal(FileTerminal& file) {
    std::fclose(file.output);
    std::fclose(file.input);
}

// The terminal type, size and locale the backend finds when it starts.
inline void PrepareEnvironment() {
    setenv("TERM", "xterm-256color", 1);
    setenv("LINES", "25", 1);
    setenv("COLUMNS", "80", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
}
