/*
 * Builds a locale with a foreign decimal point in a scratch directory, points glibc at it and
 * switches LC_NUMERIC over. The constructor stops at the first step that fails and leaves the
 * reason in failure_, so a test must check Failure() before relying on the locale. Both the locale
 * and the environment variable affect the whole process.
 */
#include "tests/support/foreign_locale.h"

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <unistd.h>

namespace {

const std::string_view ARABIC_DECIMAL_SEPARATOR = "\xD9\xAB"; // U+066B in UTF-8

} // namespace

ForeignNumericLocale::ForeignNumericLocale() {
    if (std::system("command -v localedef >/dev/null 2>&1") != 0) {
        localedefMissing_ = true;
        failure_ = "localedef not found";
        return;
    }
    char pattern[] = "/tmp/tarnex-locale-XXXXXX";
    if (mkdtemp(pattern) == nullptr) {
        failure_ = "cannot make a scratch directory";
        return;
    }
    directory_ = pattern;
    // glibc looks the name up with its code set normalised: "ps_AF.UTF-8" as "ps_AF.utf8".
    // -c writes the locale despite the warnings some locale sources give.
    const std::string command =
        "localedef -c -i ps_AF -f UTF-8 " + directory_ + "/ps_AF.utf8 >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // Judged by the output, since the exit status may reflect mere warnings.
    if (!std::filesystem::exists(directory_ + "/ps_AF.utf8")) {
        failure_ = "localedef could not build ps_AF.UTF-8 (status " + std::to_string(status) +
                   "): are the locale sources (package locales) installed?";
        return;
    }
    // Must precede setlocale, which searches this path.
    setenv("LOCPATH", directory_.c_str(), 1);
    if (std::setlocale(LC_NUMERIC, "ps_AF.UTF-8") == nullptr) {
        failure_ = "setlocale refused the locale built in " + directory_;
        return;
    }
    if (std::localeconv()->decimal_point != ARABIC_DECIMAL_SEPARATOR)
        failure_ = "the locale's decimal point is not U+066B";
}

ForeignNumericLocale::~ForeignNumericLocale() {
    std::setlocale(LC_NUMERIC, "C");
    unsetenv("LOCPATH");
    // Empty when no scratch directory was made.
    if (!directory_.empty()) {
        // Keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
}

bool ForeignNumericLocale::LocaledefMissing() const {
    return localedefMissing_;
}

const std::string& ForeignNumericLocale::Failure() const {
    return failure_;
}
