#pragma once

// A numeric locale whose decimal point is not ".", for the tests that numbers come out alike in
// every locale: ps_AF.UTF-8, whose decimal point is U+066B (two bytes in UTF-8). Few systems
// have it installed, so it is built with localedef from the system's locale sources.

#include <string>

// While it lives, the process's numeric locale is ps_AF.UTF-8, built into a scratch directory
// under /tmp; afterwards the numeric locale is "C" again and the directory is gone.
class ForeignNumericLocale {
  public:
    ForeignNumericLocale();
    ~ForeignNumericLocale();
    ForeignNumericLocale(const ForeignNumericLocale&) = delete;
    ForeignNumericLocale& operator=(const ForeignNumericLocale&) = delete;

    // True when there is no localedef to build the locale with: the test skips.
    [[nodiscard]] bool LocaledefMissing() const;
    // "" when the locale is in force with its two-byte decimal point, else what went wrong.
    [[nodiscard]] const std::string& Failure() const;

  private:
    std::string directory_;
    std::string failure_;
    bool localedefMissing_ = false;
};
