/*
 * Converts single fields of element-set lines between text and numbers. The parsers return nothing
 * for text of the wrong shape, and ExponentField and FixedField do so for a value that does not
 * fit its columns. Trimmed and Digits carry much of the parsing, ZeroFilled the catalogue numbers
 * and very small exponent values. Decimals pass through from_chars and to_chars, so the process
 * locale does not change the point.
 */
#include "elsets/fields.h"

#include <array>
#include <charconv>
#include <cmath>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The value of the digits of `text`, all of which must be digits.
std::optional<long long> Digits(std::string_view text) {
    // At most 18 digits, so that value cannot overflow: 10^18 - 1 fits in a long long. An empty
    // field is refused, not read as 0.
    if (text.empty() || text.size() > 18)
        return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Alpha-5 letters: A = 10 ... Z = 33, skipping I and O (they look like 1 and 0).
const std::string_view ALPHA5_LETTERS = "ABCDEFGHJKLMNPQRSTUVWXYZ";

} // namespace

int LineChecksum(std::string_view line) {
    int sum = 0;
    // A shorter line is summed to its end, and column 69, where the checksum itself stands, is
    // left out. Other characters add nothing: "1-2A" gives 1 + 1 + 2 = 4.
    for (const char c : line.substr(0, 68)) {
        if (IsDigit(c))
            sum += c - '0';
        else if (c == '-')
            sum += 1;
    }
    return sum % 10;
}

std::optional<int> ParseCatalogNumber(std::string_view field) {
    if (field.size() != 5)
        return std::nullopt;
    const std::size_t letter = ALPHA5_LETTERS.find(field[0]);
    if (letter != std::string_view::npos) {
        // The four columns after the letter are not trimmed, so a blank among them is refused. B
        // is at index 1: "B0007" gives (10 + 1) * 10000 + 7 = 110007.
        const std::optional<long long> rest = Digits(field.substr(1));
        if (!rest)
            return std::nullopt;
        return static_cast<int>((10 + letter) * 10000 + *rest);
    }
    const std::optional<long long> number = Digits(Trimmed(field));
    // Trimmed has removed blanks on both sides, so a trailing one is looked for in the field
    // itself: "    5" is 5, "5    " is refused.
    if (!number || field.back() == ' ')
        return std::nullopt;
    return static_cast<int>(*number);
}

std::string ZeroFilled(long long value, int width) {
    std::string digits(static_cast<std::size_t>(width), '0');
    // Filled from the right; a value with more than width digits would lose its leading ones.
    for (int i = width - 1; i >= 0 && value > 0; --i, value /= 10)
        digits[static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
    return digits;
}

std::string CatalogNumberField(int number) {
    if (number < 100000)
        return ZeroFilled(number, 5);
    // 123456 gives 123456 / 10000 - 10 = 2, the letter C, then 3456: "C3456". From 340000 on the
    // index would run past Z.
    return ALPHA5_LETTERS[static_cast<std::size_t>(number / 10000 - 10)] +
           ZeroFilled(number % 10000, 4);
}

std::optional<double> ParseDecimal(std::string_view field) {
    std::string_view text = Trimmed(field);
    bool negative = false;
    // The sign is taken off here because from_chars does not accept a leading plus. The digit
    // checks below then refuse a second sign, a second point, and words such as inf that
    // from_chars would read.
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    const std::size_t point = text.find('.');
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
    if (whole.size() + fraction.size() == 0)
        return std::nullopt;
    for (const char c : whole)
        if (!IsDigit(c))
            return std::nullopt;
    for (const char c : fraction)
        if (!IsDigit(c))
            return std::nullopt;
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return negative ? -value : value;
}

std::optional<double> ParseExponentField(std::string_view field) {
    if (field.size() == 8) {
        if (field[0] != ' ' && field[0] != '-' && field[0] != '+')
            return std::nullopt;
    } else if (field.size() != 7) {
        return std::nullopt;
    }
    const bool negative = field.size() == 8 && field[0] == '-';
    const std::string_view body = field.substr(field.size() - 7); // DDDDD, sign, digit
    const std::optional<long long> mantissa = Digits(body.substr(0, 5));
    const char exponentSign = body[5];
    if (!mantissa || (exponentSign != '-' && exponentSign != '+') || !IsDigit(body[6]))
        return std::nullopt;
    const int exponent = (exponentSign == '-' ? -1 : 1) * (body[6] - '0');
    // "-11606-4" gives 11606 / 100000 * 10^-4 = 0.000011606, negated on return.
    const double value = static_cast<double>(*mantissa) / 100000.0 * std::pow(10.0, exponent);
    return negative ? -value : value;
}

std::optional<std::string> ExponentField(double value) {
    if (!std::isfinite(value))
        return std::nullopt;
    const double magnitude = std::fabs(value);
    if (magnitude < 1.0e-14)
        return std::string(" 00000-0");
    // d.dddde+XX, correctly rounded to 5 digits: the mantissa 0.ddddd and exponent XX + 1.
    std::array<char, 32> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), magnitude,
                                      std::chars_format::scientific, 4);
    const std::string_view written(text.data(), static_cast<std::size_t>(result.ptr - text.data()));
    const std::size_t e = written.find('e');
    int exponent = 0;
    // from_chars takes a minus but no plus, so a plus is stepped over. Adding 1 then moves the
    // point: 0.00012345 is written 1.2345e-04 and becomes the digits 12345 with exponent -3.
    std::from_chars(written.data() + e + 1 + (written[e + 1] == '+'),
                    written.data() + written.size(), exponent);
    exponent += 1;
    std::string digits = std::string(written.substr(0, 1)) + std::string(written.substr(2, 4));
    // Tested after rounding, so 999999999, which rounds to 1.0000e+09, is refused too.
    if (exponent > 9)
        return std::nullopt;
    if (exponent < -9) { // no exponent for it: fewer digits at 10^-9
        // The exponent is held at -9 and the mantissa gets leading zeros: 1.2e-12 times 10^14 is
        // 120, written " 00120-9".
        const long long scaled = std::llround(magnitude * 1.0e14);
        if (scaled == 0)
            return std::string(" 00000-0");
        digits = ZeroFilled(scaled, 5);
        exponent = -9;
    }
    std::string out;
    out += value < 0 ? '-' : ' ';
    out += digits;
    // A zero exponent gets a minus: 0.5 becomes " 50000-0".
    out += exponent > 0 ? '+' : '-';
    out += static_cast<char>('0' + (exponent < 0 ? -exponent : exponent));
    return out;
}

std::optional<std::string> FixedField(double value, int decimals, int width) {
    if (!std::isfinite(value))
        return std::nullopt;
    std::array<char, 64> text{};
    const auto result = std::to_chars(text.data(), text.data() + text.size(), value,
                                      std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return std::nullopt;
    const std::string written(text.data(), result.ptr);
    // The sign and the point count as columns: 34.2682 with 4 decimals takes 7, so a width of 8
    // puts one blank before it.
    if (static_cast<int>(written.size()) > width)
        return std::nullopt;
    return std::string(static_cast<std::size_t>(width) - written.size(), ' ') + written;
}
