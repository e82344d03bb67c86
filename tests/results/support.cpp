/*
 * Scratch directories and whole-file access for tests: a failed creation or write is recorded as a
 * test failure without stopping the test, while removal and reading ignore errors.
 */
#include "tests/results/support.h"

#include "orbit/errors.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

TempDir MakeTempDir() {
    std::string pattern = "/tmp/tnx_res_XXXXXX";
    // mkdtemp replaces the X's in place, so it needs a writable, NUL-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = mkdtemp(buffer.data());
    EXPECT_NE(made, nullptr) << "mkdtemp failed";
    return TempDir{made == nullptr ? std::string() : std::string(made)};
}

void RemoveTempDir(const TempDir& dir) {
    // Empty when MakeTempDir failed.
    if (dir.path.empty())
        return;
    std::error_code ignored;
    // Deleting entries needs the owner's write and search rights on the directory; this restores
    // them at the top level only.
    std::filesystem::permissions(dir.path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir.path, ignored);
}

void RemoveFile(const std::string& path) {
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    EXPECT_TRUE(out.good()) << "cannot write " << path;
}

std::string ReadFile(const std::string& path) {
    std::error_code ignored;
    // Opening a FIFO could block waiting for a writer.
    if (!std::filesystem::is_regular_file(path, ignored))
        return "";
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Blanks(int count) {
    // `count` must not be negative: the cast would make it a huge length and the constructor would
    // throw.
    return std::string(static_cast<std::size_t>(count), ' ');
}

bool Shows(const HeadlessScreen& screen, const std::string& text) {
    return screen.All().find(text) != std::string::npos;
}
