#include "entry/checks.h"

#include "orbit/decimal.h"
#include "orbit/time.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include <system_error>
#include <tuple>

namespace {

const std::string MESSAGE_OK = "OK";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Blanks, tabs and line feeds are skipped wherever they stand when a number is read.
bool IsSkipped(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

// The text without its leading blanks.
void RemoveLeadingBlanks(std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
}

// Decimal digits with at most one point, already stripped of sign and blanks, as a double.
// from_chars ignores the locale (a program that sets LC_ALL may have "," as its point). A value
// too large for a double saturates at its largest value, one too small reads as 0: the bounds of
// every check refuse the first and accept the second as the user would expect.
double DecimalValue(const std::string& digits) {
    double value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                              std::chars_format::fixed);
    std::ignore = end; // the digits were gathered so that all of them are read
    if (error == std::errc::result_out_of_range) {
        const std::size_t point = digits.find('.');
        const std::string_view whole = std::string_view(digits).substr(0, point);
        value = whole.find_first_not_of('0') == std::string_view::npos
                    ? 0.0
                    : std::numeric_limits<double>::max();
    }
    return value;
}

// The value the text reads as: blanks skipped anywhere, an optional sign, digits with at most one
// point; reading stops at the first character that cannot continue the number, and a text with
// no digits reads as 0.
double ReadValue(const std::string& text) {
    std::string digits;
    bool negative = false;
    bool signAllowed = true;
    bool pointSeen = false;
    bool anyDigit = false;
    for (const char c : text) {
        if (IsSkipped(c))
            continue;
        if (signAllowed && (c == '+' || c == '-')) {
            negative = c == '-';
        } else if (IsDigit(c)) {
            digits += c;
            anyDigit = true;
        } else if (c == '.' && !pointSeen) {
            digits += c;
            pointSeen = true;
        } else {
            break;
        }
        signAllowed = false;
    }
    if (!anyDigit)
        return 0.0;
    const double magnitude = DecimalValue(digits);
    return negative ? -magnitude : magnitude;
}

// A non-negative magnitude rounded to a 32-bit float; one beyond the float's range saturates at
// its largest value (the conversion itself would be undefined there), which every bound refuses.
float SingleMagnitude(double magnitude) {
    if (magnitude > static_cast<double>(std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::max();
    return static_cast<float>(magnitude);
}

// `digits` written over `pattern` from position `start` (from 1); what would pass the pattern's
// end is dropped, so decimals are cut, not rounded.
std::string Overwrite(std::string pattern, const std::string& digits, std::size_t start) {
    for (std::size_t i = 0; i < digits.size() && start - 1 + i < pattern.size(); ++i)
        pattern[start - 1 + i] = digits[i];
    return pattern;
}

// The value of a group of decimal digits; saturates at the largest 16-bit value, so that no
// length of group overflows (every caller has bounded the length before).
int16_t GroupValue(const std::string& digits) {
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int16_t>::max())
            return std::numeric_limits<int16_t>::max();
    }
    return static_cast<int16_t>(value);
}

// A group of one or two digits padded on the left with "0" to two.
std::string TwoDigits(const std::string& digits) {
    return digits.size() == 1 ? "0" + digits : digits;
}

struct AngleField {
    const char* name;
    double bound;        // degrees, inclusive
    const char* pattern; // the sign goes in front of it
    std::size_t base;    // start position of two-digit degrees
};

// Any code but those of the table is taken as the latitude, so that a wrong call still answers
// with a message of the table.
AngleField AngleFieldOf(int16_t fieldCode) {
    switch (fieldCode) {
    case CODE_DECLINATION:
        return {"Declination", 90, " 0.0000", 1};
    case CODE_ELEVATION:
        return {"Elevation", 90, " 0.0000", 1};
    case CODE_LONGITUDE:
        return {"Longitude", 180, "  0.0000", 2};
    case CODE_AZIMUTH:
        return {"Azimuth", 360, "  0.0000", 2};
    default:
        return {"Latitude", 90, " 0.0000", 1};
    }
}

// At most one "+", one "-" and one "." anywhere, the rest digits and blanks; any other
// character counts as a second "+".
bool AngleCharactersPass(const std::string& text) {
    int plus = 0;
    int minus = 0;
    int points = 0;
    for (const char c : text) {
        if (IsDigit(c) || c == ' ')
            continue;
        if (c == '+')
            ++plus;
        else if (c == '-')
            ++minus;
        else if (c == '.')
            ++points;
        else
            plus = 2;
        if (plus > 1 || minus > 1 || points > 1)
            return false;
    }
    return true;
}

// Where the magnitude's digits start in the pattern, so that the units of degrees stay in place.
std::size_t AngleStart(float magnitude, const AngleField& field) {
    std::size_t start = 1;
    if (field.base == 2 && magnitude < 100)
        start = field.base;
    if (magnitude > 0 && magnitude < 10)
        start = field.base + 1;
    if (magnitude > 0 && magnitude < 1)
        start = field.base + 2;
    return start;
}

// Site altitude in metres: the point of the digits on the pattern's point.
std::string AltitudeText(double value, float magnitude) {
    const std::string digits = (value < 0 ? "-" : "") + MagnitudeDigits(magnitude);
    const std::size_t point = digits.find('.');
    const std::size_t before = point == std::string::npos ? digits.size() : point;
    const std::size_t start = before >= 4 ? 1 : 5 - before;
    return Overwrite("   0.00", digits, start);
}

// Seconds as "SS.SSSS": two digits before the point, four after, cut.
std::string SecondsText(double seconds) {
    std::string digits = MagnitudeDigits(seconds);
    if (seconds > 0 && seconds < 10)
        digits = "0" + digits;
    if (seconds > 0 && seconds < 1)
        digits = "0" + digits;
    return Overwrite("00.0000", digits.substr(0, 7), 1);
}

} // namespace

std::string CheckAngleText(std::string& text, double& value, int16_t fieldCode) {
    const AngleField field = AngleFieldOf(fieldCode);
    const std::string formatMessage = std::string("Incorrect ") + field.name + " Format";
    const std::string rangeMessage = std::string(field.name) + " Out of Range";
    RemoveLeadingBlanks(text);
    if (text.size() < 2 || !AngleCharactersPass(text))
        return formatMessage;
    value = ReadValue(text);
    if (fieldCode == CODE_AZIMUTH && value < 0)
        return rangeMessage;
    const float magnitude = SingleMagnitude(std::fabs(value));
    if (static_cast<double>(magnitude) > field.bound)
        return rangeMessage;
    const std::string sign = value < 0 ? "-" : "+";
    text =
        sign + Overwrite(field.pattern, MagnitudeDigits(magnitude), AngleStart(magnitude, field));
    return MESSAGE_OK;
}

std::string CheckHeightText(std::string& text, double& value, int16_t fieldCode) {
    const bool altitude = fieldCode != CODE_HEIGHT; // any other code is the site altitude
    const std::string name = altitude ? "Elevation" : "Height";
    RemoveLeadingBlanks(text);
    if (text.empty()) {
        if (!altitude)
            return name + " Out of Range";
        text = "   0.00";
        value = 0;
        return MESSAGE_OK;
    }
    for (const char c : text)
        if (!IsDigit(c) && c != '+' && c != '-' && c != '.')
            return "Incorrect " + name + " Format";
    value = ReadValue(text);
    if (altitude) {
        if (value < -300 || value > 9999)
            return name + " Out of Range";
        text = AltitudeText(value, SingleMagnitude(std::fabs(value)));
        return MESSAGE_OK;
    }
    const double wholeKilometres = std::floor(value);
    if (wholeKilometres < LOWEST_HEIGHT_KM || wholeKilometres > HIGHEST_HEIGHT_KM)
        return name + " Out of Range";
    const std::string digits = std::to_string(static_cast<int32_t>(wholeKilometres));
    text = std::string(5 - digits.size(), ' ') + digits;
    return MESSAGE_OK;
}

std::string ExtractDigits(const std::string& text, int start, char stop, bool pointsAllowed) {
    std::string digits;
    if (start < 1)
        return digits;
    for (std::size_t position = static_cast<std::size_t>(start); position <= text.size();
         ++position) {
        const char c = text[position - 1];
        if (c < '.' || c > ':')
            return "";
        if (IsDigit(c) || (pointsAllowed && c == '.'))
            digits += c;
        if (c == stop)
            break;
    }
    return digits;
}

std::string CheckDateText(const std::string& text, int16_t& year, int16_t& month, int16_t& day,
                          std::string& normalised, MonthLengths& monthLengths) {
    const std::string formatMessage = "Incorrect Date Format";
    if (text.size() < 8 || text.size() > 10)
        return formatMessage;
    const std::string monthDigits = ExtractDigits(text, 1, '/', false);
    if (monthDigits.empty() || monthDigits.size() > 2)
        return formatMessage;
    month = GroupValue(monthDigits);
    if (month < 1 || month > 12)
        return "Month Out of Range";
    const int dayStart = static_cast<int>(monthDigits.size()) + 2;
    const std::string dayDigits = ExtractDigits(text, dayStart, '/', false);
    if (dayDigits.empty() || dayDigits.size() > 2)
        return formatMessage;
    day = GroupValue(dayDigits);
    const int yearStart = dayStart + static_cast<int>(dayDigits.size()) + 1;
    const std::string yearDigits = ExtractDigits(text, yearStart, '/', false);
    if (yearDigits.size() != 4)
        return formatMessage;
    year = GroupValue(yearDigits);
    if (year < 1900 || year > 9999)
        return "Year Out of Range";
    SetFebruaryLength(year, monthLengths);
    if (day < 1 || day > LengthOf(monthLengths, month))
        return "Day Out of Range";
    normalised = TwoDigits(monthDigits) + "/" + TwoDigits(dayDigits) + "/" + yearDigits;
    return MESSAGE_OK;
}

std::string CheckTimeText(const std::string& text, int16_t& hours, int16_t& minutes,
                          double& seconds, std::string& normalised) {
    const std::string formatMessage = "Incorrect Time Format";
    if (text.size() < 5 || text.size() > 15)
        return formatMessage;
    const std::string hourDigits = ExtractDigits(text, 1, ':', false);
    if (hourDigits.empty() || hourDigits.size() > 2)
        return formatMessage;
    hours = GroupValue(hourDigits);
    if (hours > 23)
        return "Hour Out of Range";
    const int minuteStart = static_cast<int>(hourDigits.size()) + 2;
    const std::string minuteDigits = ExtractDigits(text, minuteStart, ':', false);
    if (minuteDigits.empty() || minuteDigits.size() > 2)
        return formatMessage;
    minutes = GroupValue(minuteDigits);
    if (minutes > 59)
        return "Minute Out of Range";
    const int secondStart = minuteStart + static_cast<int>(minuteDigits.size()) + 1;
    if (static_cast<std::size_t>(secondStart) > text.size())
        return formatMessage;
    const std::string secondDigits = ExtractDigits(text, secondStart, ':', true);
    if (secondDigits.empty())
        return formatMessage;
    seconds = ReadValue(secondDigits);
    if (seconds < 0 || seconds > 59.999999)
        return "Second Out of Range";
    normalised = TwoDigits(hourDigits) + ":" + TwoDigits(minuteDigits) + ":" + SecondsText(seconds);
    return MESSAGE_OK;
}

void SetFebruaryLength(int16_t year, MonthLengths& monthLengths) {
    LengthOf(monthLengths, 2) = IsLeapYear(year) ? 29 : 28;
}
