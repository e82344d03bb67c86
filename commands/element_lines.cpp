#include "commands/element_lines.h"

#include "orbit/time.h"
#include "orbit/units.h"
#include "results/epoch.h"
#include "results/format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

std::string CatalogueNumber(const Pass& pass) {
    if (pass.object.size() == 5)
        return pass.object;
    return "00000";
}

// Degrees of an angle in radians in 0..360, rounded to four decimals as the field shows them,
// so that a value just under 360 is written 0.0000 and not 360.0000.
double FieldDegrees(double radians) {
    const double degrees = std::round(WrapAngle(radians * RAD_TO_DEG, 360.0) * 1e4) / 1e4;
    return degrees >= 360.0 ? degrees - 360.0 : degrees;
}

// "YYDDD.DDDDDDDD" of the epoch, rounded to the last digit; a rounding onto the next year
// goes into that year.
std::string EpochField(int year, double dayOfYear) {
    const long long unitsPerDay = 100000000;
    long long units = std::llround(dayOfYear * static_cast<double>(unitsPerDay));
    const long long yearLength = IsLeapYear(year) ? 366 : 365;
    if (units >= (yearLength + 1) * unitsPerDay) {
        units -= yearLength * unitsPerDay;
        ++year;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%02d%03lld.%08lld", year % 100, units / unitsPerDay,
                  units % unitsPerDay);
    return text;
}

std::string WithChecksum(const std::string& line) {
    return line + static_cast<char>('0' + ElementLineChecksum(line));
}

std::string Line2(const std::string& number, const ElementSet& elements) {
    const long long eccentricity = std::min(9999999LL, std::llround(elements.eccentricity * 1e7));
    char text[80];
    std::snprintf(text, sizeof text, "2 %s %8.4f %8.4f %07lld %8.4f %8.4f %11.8f%5d",
                  number.c_str(), elements.inclination * RAD_TO_DEG, FieldDegrees(elements.raan),
                  eccentricity, FieldDegrees(elements.argPerigee),
                  FieldDegrees(elements.meanAnomaly), RevolutionsPerDay(elements.meanMotion),
                  0); // revolutions per day
    return WithChecksum(text);
}

// Observation `m`'s date and time as the form's texts: MM/DD/YYYY and HH:MM:SS.SSSS.
void FormTexts(const Measurement& m, std::string& dateText, std::string& timeText) {
    char date[32];
    std::snprintf(date, sizeof date, "%02d/%02d/%04d", m.month, m.day, m.year);
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%07.4f", m.second);
    if (seconds[0] == '6') // 59.99995 and above would round into the next minute
        std::snprintf(seconds, sizeof seconds, "59.9999");
    char time[64];
    std::snprintf(time, sizeof time, "%02d:%02d:%s", m.hour, m.minute, seconds);
    dateText = date;
    timeText = time;
}

} // namespace

int ElementLineChecksum(std::string_view line) {
    int sum = 0;
    for (const char c : line.substr(0, 68)) {
        if (c >= '0' && c <= '9')
            sum += c - '0';
        else if (c == '-')
            sum += 1;
    }
    return sum % 10;
}

std::string PassName(const Pass& pass) {
    if (pass.object.empty())
        return pass.designator;
    if (pass.designator.empty())
        return pass.object;
    return pass.object + " " + pass.designator;
}

ElementLines PublishedElementLines(const Pass& pass, const PassResult& result) {
    const std::string number = CatalogueNumber(pass);
    const Measurement& middle = pass.measurements[static_cast<std::size_t>(result.middle)];
    std::string designator = pass.designator.substr(0, 8);
    designator.resize(8, ' ');
    ElementLines lines;
    lines.nameLine = PassName(pass);
    lines.line1 = WithChecksum("1 " + number + "U " + designator + " " +
                               EpochField(middle.year, result.elements.epochDay) +
                               "  .00000000  00000-0  00000-0 0    1");
    lines.line2 = Line2(number, result.elements);
    return lines;
}

ElementLines TarnexElementLines(const Pass& pass, const PassResult& result) {
    std::string dateText;
    std::string timeText;
    FormTexts(pass.measurements[static_cast<std::size_t>(result.middle)], dateText, timeText);
    ElementSet elements = result.elements;
    DeriveEpoch(dateText, timeText, elements, MonthLengths{});
    return BuildElementLines(PassName(pass), CatalogueNumber(pass) + "U",
                             MakeResultTexts(elements));
}

std::string PublishedBlock(const ElementLines& lines) {
    return lines.nameLine + "\n" + lines.line1 + "\n" + lines.line2 + "\n";
}
