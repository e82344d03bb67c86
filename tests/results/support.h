#pragma once

#include "tests/support/raised.h"
#include "ui/headless.h"

#include <string>

// Helpers shared by the results tests: temporary directories, files, raised error numbers and
// what the screen shows.

// A fresh directory under /tmp for one test, removed with everything in it when the test ends.
struct TempDir {
    std::string path; // without a trailing "/"
};

// Makes the directory; fails the test when it cannot.
[[nodiscard]] TempDir MakeTempDir();

// Removes the directory and its contents.
void RemoveTempDir(const TempDir& dir);

// Removes one file, if it is there.
void RemoveFile(const std::string& path);

// Writes `bytes` to a file, replacing it; fails the test when it cannot.
void WriteFile(const std::string& path, const std::string& bytes);

// The whole content of an ordinary file, or "" when there is none or it cannot be read.
[[nodiscard]] std::string ReadFile(const std::string& path);

// `count` blanks.
[[nodiscard]] std::string Blanks(int count);

// Whether the screen as it stands now shows `text` anywhere.
[[nodiscard]] bool Shows(const HeadlessScreen& screen, const std::string& text);
