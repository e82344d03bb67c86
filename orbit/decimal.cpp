#include "orbit/decimal.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

// Plain decimal writing of a finite magnitude with at most `significant` digits, rounded.
// std::to_chars writes as printf does in the "C" locale, whatever the process's locale.
std::string PlainDigits(double magnitude, int significant) {
    if (!std::isfinite(magnitude))
        return "";
    magnitude = std::fabs(magnitude);
    if (magnitude == 0)
        return "0";
    // Scientific writing rounds the exact binary value to the wanted digits: d.ddd...e±x.
    char buffer[40];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                       std::chars_format::scientific, significant - 1);
    const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t e = scientific.find('e');
    std::string mantissa;
    for (const char c : scientific.substr(0, e))
        if (c != '.')
            mantissa += c;
    int exponent = 0;
    const std::string_view exponentText = scientific.substr(e + 1);
    const std::size_t skip = exponentText.front() == '+' ? 1 : 0;
    std::from_chars(exponentText.data() + skip, exponentText.data() + exponentText.size(),
                    exponent);
    while (mantissa.size() > 1 && mantissa.back() == '0')
        mantissa.pop_back();
    const int before = exponent + 1; // digits before the point
    if (before <= 0)
        return "." + std::string(static_cast<std::size_t>(-before), '0') + mantissa;
    const std::size_t wholeDigits = static_cast<std::size_t>(before);
    if (wholeDigits >= mantissa.size())
        return mantissa + std::string(wholeDigits - mantissa.size(), '0');
    return mantissa.substr(0, wholeDigits) + "." + mantissa.substr(wholeDigits);
}

} // namespace

std::string MagnitudeDigits(float magnitude) {
    return PlainDigits(static_cast<double>(magnitude), 7);
}

std::string MagnitudeDigits(double magnitude) {
    return PlainDigits(magnitude, 15);
}
