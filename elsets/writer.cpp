/*
 * Formats an entry as two 69-character lines, converting radians and radians a minute back to the
 * degrees and revolutions a day that the lines carry. Line1 and Line2 test their fields one after
 * another and assemble a line only when the tests pass, since one character too many would shift
 * every later column; the checksum comes last, over the 68 characters before it. WriteElementSet
 * hands out the result once both lines have succeeded.
 */
#include "elsets/writer.h"

#include "elsets/epoch.h"
#include "elsets/fields.h"
#include "elsets/units.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A whole number right-aligned in `width` columns.
std::string RightAligned(long long value, int width) {
    std::string digits = std::to_string(value);
    // The caller must have checked that the value fits: a longer one would wrap the unsigned
    // difference round to a huge count. 42 in 4 columns gives two blanks and "42".
    return std::string(static_cast<std::size_t>(width) - digits.size(), ' ') + digits;
}

// "YYDDD.DDDDDDDD" of the epoch, the day rounded to its last digit; a rounding onto the day
// after the year's last goes into the next year.
std::optional<std::string> EpochField(const MeanElements& elements) {
    int year = 0;
    double day = 0;
    if (!EpochYearDay(elements, year, day))
        return std::nullopt;
    const long long unitsPerDay = 100000000;
    // Rounding the whole day count at once carries into the day: 12.999999996 becomes 1300000000
    // units, written 013.00000000.
    long long units = std::llround(day * static_cast<double>(unitsPerDay));
    const long long yearLength = IsLeapYear(year) ? 366 : 365;
    // Days count from 1, so a 365-day year ends at 366.0. Day 365.999999996 rounds to 36600000000
    // units, reaches that limit and becomes day 001.00000000 of the next year.
    if (units >= (yearLength + 1) * unitsPerDay) {
        units -= yearLength * unitsPerDay;
        ++year;
    }
    // Tested after the carry, as a rounding can move the last instant of 2056 out of the range.
    // Two digits can tell only a hundred years apart, here 57-99 and 00-56.
    if (year < 1957 || year > 2056)
        return std::nullopt;
    return ZeroFilled(year % 100, 2) + ZeroFilled(units / unitsPerDay, 3) + "." +
           ZeroFilled(units % unitsPerDay, 8);
}

// ndot / 2 in revolutions a day^2 as " .DDDDDDDD" (a minus sign in place of the blank).
std::optional<std::string> FirstDerivativeField(double meanMotionDot) {
    const double value = meanMotionDot * REVOLUTIONS_PER_DAY * MINUTES_PER_DAY;
    if (!std::isfinite(value))
        return std::nullopt;
    const long long digits = std::llround(std::fabs(value) * 1.0e8);
    if (digits >= 100000000)
        return std::nullopt;
    // The minus depends on the rounded digits, so that -1e-10 is written " .00000000" without a
    // sign.
    return std::string(value < 0 && digits > 0 ? "-." : " .") + ZeroFilled(digits, 8);
}

// Degrees of an angle in radians in 0..360, rounded to four decimals as the field shows them,
// so that a value just under 360 is written 0.0000 and not 360.0000.
double FieldDegrees(double radians) {
    // fmod keeps the sign, so -90 needs the full turn added to become 270. An infinite angle gives
    // NaN, which falls through both comparisons and is left for FixedField to judge in Line2.
    double degrees = std::fmod(radians * RADIANS_TO_DEGREES, 360.0);
    if (degrees < 0)
        degrees += 360.0;
    degrees = std::round(degrees * 1e4) / 1e4;
    return degrees >= 360.0 ? degrees - 360.0 : degrees;
}

std::string WithChecksum(const std::string& line) {
    return line + static_cast<char>('0' + LineChecksum(line));
}

ElementFieldError Line1(const ElementSetEntry& entry, std::string& line) {
    const MeanElements& e = entry.elements;
    if (entry.catalogNumber < 0 || entry.catalogNumber > 339999)
        return ElementFieldError::CatalogNumber;
    const std::optional<std::string> epoch = EpochField(e);
    if (!epoch)
        return ElementFieldError::Epoch;
    const std::optional<std::string> ndot = FirstDerivativeField(e.meanMotionDot);
    if (!ndot)
        return ElementFieldError::MeanMotionDot;
    const std::optional<std::string> nddot =
        ExponentField(e.meanMotionDdot * REVOLUTIONS_PER_DAY * MINUTES_PER_DAY * MINUTES_PER_DAY);
    if (!nddot)
        return ElementFieldError::MeanMotionDdot;
    const std::optional<std::string> bstar = ExponentField(e.bstar);
    if (!bstar)
        return ElementFieldError::Bstar;
    if (entry.elementNumber < 0 || entry.elementNumber > 9999)
        return ElementFieldError::ElementNumber;
    std::string designator = entry.designator.substr(0, 8);
    designator.resize(8, ' ');
    line = WithChecksum("1 " + CatalogNumberField(entry.catalogNumber) + entry.classification +
                        " " + designator + " " + *epoch + " " + *ndot + " " + *nddot + " " +
                        *bstar + " 0 " + RightAligned(entry.elementNumber, 4));
    return ElementFieldError::None;
}

ElementFieldError Line2(const ElementSetEntry& entry, std::string& line) {
    const MeanElements& e = entry.elements;
    const double inclination = e.inclination * RADIANS_TO_DEGREES;
    const std::optional<std::string> inclinationField = FixedField(inclination, 4, 8);
    // Written as a negated range so that NaN, for which >= and <= are both false, is refused.
    // Unlike the other angles, the inclination is not wrapped.
    if (!inclinationField || !(inclination >= 0.0 && inclination <= 180.0))
        return ElementFieldError::Inclination;
    const std::optional<std::string> raan = FixedField(FieldDegrees(e.raan), 4, 8);
    const std::optional<std::string> argPerigee = FixedField(FieldDegrees(e.argPerigee), 4, 8);
    const std::optional<std::string> meanAnomaly = FixedField(FieldDegrees(e.meanAnomaly), 4, 8);
    if (!raan || !argPerigee || !meanAnomaly)
        return ElementFieldError::Angle;
    if (!(e.eccentricity >= 0.0 && e.eccentricity < 1.0))
        return ElementFieldError::Eccentricity;
    // Seven digits; e just under 1 would round to 10000000.
    const long long eccentricity = std::min(9999999LL, std::llround(e.eccentricity * 1e7));
    // The inverse of ReadLine2's division: 720 / pi is 1440 / (2 pi). The field's 11 columns with
    // 8 decimals leave two digits before the point.
    const double revolutionsPerDay = e.meanMotion * 720.0 / MODEL_PI;
    // Below 5e-9 revolutions a day the field would read " 0.00000000", which the reader refuses.
    const std::optional<std::string> meanMotion = FixedField(revolutionsPerDay, 8, 11);
    if (!meanMotion || !(revolutionsPerDay > 0.0) ||
        meanMotion->find_first_of("123456789") == std::string::npos)
        return ElementFieldError::MeanMotion;
    if (entry.revolutionNumber < 0 || entry.revolutionNumber > 99999)
        return ElementFieldError::RevolutionNumber;
    line = WithChecksum("2 " + CatalogNumberField(entry.catalogNumber) + " " + *inclinationField +
                        " " + *raan + " " + ZeroFilled(eccentricity, 7) + " " + *argPerigee + " " +
                        *meanAnomaly + " " + *meanMotion + RightAligned(entry.revolutionNumber, 5));
    return ElementFieldError::None;
}

} // namespace

const char* ElementFieldErrorText(ElementFieldError error) {
    // Without a default label a compiler can warn about an error that has no text; the return at
    // the end catches values outside the enumeration.
    switch (error) {
    case ElementFieldError::None:
        return "no error";
    case ElementFieldError::CatalogNumber:
        return "catalogue number out of range";
    case ElementFieldError::Epoch:
        return "epoch outside 1957-2056";
    case ElementFieldError::MeanMotionDot:
        return "mean motion derivative too large";
    case ElementFieldError::MeanMotionDdot:
        return "second derivative too large";
    case ElementFieldError::Bstar:
        return "drag term too large";
    case ElementFieldError::Inclination:
        return "inclination outside 0-180 degrees";
    case ElementFieldError::Angle:
        return "angle not finite";
    case ElementFieldError::Eccentricity:
        return "eccentricity outside 0-1";
    case ElementFieldError::MeanMotion:
        return "mean motion outside 0-100 revolutions a day";
    case ElementFieldError::ElementNumber:
        return "element set number out of range";
    case ElementFieldError::RevolutionNumber:
        return "revolution number out of range";
    }
    return "unknown error";
}

ElementFieldError WriteElementSet(const ElementSetEntry& entry, ElementSetLines& lines) {
    // Local strings keep `lines` untouched when the second line fails after the first was built.
    std::string line1;
    std::string line2;
    ElementFieldError error = Line1(entry, line1);
    if (error == ElementFieldError::None)
        error = Line2(entry, line2);
    if (error != ElementFieldError::None)
        return error;
    lines = {entry.name, line1, line2};
    return ElementFieldError::None;
}
