#include "entry/checks.h"

// Placeholder until the field checks land.
std::string CheckAngleText(std::string&, double&, int16_t) { return "OK"; }
std::string CheckHeightText(std::string&, double&, int16_t) { return "OK"; }
std::string CheckDateText(const std::string&, int16_t&, int16_t&, int16_t&, std::string&,
                          MonthLengths&) {
    return "OK";
}
std::string CheckTimeText(const std::string&, int16_t&, int16_t&, double&, std::string&) {
    return "OK";
}
void SetFebruaryLength(int16_t, MonthLengths&) {}
std::string MagnitudeDigits(float) { return "0"; }
std::string MagnitudeDigits(double) { return "0"; }
