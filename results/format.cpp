/*
 * Turns an element set into fixed-width texts. MakeResultTexts converts the units, brings the
 * angles other than the inclination into one turn, and passes each value but the year through
 * FormatFixed, which pads, fills and cuts.
 */
#include "results/format.h"

#include "orbit/decimal.h"
#include "orbit/errors.h"
#include "orbit/vectors.h"

#include <cmath>
#include <string>

namespace {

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
    // The digits of 15 significant, with the point always present: 45 is "45.", 0 is ".".
    std::string text = MagnitudeDigits(value);
    if (text == "0")
        text = ".";
    else if (text.find('.') == std::string::npos)
        text += ".";
    // The test against "." keeps a negative zero from becoming "-.".
    if (std::signbit(value) && text != ".")
        text = "-" + text;
    const int pointColumn = static_cast<int>(text.find('.')) + 1;
    // The sign counts as a column: -5.25 has its point in column 3 and gets one blank. Four or
    // more characters before the point get none, and the point moves right.
    if (pointColumn < 4)
        text = std::string(static_cast<std::size_t>(4 - pointColumn), ' ') + text;
    // Zero-filled, then cut: digits beyond the width are dropped, never rounded.
    const std::size_t length = width > 0 ? static_cast<std::size_t>(width) : 0;
    text += std::string(length, '0');
    return text.substr(0, length);
}

ResultTexts MakeResultTexts(const ElementSet& elements) {
    // Tested before the digits are made, since two characters hold only 0..99; 7 becomes "07".
    if (elements.epochYear < 0 || elements.epochYear > 99)
        throw RuntimeError{ERR_SUBSCRIPT};
    ResultTexts texts;
    texts.year = {static_cast<char>('0' + elements.epochYear / 10),
                  static_cast<char>('0' + elements.epochYear % 10)};
    texts.day = FormatFixed(elements.epochDay, 12);
    texts.meanMotion =
        FormatFixed(elements.meanMotion * REVOLUTIONS_PER_DAY_PER_RADIAN_PER_MINUTE, 12);
    texts.meanAnomaly = FormatFixed(NormalizedDegrees(elements.meanAnomaly), 8);
    // Drops the three columns before the point and the point itself, leaving 11 - 4 = 7 digits.
    texts.eccentricity = FormatFixed(elements.eccentricity, 11).substr(4);
    texts.inclination = FormatFixed(elements.inclination * RAD_TO_DEG, 8);
    texts.argPerigee = FormatFixed(NormalizedDegrees(elements.argPerigee), 8);
    texts.raan = FormatFixed(NormalizedDegrees(elements.raan), 8);
    return texts;
}
