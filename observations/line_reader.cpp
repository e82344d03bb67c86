#include "observations/line_reader.h"

#include "orbit/time.h"

#include <cstddef>
#include <optional>
#include <utility>

namespace {

// A line read by fixed 1-based columns; columns beyond its end read as blanks.
struct Columns {
    std::string_view text;
};

char At(const Columns& line, std::size_t column) {
    return column >= 1 && column <= line.text.size() ? line.text[column - 1] : ' ';
}

// Columns first..last as text, padded with blanks beyond the line's end.
std::string Text(const Columns& line, std::size_t first, std::size_t last) {
    std::string text;
    for (std::size_t column = first; column <= last; ++column)
        text += At(line, column);
    return text;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsUpperLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

bool IsBlank(char c) {
    return c == ' ';
}

bool AllDigits(const Columns& line, std::size_t first, std::size_t last) {
    for (std::size_t column = first; column <= last; ++column)
        if (!IsDigit(At(line, column)))
            return false;
    return true;
}

bool IsWhitespace(std::string_view text) {
    for (const char c : text)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

bool AllBlank(const Columns& line, std::size_t first, std::size_t last) {
    for (std::size_t column = first; column <= last; ++column)
        if (!IsBlank(At(line, column)))
            return false;
    return true;
}

// 10^exponent for the exponents of the fields, -8 to 8, from a table.
double PowerOfTen(int exponent) {
    static constexpr double POWERS[] = {1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1,
                                        1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8};
    return POWERS[exponent + 8];
}

// The value of columns first..last as a number with `decimals` implied decimals, each digit at
// its fixed place and blanks counted as zeros (digits not reported); nullopt when a column holds
// anything else.
std::optional<double> FixedDecimal(const Columns& line, std::size_t first, std::size_t last,
                                   int decimals) {
    double value = 0;
    for (std::size_t column = first; column <= last; ++column) {
        const char c = At(line, column);
        if (!IsDigit(c) && !IsBlank(c))
            return std::nullopt;
        value = value * 10 + (IsBlank(c) ? 0 : c - '0');
    }
    return value / PowerOfTen(decimals);
}

// The whole number in columns first..last, all digits.
std::optional<int> WholeNumber(const Columns& line, std::size_t first, std::size_t last) {
    if (!AllDigits(line, first, last))
        return std::nullopt;
    int value = 0;
    for (std::size_t column = first; column <= last; ++column)
        value = value * 10 + (At(line, column) - '0');
    return value;
}

// "columns 24-31" for messages.
std::string ColumnsName(std::size_t first, std::size_t last) {
    return first == last ? "column " + std::to_string(first)
                         : "columns " + std::to_string(first) + "-" + std::to_string(last);
}

// The message for a field: `what` "text" (columns first-last) `why`.
std::string FieldMessage(const std::string& what, const Columns& line, std::size_t first,
                         std::size_t last, const std::string& why) {
    return what + " \"" + Text(line, first, last) + "\" (" + ColumnsName(first, last) + ") " + why;
}

// Reads an angle written as a picture of the formats: an upper-case letter run is whole units,
// the lower-case run of the same letter after it their decimals; H hours of 15 degrees, D
// degrees, M minutes of the unit before, S seconds (minutes of the minutes). Hours must be
// below 24 and minutes and seconds below 60 with their decimals. Blanks count as zeros.
// Returns degrees, or nullopt when a column is not a digit or blank or a part is out of range.
std::optional<double> PictureAngle(const Columns& line, std::size_t first,
                                   std::string_view picture) {
    double degrees = 0;
    double unit = 1;
    std::size_t i = 0;
    while (i < picture.size()) {
        const char letter = picture[i];
        std::size_t wholeDigits = 0, decimals = 0;
        while (i + wholeDigits < picture.size() && picture[i + wholeDigits] == letter)
            ++wholeDigits;
        const char decimalLetter = static_cast<char>(letter - 'A' + 'a');
        while (i + wholeDigits + decimals < picture.size() &&
               picture[i + wholeDigits + decimals] == decimalLetter)
            ++decimals;
        const std::optional<double> value = FixedDecimal(
            line, first + i, first + i + wholeDigits + decimals - 1, static_cast<int>(decimals));
        if (!value)
            return std::nullopt;
        if (letter == 'H') {
            unit = 15;
            if (*value >= 24)
                return std::nullopt;
        } else if (letter == 'D') {
            unit = 1;
        } else {
            unit /= 60; // M or S: a sixtieth of the unit before
            if (*value >= 60)
                return std::nullopt;
        }
        degrees += *value * unit;
        i += wholeDigits + decimals;
    }
    return degrees;
}

// Piece letters of a numeric piece: 1 A ... 8 H, 9 J (no I), ... 24 Z (no O), 25 AA, in the
// base-24 count of designators.
std::string PieceLetters(int number) {
    static constexpr std::string_view LETTERS = "ABCDEFGHJKLMNPQRSTUVWXYZ";
    std::string piece;
    while (number > 0) {
        --number;
        piece.insert(piece.begin(), LETTERS[static_cast<std::size_t>(number % 24)]);
        number /= 24;
    }
    return piece;
}

int DaysInMonth(int year, int month) {
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

constexpr int FIRST_YEAR = 1957; // the first artificial satellite
constexpr int LAST_YEAR = 2099;

// The year of a two-digit year: 57..99 1957..1999, 00..56 2000..2056.
int FullYear(int twoDigits) {
    return twoDigits < 57 ? 2000 + twoDigits : 1900 + twoDigits;
}

// Why the date is not one of an observation, or empty.
std::string DateProblem(int year, int month, int day) {
    if (year < FIRST_YEAR || year > LAST_YEAR)
        return "has year " + std::to_string(year) + ", not " + std::to_string(FIRST_YEAR) + " to " +
               std::to_string(LAST_YEAR);
    if (month < 1 || month > 12)
        return "has month " + std::to_string(month) + ", not 1 to 12";
    if (day < 1 || day > DaysInMonth(year, month))
        return "has day " + std::to_string(day) + ", not in that month";
    return "";
}

// Why the time of day is not one, or empty; 23:59:60.x is the leap second.
std::string TimeProblem(int hour, int minute, double second) {
    if (hour > 23)
        return "has hour " + std::to_string(hour) + ", not 0 to 23";
    if (minute > 59)
        return "has minute " + std::to_string(minute) + ", not 0 to 59";
    if (second >= (hour == 23 && minute == 59 ? 61 : 60))
        return "has seconds past 59";
    return "";
}

// The outcome of reading one field of a line.
struct Field {
    bool ok = true;
    std::string message;
};

Field Problem(std::string message) {
    return {false, std::move(message)};
}

// The UTC date into `m`, from whole numbers written in columns first..last, which `what`
// names in a message.
Field SetDate(Measurement& m, int year, int month, int day, const Columns& line, std::size_t first,
              std::size_t last, const char* what) {
    const std::string problem = DateProblem(year, month, day);
    if (!problem.empty())
        return Problem(std::string(what) + " \"" + Text(line, first, last) + "\" " + problem);
    m.year = static_cast<int16_t>(year);
    m.month = static_cast<int16_t>(month);
    m.day = static_cast<int16_t>(day);
    return {};
}

// Time of day HHMMSSs... in columns first.. (hours and minutes all digits, the seconds with
// `decimals` decimals, blank digits zero).
Field SetTime(Measurement& m, const Columns& line, std::size_t first, int decimals,
              const char* what) {
    const std::size_t last = first + 5 + static_cast<std::size_t>(decimals);
    const std::optional<int> hour = WholeNumber(line, first, first + 1);
    const std::optional<int> minute = WholeNumber(line, first + 2, first + 3);
    const std::optional<double> second = FixedDecimal(line, first + 4, last, decimals);
    if (!hour || !minute || !second)
        return Problem(FieldMessage(what, line, first, last, "is not a time HHMMSS"));
    const std::string problem = TimeProblem(*hour, *minute, *second);
    if (!problem.empty())
        return Problem(FieldMessage(what, line, first, last, problem));
    m.hour = static_cast<int16_t>(*hour);
    m.minute = static_cast<int16_t>(*minute);
    m.second = *second;
    return {};
}

// The two angles from their pictures: the first at column first1, the sign at column sign and
// the second angle after it. `signRequired`: a blank sign is malformed (IOD) or positive (UK).
Field SetAngles(Measurement& m, const Columns& line, std::size_t first1, std::string_view picture1,
                std::size_t sign, std::string_view picture2, bool signRequired) {
    const std::size_t last1 = first1 + picture1.size() - 1;
    const std::size_t first2 = sign + 1, last2 = sign + picture2.size();
    const bool azimuth = m.kind == AngleKind::AzimuthElevation;
    const char* name1 = azimuth ? "azimuth" : "right ascension";
    const char* name2 = azimuth ? "elevation" : "declination";
    const std::optional<double> angle1 = PictureAngle(line, first1, picture1);
    if (!angle1 || AllBlank(line, first1, last1) || (azimuth && *angle1 >= 360))
        return Problem(
            FieldMessage(name1, line, first1, last1, "is not an angle " + std::string(picture1)));
    const char signChar = At(line, sign);
    if (signChar != '+' && signChar != '-' && (signRequired || !IsBlank(signChar)))
        return Problem(
            FieldMessage(std::string("sign of the ") + name2, line, sign, sign, "is not + or -"));
    const std::optional<double> angle2 = PictureAngle(line, first2, picture2);
    if (!angle2 || AllBlank(line, first2, last2) || *angle2 > 90)
        return Problem(FieldMessage(name2, line, first2, last2,
                                    "is not an angle " + std::string(picture2) + " up to 90"));
    m.angle1 = *angle1;
    m.angle2 = signChar == '-' ? -*angle2 : *angle2;
    return {};
}

// Epoch code: blank reads as 0 (of date), 0..6 the equinoxes; anything else is malformed.
Field SetEpochCode(Measurement& m, const Columns& line, std::size_t column) {
    const char c = At(line, column);
    if (m.kind == AngleKind::AzimuthElevation) {
        m.epochCode = -1;
        return {};
    }
    if (IsBlank(c)) {
        m.epochCode = 0;
        return {};
    }
    if (c < '0' || c > '6')
        return Problem(FieldMessage("epoch code", line, column, column, "is not 0 to 6"));
    m.epochCode = static_cast<int16_t>(c - '0');
    return {};
}

LineReading Malformed(std::string message) {
    LineReading reading;
    reading.outcome = LineOutcome::Malformed;
    reading.message = std::move(message);
    return reading;
}

LineReading Nothing() {
    return {};
}

LineReading Found(Measurement m) {
    LineReading reading;
    reading.outcome = LineOutcome::Measurement;
    reading.measurement = std::move(m);
    return reading;
}

// ---- IOD ----

// Layout of one IOD angle format code.
struct IodFormat {
    AngleKind kind;
    std::string_view first;  // picture of columns 48-54
    std::string_view second; // picture of columns 56-61
    double sigmaUnit;        // degrees per unit of the positional uncertainty
};

constexpr double ARCSEC = 1.0 / 3600, ARCMIN = 1.0 / 60, DEGREE = 1.0;

constexpr IodFormat IOD_FORMATS[] = {
    {AngleKind::RightAscensionDeclination, "HHMMSSs", "DDMMSS", ARCSEC},
    {AngleKind::RightAscensionDeclination, "HHMMmmm", "DDMMmm", ARCMIN},
    {AngleKind::RightAscensionDeclination, "HHMMmmm", "DDdddd", DEGREE},
    {AngleKind::AzimuthElevation, "DDDMMSS", "DDMMSS", ARCSEC},
    {AngleKind::AzimuthElevation, "DDDMMmm", "DDMMmm", ARCMIN},
    {AngleKind::AzimuthElevation, "DDDdddd", "DDdddd", DEGREE},
    {AngleKind::RightAscensionDeclination, "HHMMSSs", "DDdddd", DEGREE},
};

// An uncertainty MX in two columns: M x 10^(X-8) units; 0 when blank.
std::optional<double> Uncertainty(const Columns& line, std::size_t first) {
    if (AllBlank(line, first, first + 1))
        return 0.0;
    const std::optional<int> code = WholeNumber(line, first, first + 1);
    if (!code)
        return std::nullopt;
    return (*code / 10) * PowerOfTen(*code % 10 - 8);
}

// International designator of IOD columns 7-15 ("96 029C" -> "96029C"); empty when blank.
std::optional<std::string> IodDesignator(const Columns& line) {
    if (AllBlank(line, 7, 15))
        return std::string();
    if (!AllDigits(line, 7, 8) || !IsBlank(At(line, 9)) || !AllDigits(line, 10, 12))
        return std::nullopt;
    std::string piece;
    bool ended = false;
    for (std::size_t column = 13; column <= 15; ++column) {
        const char c = At(line, column);
        if (IsBlank(c))
            ended = true;
        else if (!IsUpperLetter(c) || ended)
            return std::nullopt;
        else
            piece += c;
    }
    return Text(line, 7, 8) + Text(line, 10, 12) + piece;
}

// Catalogue number of IOD columns 1-5: digits or letters, left as written; empty when blank.
std::optional<std::string> IodObject(const Columns& line) {
    if (AllBlank(line, 1, 5))
        return std::string();
    for (std::size_t column = 1; column <= 5; ++column)
        if (!IsDigit(At(line, column)) && !IsUpperLetter(At(line, column)))
            return std::nullopt;
    return Text(line, 1, 5);
}

// The UTC date of IOD columns 24-31 into `m`.
Field SetIodDate(Measurement& m, const Columns& line) {
    const std::optional<int> year = WholeNumber(line, 24, 27);
    const std::optional<int> month = WholeNumber(line, 28, 29);
    const std::optional<int> day = WholeNumber(line, 30, 31);
    if (!year || !month || !day)
        return Problem(FieldMessage("IOD date", line, 24, 31, "is not YYYYMMDD"));
    return SetDate(m, *year, *month, *day, line, 24, 31, "IOD date");
}

// The UTC date and time of IOD columns 24-40 into `m`.
Field SetIodDateTime(Measurement& m, const Columns& line) {
    if (Field f = SetIodDate(m, line); !f.ok)
        return f;
    return SetTime(m, line, 32, 3, "IOD time");
}

// An IOD line without angles is passed over when its date and time are whole (a brightness
// report, a format code without angles); a line cut short or with a broken date is reported.
LineReading NoAngles(const Field& dateTime) {
    return dateTime.ok ? Nothing() : Malformed(dateTime.message);
}

LineReading ReadIodLine(const Columns& line, Measurement m) {
    const char status = At(line, 22);
    if (status == 'C' || status == 'O') {
        // The station reports it could not observe: a whole date; the time, often left out,
        // is not read.
        return NoAngles(SetIodDate(m, line));
    }
    // Not const: the object and designator are moved into the measurement.
    std::optional<std::string> object = IodObject(line);
    if (!object)
        return Malformed(FieldMessage("IOD catalogue number", line, 1, 5, "is not 5 digits"));
    std::optional<std::string> designator = IodDesignator(line);
    if (!designator)
        return Malformed(
            FieldMessage("IOD international designator", line, 7, 15, "is not YY NNNPPP"));
    m.object = std::move(*object);
    m.designator = std::move(*designator);
    m.station = Text(line, 17, 20);
    const char format = At(line, 45);
    // Read at once; a fault here is reported after those of the angle format code.
    Field dateTime = SetIodDateTime(m, line);
    if (IsBlank(format)) {
        if (!AllBlank(line, 48, 61))
            return Malformed("IOD angles without an angle format code (column 45)");
        return NoAngles(dateTime); // brightness only
    }
    if (format < '1' || format > '7')
        return Malformed(FieldMessage("IOD angle format code", line, 45, 45, "is not 1 to 7"));
    if (AllBlank(line, 48, 61))
        return NoAngles(dateTime); // a format code but no angles
    const IodFormat& layout = IOD_FORMATS[format - '1'];
    m.kind = layout.kind;
    if (!dateTime.ok)
        return Malformed(std::move(dateTime.message));
    if (Field f = SetEpochCode(m, line, 46); !f.ok)
        return Malformed(std::move(f.message));
    if (Field f = SetAngles(m, line, 48, layout.first, 55, layout.second, true); !f.ok)
        return Malformed(std::move(f.message));
    const std::optional<double> timeSigma = Uncertainty(line, 42);
    if (!timeSigma)
        return Malformed(FieldMessage("IOD time uncertainty", line, 42, 43, "is not MX"));
    const std::optional<double> angleSigma = Uncertainty(line, 63);
    if (!angleSigma)
        return Malformed(FieldMessage("IOD position uncertainty", line, 63, 64, "is not MX"));
    m.timeSigma = *timeSigma;
    m.angleSigma = *angleSigma * layout.sigmaUnit;
    return Found(std::move(m));
}

bool IsIodLine(const Columns& line) {
    return AllDigits(line, 17, 20) && IsBlank(At(line, 21)) && IsBlank(At(line, 23));
}

// ---- UK and RDE designators ----

// Designator YYNNNPP with a numeric piece (or one or two piece letters) at `first`.
std::optional<std::string> NumericDesignator(const Columns& line, std::size_t first) {
    if (!AllDigits(line, first, first + 4))
        return std::nullopt;
    const std::string launch = Text(line, first, first + 4);
    if (const std::optional<int> piece = WholeNumber(line, first + 5, first + 6)) {
        if (*piece == 0)
            return std::nullopt;
        return launch + PieceLetters(*piece);
    }
    const char a = At(line, first + 5), b = At(line, first + 6);
    if (IsUpperLetter(a) && (IsUpperLetter(b) || IsBlank(b)))
        return launch + (IsBlank(b) ? std::string(1, a) : std::string{a, b});
    return std::nullopt;
}

// ---- UK ----

// Layout of one UK position code.
struct UkFormat {
    AngleKind kind;
    std::string_view first;  // picture of columns 35-42
    std::string_view second; // picture of columns 44-50 (sign in 43)
    int sigmaDecimals;       // decimals of the accuracy in columns 51-54
    double sigmaUnit;        // degrees per unit of that accuracy
    bool refracted;          // elevation not corrected for refraction
};

constexpr UkFormat UK_FORMATS[] = {
    {AngleKind::RightAscensionDeclination, "HHMMSSss", "DDMMSSs", 1, ARCSEC, false},
    {AngleKind::RightAscensionDeclination, "HHMMmmmm", "DDMMmmm", 2, ARCMIN, false},
    {AngleKind::RightAscensionDeclination, "HHMMmmmm", "DDddddd", 3, DEGREE, false},
    {AngleKind::AzimuthElevation, "DDDMMSSs", "DDMMSSs", 1, ARCSEC, false},
    {AngleKind::AzimuthElevation, "DDDMMmmm", "DDMMmmm", 2, ARCMIN, false},
    {AngleKind::AzimuthElevation, "DDDddddd", "DDddddd", 3, DEGREE, false},
    {AngleKind::AzimuthElevation, "DDDMMSSs", "DDMMSSs", 1, ARCSEC, true},
    {AngleKind::AzimuthElevation, "DDDMMmmm", "DDMMmmm", 2, ARCMIN, true},
    {AngleKind::AzimuthElevation, "DDDddddd", "DDddddd", 3, DEGREE, true},
};

bool IsUkLine(const Columns& line) {
    return AllDigits(line, 1, 5) && AllDigits(line, 8, 17);
}

LineReading ReadUkLine(const Columns& line, Measurement m) {
    const std::optional<std::string> designator = NumericDesignator(line, 1);
    if (!designator)
        return Malformed(FieldMessage("UK designator", line, 1, 7, "is not YYNNNPP"));
    m.designator = *designator;
    m.station = Text(line, 8, 11);
    const char code = At(line, 34);
    if (IsBlank(code) && AllBlank(line, 35, 50))
        return Nothing();
    if (code < '1' || code > '9')
        return Malformed(FieldMessage("UK position code", line, 34, 34, "is not 1 to 9"));
    if (AllBlank(line, 35, 50))
        return Nothing(); // a position code but no angles
    const UkFormat& layout = UK_FORMATS[code - '1'];
    m.kind = layout.kind;
    m.refracted = layout.refracted;
    const int year = FullYear(*WholeNumber(line, 12, 13));
    if (Field f = SetDate(m, year, *WholeNumber(line, 14, 15), *WholeNumber(line, 16, 17), line, 12,
                          17, "UK date");
        !f.ok)
        return Malformed(std::move(f.message));
    if (Field f = SetTime(m, line, 18, 4, "UK time"); !f.ok)
        return Malformed(std::move(f.message));
    if (Field f = SetEpochCode(m, line, 55); !f.ok)
        return Malformed(std::move(f.message));
    if (Field f = SetAngles(m, line, 35, layout.first, 43, layout.second, false); !f.ok)
        return Malformed(std::move(f.message));
    const std::optional<double> timeSigma = FixedDecimal(line, 28, 32, 4);
    if (!timeSigma)
        return Malformed(FieldMessage("UK time accuracy", line, 28, 32, "is not Sssss"));
    const std::optional<double> angleSigma = FixedDecimal(line, 51, 54, layout.sigmaDecimals);
    if (!angleSigma)
        return Malformed(FieldMessage("UK position accuracy", line, 51, 54, "is not 4 digits"));
    m.timeSigma = *timeSigma;
    m.angleSigma = *angleSigma * layout.sigmaUnit;
    return Found(std::move(m));
}

// ---- RDE ----

bool IsRdeHeader(const Columns& line) {
    return line.text.size() >= 20 && AllDigits(line, 1, 4) && IsBlank(At(line, 5)) &&
           AllDigits(line, 6, 9) && IsBlank(At(line, 10)) && At(line, 12) == '.' &&
           IsBlank(At(line, 16)) && AllBlank(line, 21, line.text.size());
}

bool IsRdeDayLine(const Columns& line) {
    return (line.text.size() == 1 || line.text.size() == 2) && AllDigits(line, 1, line.text.size());
}

bool IsRdeObservation(const Columns& line) {
    return AllDigits(line, 1, 5) && IsBlank(At(line, 8)) && At(line, 15) == '.' &&
           IsBlank(At(line, 18));
}

LineReading ReadRdeHeader(const Columns& line, ReaderState& state) {
    state.inRdeBlock = false;
    state.rdeDay = 0;
    RdeHeader header;
    header.station = Text(line, 1, 4);
    const int year = FullYear(*WholeNumber(line, 6, 7));
    const int month = *WholeNumber(line, 8, 9);
    const std::string problem = DateProblem(year, month, 1);
    if (!problem.empty())
        return Malformed("RDE header month \"" + Text(line, 6, 9) + "\" " + problem);
    const std::optional<int> whole = WholeNumber(line, 11, 11);
    const std::optional<int> tenths = WholeNumber(line, 13, 13);
    if (!whole || !tenths)
        return Malformed(FieldMessage("RDE time accuracy", line, 11, 13, "is not T.t"));
    if (At(line, 15) != '1')
        return Malformed(
            FieldMessage("RDE position format code", line, 15, 15, "is not 1 (HHMMSS+DDMMSS)"));
    const std::optional<double> accuracy = FixedDecimal(line, 17, 19, 0);
    if (!accuracy)
        return Malformed(FieldMessage("RDE position accuracy", line, 17, 19, "is not SSS"));
    const char epoch = At(line, 20);
    if (epoch < '0' || epoch > '6')
        return Malformed(FieldMessage("RDE epoch code", line, 20, 20, "is not 0 to 6"));
    header.year = static_cast<int16_t>(year);
    header.month = static_cast<int16_t>(month);
    header.timeSigma = *whole + *tenths / 10.0;
    header.angleSigma = *accuracy * ARCSEC;
    header.epochCode = static_cast<int16_t>(epoch - '0');
    state.rde = header;
    state.inRdeBlock = true;
    return Nothing();
}

LineReading ReadRdeDay(const Columns& line, ReaderState& state) {
    if (!state.inRdeBlock)
        return Malformed("RDE day line \"" + std::string(line.text) +
                         "\" outside a block (no header line before it)");
    const int day = *WholeNumber(line, 1, line.text.size());
    const std::string problem = DateProblem(state.rde.year, state.rde.month, day);
    if (!problem.empty())
        return Malformed("RDE day line \"" + std::string(line.text) + "\" " + problem);
    state.rdeDay = static_cast<int16_t>(day);
    return Nothing();
}

LineReading ReadRdeObservation(const Columns& line, const ReaderState& state, Measurement m) {
    if (!state.inRdeBlock)
        return Malformed("RDE observation line outside a block (no header line before it)");
    if (state.rdeDay == 0)
        return Malformed("RDE observation line before the block's first day line");
    const std::optional<std::string> designator = NumericDesignator(line, 1);
    if (!designator)
        return Malformed(FieldMessage("RDE designator", line, 1, 7, "is not YYNNNPP"));
    m.designator = *designator;
    m.station = state.rde.station;
    m.year = state.rde.year;
    m.month = state.rde.month;
    m.day = state.rdeDay;
    m.epochCode = state.rde.epochCode;
    m.timeSigma = state.rde.timeSigma;
    m.angleSigma = state.rde.angleSigma;
    // HHMMSS.ss, with the decimal point written in column 15.
    const std::optional<int> hour = WholeNumber(line, 9, 10);
    const std::optional<int> minute = WholeNumber(line, 11, 12);
    const std::optional<int> seconds = WholeNumber(line, 13, 14);
    const std::optional<double> hundredths = FixedDecimal(line, 16, 17, 2);
    if (!hour || !minute || !seconds || !hundredths)
        return Malformed(FieldMessage("RDE time", line, 9, 17, "is not HHMMSS.ss"));
    const double second = *seconds + *hundredths;
    const std::string problem = TimeProblem(*hour, *minute, second);
    if (!problem.empty())
        return Malformed(FieldMessage("RDE time", line, 9, 17, problem));
    m.hour = static_cast<int16_t>(*hour);
    m.minute = static_cast<int16_t>(*minute);
    m.second = second;
    if (const Field field = SetAngles(m, line, 19, "HHMMSS", 25, "DDMMSS", true); !field.ok)
        return Malformed(field.message);
    return Found(std::move(m));
}

// The line without its trailing CR, and without a UTF-8 byte order mark on the first line.
std::string_view Trimmed(std::string_view line, int64_t lineNumber) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (lineNumber == 1 && line.substr(0, 3) == "\xEF\xBB\xBF")
        line.remove_prefix(3);
    return line;
}

} // namespace

LineReading ReadObservationLine(std::string_view text, ReaderState& state) {
    ++state.lineNumber;
    const Columns line{Trimmed(text, state.lineNumber)};
    Measurement m;
    m.lineNumber = state.lineNumber;
    if (IsWhitespace(line.text) || At(line, 1) == '#')
        return Nothing();
    if (line.text == "999") {
        state.inRdeBlock = false;
        state.rdeDay = 0;
        return Nothing();
    }
    if (IsRdeHeader(line))
        return ReadRdeHeader(line, state);
    if (IsRdeDayLine(line))
        return ReadRdeDay(line, state);
    if (IsUkLine(line)) {
        m.format = ObservationFormat::Uk;
        return ReadUkLine(line, std::move(m));
    }
    if (IsRdeObservation(line)) {
        m.format = ObservationFormat::Rde;
        return ReadRdeObservation(line, state, std::move(m));
    }
    if (IsIodLine(line)) {
        m.format = ObservationFormat::Iod;
        return ReadIodLine(line, std::move(m));
    }
    return Malformed("not an IOD, UK or RDE observation line");
}
