#include "elsets/set_lines.h"

#include "elsets/epoch.h"
#include "elsets/fields.h"
#include "elsets/units.h"

#include <optional>

namespace {

// The text of columns first..last (from 1) of a line long enough to hold them.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t last) {
    // Columns 19-20 become substr(18, 2); the result points into the text of `line` and must not
    // outlive it.
    return line.substr(first - 1, last - first + 1);
}

std::string Quoted(std::string_view field) {
    return "'" + std::string(field) + "'";
}

std::string FieldProblem(const char* name, std::size_t first, std::size_t last,
                         std::string_view line, const char* what) {
    return std::string(name) + " (columns " + std::to_string(first) + "-" + std::to_string(last) +
           ") " + what + ": " + Quoted(Columns(line, first, last));
}

// The checks every line shares: its number in column 1, its length, blanks between fields,
// the checksum. Returns "" when they pass.
std::string CheckLayout(std::string_view line, char number, bool checkChecksum,
                        std::initializer_list<std::size_t> blankColumns) {
    // Column 69 holds nothing but the checksum, so 68 characters do when it is not checked. Longer
    // lines pass.
    const std::size_t needed = checkChecksum ? 69 : 68;
    if (line.size() < needed)
        return "line " + std::string(1, number) + " has " + std::to_string(line.size()) +
               " characters, not " + std::to_string(needed);
    for (const std::size_t column : blankColumns)
        if (line[column - 1] != ' ')
            return "column " + std::to_string(column) +
                   " is not blank: " + Quoted(line.substr(column - 1, 1));
    if (checkChecksum) {
        const char written = line[68];
        const int sum = LineChecksum(line);
        if (written != static_cast<char>('0' + sum))
            return "checksum in column 69 is " + Quoted(line.substr(68, 1)) +
                   " but the line sums to " + std::to_string(sum);
    }
    return "";
}

// A whole number of digits with leading blanks, all blank counting as 0.
std::optional<int> BlankOrNumber(std::string_view field) {
    // An empty field ends here too, which leaves back() below a character to look at.
    if (field.find_first_not_of(' ') == std::string_view::npos)
        return 0;
    const std::optional<double> value = ParseDecimal(field);
    // A number must end in the last column and have neither sign nor point: "12  " and "1.5" are
    // refused.
    if (!value || field.find_first_of(".+-") != std::string_view::npos || field.back() == ' ')
        return std::nullopt;
    return static_cast<int>(*value);
}

// An angle field of degrees within 0..limit, in radians as the reference converts it.
std::optional<double> Angle(std::string_view field, double limit) {
    const std::optional<double> degrees = ParseDecimal(field);
    // The limit itself passes: 360.0000 is stored as 2 pi, not wrapped to 0.
    if (!degrees || *degrees < 0.0 || *degrees > limit)
        return std::nullopt;
    return *degrees * DEGREES_TO_RADIANS;
}

// The angle fields of line 2, in degrees up to `limit`.
struct AngleField {
    const char* name;
    std::size_t first, last; // columns
    double limit;            // degrees
    // Points to the member to fill, so that one loop in ReadLine2 serves all four angles.
    double MeanElements::*field;
};
const AngleField ANGLE_FIELDS[] = {
    {"inclination", 9, 16, 180.0, &MeanElements::inclination},
    {"right ascension of the node", 18, 25, 360.0, &MeanElements::raan},
    {"argument of perigee", 35, 42, 360.0, &MeanElements::argPerigee},
    {"mean anomaly", 44, 51, 360.0, &MeanElements::meanAnomaly}};

// The epoch: two-digit year in columns 19-20, day of the year with its fraction in 21-32.
std::string ReadEpoch(std::string_view line, ElementSetEntry& entry) {
    const std::string_view year = Columns(line, 19, 20);
    const std::string_view day = Columns(line, 21, 32); // DDD.DDDDDDDD
    const std::size_t point = day.find('.');
    // The text before the point; a field starting with the point gives an empty text, so day 0,
    // which the test below refuses.
    const std::optional<int> whole = BlankOrNumber(day.substr(0, point));
    // Only vets the field as a whole; the stored fraction is computed from the digits further
    // down.
    const std::optional<double> value = ParseDecimal(day);
    if (year[0] < '0' || year[0] > '9' || year[1] < '0' || year[1] > '9')
        return FieldProblem("epoch year", 19, 20, line, "is not two digits");
    if (point == std::string_view::npos || !whole || !value || *whole < 1 || *whole > 366)
        return FieldProblem("epoch day", 21, 32, line, "is not a day 1-366 with its fraction");
    // The fraction's digits over their power of ten: the nearest double to the decimal
    // fraction, as the reference rounds it.
    const std::string_view digits = day.substr(point + 1);
    // For "264.51782528" the loop ends with 51782528 and 1e8, giving 0.51782528. At most 11 digits
    // fit, so both numbers are exact and the division is the only rounding.
    double fraction = 0;
    double scale = 1;
    for (const char c : digits) {
        fraction = fraction * 10.0 + (c - '0');
        scale *= 10.0;
    }
    SetEpoch(FullYear((year[0] - '0') * 10 + (year[1] - '0')), *whole, fraction / scale,
             entry.elements);
    return "";
}

} // namespace

std::string ReadLine1(std::string_view line, bool checkChecksum, ElementSetEntry& entry) {
    std::string problem = CheckLayout(line, '1', checkChecksum, {2, 9, 18, 33, 44, 53, 62, 64});
    if (!problem.empty())
        return problem;
    const std::optional<int> number = ParseCatalogNumber(Columns(line, 3, 7));
    if (!number)
        return FieldProblem("catalogue number", 3, 7, line, "is not 5 digits or Alpha-5");
    entry.catalogNumber = *number;
    const char classification = line[7];
    if (classification != ' ' && (classification < 'A' || classification > 'Z'))
        return FieldProblem("classification", 8, 8, line, "is not a letter");
    entry.classification = classification;
    std::string_view designator = Columns(line, 10, 17);
    // Only trailing blanks go; an all-blank designator becomes empty, and Line1 in the writer
    // fills it up to 8 columns again.
    while (!designator.empty() && designator.back() == ' ')
        designator.remove_suffix(1);
    entry.designator = std::string(designator);
    problem = ReadEpoch(line, entry);
    if (!problem.empty())
        return problem;
    const std::optional<double> ndot = ParseDecimal(Columns(line, 34, 43));
    // Column 35 must be the point, which leaves column 34 for the sign and eight columns for
    // decimals.
    if (!ndot || line[34] != '.')
        return FieldProblem("mean motion derivative", 34, 43, line, "is not a decimal .DDDDDDDD");
    // The value remains half the derivative, as on the line; only the unit changes, from
    // revolutions a day^2 to radians a minute^2.
    entry.elements.meanMotionDot = *ndot / (REVOLUTIONS_PER_DAY * MINUTES_PER_DAY);
    const std::optional<double> nddot = ParseExponentField(Columns(line, 45, 52));
    if (!nddot)
        return FieldProblem("second derivative", 45, 52, line, "is not of the form 12345-6");
    // One more day in the unit than above, hence one more MINUTES_PER_DAY.
    entry.elements.meanMotionDdot =
        *nddot / (REVOLUTIONS_PER_DAY * MINUTES_PER_DAY * MINUTES_PER_DAY);
    const std::optional<double> bstar = ParseExponentField(Columns(line, 54, 61));
    if (!bstar)
        return FieldProblem("drag term", 54, 61, line, "is not of the form 12345-6");
    entry.elements.bstar = *bstar;
    // Checked but not stored; WriteElementSet puts a 0 in this column.
    const char ephemeris = line[62];
    if (ephemeris != ' ' && (ephemeris < '0' || ephemeris > '9'))
        return FieldProblem("ephemeris type", 63, 63, line, "is not a digit");
    const std::optional<int> elementNumber = BlankOrNumber(Columns(line, 65, 68));
    if (!elementNumber)
        return FieldProblem("element set number", 65, 68, line, "is not a number");
    entry.elementNumber = *elementNumber;
    return "";
}

std::string ReadLine2(std::string_view line, bool checkChecksum, ElementSetEntry& entry,
                      int& catalogNumber) {
    // Column 64 is not in the list: the mean motion ends in 63 and the revolution number starts
    // right after it.
    std::string problem = CheckLayout(line, '2', checkChecksum, {2, 8, 17, 26, 34, 43, 52});
    if (!problem.empty())
        return problem;
    const std::optional<int> number = ParseCatalogNumber(Columns(line, 3, 7));
    if (!number)
        return FieldProblem("catalogue number", 3, 7, line, "is not 5 digits or Alpha-5");
    catalogNumber = *number;
    MeanElements& e = entry.elements;
    // The angles come before the eccentricity although columns 27-33 lie between them, so with two
    // bad fields the angle is the one reported. A limit other than 180 or 360 in the table would
    // need its own message below.
    for (const AngleField& angle : ANGLE_FIELDS) {
        const std::optional<double> value =
            Angle(Columns(line, angle.first, angle.last), angle.limit);
        if (!value)
            return FieldProblem(angle.name, angle.first, angle.last, line,
                                angle.limit == 180.0 ? "is not degrees 0-180"
                                                     : "is not degrees 0-360");
        e.*angle.field = *value;
    }
    // Seven digits after an implied "0."; blanks read as zeros, as the reference has them.
    std::string eccentricity(Columns(line, 27, 33));
    // "  12345" becomes "0012345" and reads as 0.0012345.
    for (char& c : eccentricity)
        if (c == ' ')
            c = '0';
    const std::optional<double> e7 = ParseDecimal("0." + eccentricity);
    if (!e7 || eccentricity.find_first_of(".+-") != std::string::npos)
        return FieldProblem("eccentricity", 27, 33, line, "is not 7 digits");
    e.eccentricity = *e7;
    const std::optional<double> meanMotion = ParseDecimal(Columns(line, 53, 63));
    if (!meanMotion || *meanMotion <= 0.0)
        return FieldProblem("mean motion", 53, 63, line, "is not revolutions a day above 0");
    // 15.5 revolutions a day become about 0.0676 radians a minute.
    e.meanMotion = *meanMotion / REVOLUTIONS_PER_DAY;
    const std::optional<int> revolution = BlankOrNumber(Columns(line, 64, 68));
    if (!revolution)
        return FieldProblem("revolution number", 64, 68, line, "is not a number");
    entry.revolutionNumber = *revolution;
    return "";
}
