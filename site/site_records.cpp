#include "site/site_records.h"

#include "orbit/errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace {

// Where the reading stands in the bytes of the file.
struct Cursor {
    std::string_view bytes;
    std::size_t position = 0;
};

// The leading decimal number of an item, in the form std::from_chars reads.
struct DecimalNumber {
    std::string text; // sign "-" kept, "+" dropped, exponent letter "e"; empty when none
    long order = 0;   // decimal exponent of the leading significant digit: > 0 for large values
};

// Exponents saturate here, far beyond any count of digits in a bounded file, so that the sign
// of the order stays right however many zeros the mantissa has.
constexpr long EXPONENT_LIMIT = 100000000;

bool AtEnd(const Cursor& cursor) {
    return cursor.position >= cursor.bytes.size();
}

char Next(const Cursor& cursor) {
    return cursor.bytes[cursor.position];
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

// A control character other than tab and the line ends: the file is not text.
bool IsControl(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t' && !IsLineEnd(c)) || byte == 0x7f;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

void SkipBlanks(Cursor& cursor) {
    while (!AtEnd(cursor) && IsBlank(Next(cursor)))
        ++cursor.position;
}

// CR LF, a lone LF and a lone CR each end one line.
void ConsumeLineEnd(Cursor& cursor) {
    const char first = Next(cursor);
    ++cursor.position;
    if (first == '\r' && !AtEnd(cursor) && Next(cursor) == '\n')
        ++cursor.position;
}

// After an item: blanks up to a comma or line end, and that one separator. Any other character
// starts the next item.
void EndItem(Cursor& cursor) {
    SkipBlanks(cursor);
    if (AtEnd(cursor))
        return;
    if (Next(cursor) == ',')
        ++cursor.position;
    else if (IsLineEnd(Next(cursor)))
        ConsumeLineEnd(cursor);
}

// Passes over one text item; false when the bytes end before it starts.
bool SkipTextItem(Cursor& cursor) {
    SkipBlanks(cursor);
    if (AtEnd(cursor))
        return false;
    if (Next(cursor) == '"') {
        const std::size_t close = cursor.bytes.find('"', cursor.position + 1);
        cursor.position = close == std::string_view::npos ? cursor.bytes.size() : close + 1;
    } else {
        while (!AtEnd(cursor) && Next(cursor) != ',' && !IsLineEnd(Next(cursor)))
            ++cursor.position;
    }
    EndItem(cursor);
    return true;
}

// The characters of one number item; nothing when the bytes end before it starts.
std::optional<std::string_view> NumberItem(Cursor& cursor) {
    SkipBlanks(cursor);
    if (AtEnd(cursor))
        return std::nullopt;
    const std::size_t start = cursor.position;
    while (!AtEnd(cursor) && !IsBlank(Next(cursor)) && Next(cursor) != ',' &&
           !IsLineEnd(Next(cursor)))
        ++cursor.position;
    const std::string_view item = cursor.bytes.substr(start, cursor.position - start);
    EndItem(cursor);
    return item;
}

// The exponent of `item` from `i` on: "E" or "D", an optional sign and at least one digit.
// Leaves `i` where it was and returns 0 when there is no such exponent.
long ReadExponent(std::string_view item, std::size_t& i, std::string& text) {
    if (i >= item.size() || (item[i] != 'E' && item[i] != 'e' && item[i] != 'D' && item[i] != 'd'))
        return 0;
    std::size_t j = i + 1;
    const bool negative = j < item.size() && item[j] == '-';
    if (j < item.size() && (item[j] == '+' || item[j] == '-'))
        ++j;
    if (j >= item.size() || !IsDigit(item[j]))
        return 0;
    text += negative ? "e-" : "e";
    long exponent = 0;
    for (; j < item.size() && IsDigit(item[j]); ++j) {
        text += item[j];
        exponent = std::min(EXPONENT_LIMIT, exponent * 10 + (item[j] - '0'));
    }
    i = j;
    return negative ? -exponent : exponent;
}

// The longest leading part of `item` that reads as a decimal number: optional sign, digits with
// an optional decimal point, optional exponent introduced by E or D.
DecimalNumber LeadingNumber(std::string_view item) {
    DecimalNumber number;
    std::size_t i = 0;
    if (i < item.size() && (item[i] == '+' || item[i] == '-')) {
        if (item[i] == '-')
            number.text += '-';
        ++i;
    }
    long digits = 0;       // mantissa digits so far
    long wholeDigits = -1; // digits before the point; -1 until the point or the end
    long leadingZeros = 0; // zeros before the first significant digit
    bool significant = false;
    for (; i < item.size(); ++i) {
        const char c = item[i];
        if (c == '.' && wholeDigits < 0) {
            wholeDigits = digits;
        } else if (IsDigit(c)) {
            significant = significant || c != '0';
            leadingZeros += significant ? 0 : 1;
            ++digits;
        } else {
            break;
        }
        number.text += c;
    }
    if (digits == 0) {
        number.text.clear();
        return number;
    }
    if (wholeDigits < 0)
        wholeDigits = digits;
    number.order = ReadExponent(item, i, number.text) + wholeDigits - leadingZeros;
    return number;
}

// The value of `number` in the type `Number`: 0 when it has no digits or is too small for the
// type, nothing when it is beyond the type's range.
template <typename Number> std::optional<Number> ValueOf(const DecimalNumber& number) {
    Number value = 0;
    if (number.text.empty())
        return value;
    const char* first = number.text.data();
    const auto [end, error] = std::from_chars(first, first + number.text.size(), value);
    if (error == std::errc::result_out_of_range) {
        if (number.order > 0)
            return std::nullopt;
        return Number{0};
    }
    return value;
}

// One record of eight items into `site`; 0, or the error that rejects the file.
int16_t ReadRecord(Cursor& cursor, ObservingSite& site) {
    if (!SkipTextItem(cursor)) // name
        return ERR_PAST_END_OF_FILE;
    float minimumElevation = 0; // degrees, read and not used
    for (float* value : {&site.latitude, &site.longitude, &site.altitude, &minimumElevation}) {
        const std::optional<std::string_view> item = NumberItem(cursor);
        if (!item)
            return ERR_PAST_END_OF_FILE;
        const std::optional<float> number = ValueOf<float>(LeadingNumber(*item));
        if (!number)
            return ERR_OVERFLOW;
        *value = *number;
    }
    if (!SkipTextItem(cursor) || !SkipTextItem(cursor)) // two reserved texts
        return ERR_PAST_END_OF_FILE;
    const std::optional<std::string_view> item = NumberItem(cursor); // reserved integer
    if (!item)
        return ERR_PAST_END_OF_FILE;
    const std::optional<double> number = ValueOf<double>(LeadingNumber(*item));
    if (!number)
        return ERR_OVERFLOW;
    const double rounded = std::nearbyint(*number); // an integer item rounds to the nearest
    if (rounded < INT16_MIN || rounded > INT16_MAX)
        return ERR_OVERFLOW;
    return 0;
}

} // namespace

SiteParse ParseSiteRecords(const std::string& bytes) {
    // A file written by an old DOS editor ends at its Ctrl+Z end-of-file mark.
    const std::string_view text = std::string_view(bytes).substr(0, bytes.find('\x1a'));
    Cursor cursor{text};
    if (AtEnd(cursor))
        return {ERR_PAST_END_OF_FILE, {}}; // an empty file holds no site
    if (std::any_of(text.begin(), text.end(), IsControl))
        return {ERR_ACCESS, {}};
    ObservingSite last;
    while (!AtEnd(cursor)) {
        ObservingSite record;
        const int16_t error = ReadRecord(cursor, record);
        if (error != 0)
            return {error, {}};
        last = record;
    }
    return {0, last};
}
