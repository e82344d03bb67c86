#include "commands/field_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

// The digits of `value` with `decimals` after the point into [first, last), as
// std::to_chars(fixed) writes them, found with integers when the decision between the two
// nearest last digits is clear: the scaled value is within a few units of its last bit of the
// exact product, so a fraction that far from one half rounds as the exact one does. Values that
// large, that many decimals or that near a tie go to std::to_chars.
std::to_chars_result FixedDigits(char* first, char* last, double value, int decimals) {
    static const double POWERS[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double magnitude = std::fabs(value);
    if (decimals < 0 || decimals > 9 || !(magnitude < 1e6))
        return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
    const double scaled = magnitude * POWERS[decimals]; // below 10^15 < 2^50
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole; // exact
    if (std::fabs(fraction - 0.5) <= scaled * 0x1p-50 + 0x1p-60)
        return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
    const auto rounded = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    const auto unit = static_cast<uint64_t>(POWERS[decimals]);
    char* at = first;
    if (std::signbit(value)) // printf's "-0.0000" for a negative value that rounds to 0
        *at++ = '-';
    at = std::to_chars(at, last, rounded / unit).ptr;
    if (decimals == 0)
        return {at, std::errc()};
    *at++ = '.';
    uint64_t rest = rounded % unit;
    for (int i = decimals - 1; i >= 0; --i, rest /= 10)
        at[i] = static_cast<char>('0' + rest % 10);
    return {at + decimals, std::errc()};
}

} // namespace

void AppendPadded(std::string& out, std::string_view text, int width, bool left) {
    const std::size_t pad = text.size() < static_cast<std::size_t>(width)
                                ? static_cast<std::size_t>(width) - text.size()
                                : 0;
    if (!left)
        out.append(pad, ' ');
    out.append(text);
    if (left)
        out.append(pad, ' ');
}

void AppendFixed(std::string& out, double value, int width, int decimals, bool zeros) {
    char digits[400];
    const std::to_chars_result end =
        std::isfinite(value) ? FixedDigits(digits, digits + sizeof digits, value, decimals)
                             : std::to_chars_result{digits, std::errc::value_too_large};
    if (end.ec != std::errc()) { // not finite, or beyond the buffer: printf's own words
        const int size = std::snprintf(digits, sizeof digits, zeros ? "%0*.*f" : "%*.*f", width,
                                       decimals, value);
        out.append(digits, static_cast<std::size_t>(std::clamp(size, 0, 399)));
        return;
    }
    const std::string_view text(digits, static_cast<std::size_t>(end.ptr - digits));
    if (!zeros || text.size() >= static_cast<std::size_t>(width)) {
        AppendPadded(out, text, width);
        return;
    }
    const std::size_t sign = text.front() == '-' ? 1 : 0;
    out.append(text.substr(0, sign));
    out.append(static_cast<std::size_t>(width) - text.size(), '0');
    out.append(text.substr(sign));
}

void AppendZeroPadded(std::string& out, int value, int digits) {
    char text[16];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    const std::string_view written(text, static_cast<std::size_t>(end.ptr - text));
    const std::size_t sign = value < 0 ? 1 : 0; // the sign counts in the width, as in printf
    out.append(written.substr(0, sign));
    if (written.size() < static_cast<std::size_t>(digits))
        out.append(static_cast<std::size_t>(digits) - written.size(), '0');
    out.append(written.substr(sign));
}
