#include "orbit/errors.h"
#include "orbit/vectors.h"
#include "results/format.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace {

// The magnitude of a finite value in plain decimal: rounded to 15 significant digits, trailing
// zeros dropped, no "0" before the point below 1, the point always present (45 gives "45.").
std::string PlainDecimal(double magnitude) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.14e", magnitude);
    // buffer holds d.dddddddddddddde[+-]x: 15 digits, then the decimal exponent.
    const std::string text = buffer;
    const std::size_t exponentAt = text.find('e');
    std::string digits = text.substr(0, 1) + text.substr(2, exponentAt - 2);
    const int exponent = std::stoi(text.substr(exponentAt + 1));
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (digits.empty())
        return ".";
    // The value is 0.digits times 10 to the power pointAt.
    const int pointAt = exponent + 1;
    const int count = static_cast<int>(digits.size());
    if (pointAt <= 0)
        return "." + std::string(static_cast<std::size_t>(-pointAt), '0') + digits;
    if (pointAt >= count)
        return digits + std::string(static_cast<std::size_t>(pointAt - count), '0') + ".";
    return digits.substr(0, static_cast<std::size_t>(pointAt)) + "." +
           digits.substr(static_cast<std::size_t>(pointAt));
}

// Degrees of an angle in radians, brought into 0..360 (360 itself stays).
double NormalizedDegrees(double radians) {
    double degrees = radians * RAD_TO_DEG;
    NormalizeDegrees(degrees);
    return degrees;
}

} // namespace

std::string FormatFixed(double value, int width) {
    if (!std::isfinite(value))
        throw RuntimeError{ERR_OVERFLOW};
    std::string text = PlainDecimal(std::fabs(value));
    if (std::signbit(value) && text != ".")
        text = "-" + text;
    const int pointColumn = static_cast<int>(text.find('.')) + 1;
    if (pointColumn < 4)
        text = std::string(static_cast<std::size_t>(4 - pointColumn), ' ') + text;
    // Zero-filled, then cut: digits beyond the width are dropped, never rounded.
    const std::size_t length = width > 0 ? static_cast<std::size_t>(width) : 0;
    text += std::string(length, '0');
    return text.substr(0, length);
}

ResultTexts MakeResultTexts(const ElementSet& elements) {
    if (elements.epochYear < 0 || elements.epochYear > 99)
        throw RuntimeError{ERR_SUBSCRIPT};
    const double revolutionsPerDayPerRadianPerMinute = 720.0 / PI;
    ResultTexts texts;
    texts.year = {static_cast<char>('0' + elements.epochYear / 10),
                  static_cast<char>('0' + elements.epochYear % 10)};
    texts.day = FormatFixed(elements.epochDay, 12);
    texts.meanMotion = FormatFixed(elements.meanMotion * revolutionsPerDayPerRadianPerMinute, 12);
    texts.meanAnomaly = FormatFixed(NormalizedDegrees(elements.meanAnomaly), 8);
    texts.eccentricity = FormatFixed(elements.eccentricity, 11).substr(4);
    texts.inclination = FormatFixed(elements.inclination * RAD_TO_DEG, 8);
    texts.argPerigee = FormatFixed(NormalizedDegrees(elements.argPerigee), 8);
    texts.raan = FormatFixed(NormalizedDegrees(elements.raan), 8);
    return texts;
}
