/*
 * Turns a pass and its identification into text, as a table row or a JSON line. The functions
 * return strings and share no variables, so several passes can be formatted at once on different
 * threads. A row is put together from fixed-width columns, followed by the message and, without a
 * match, the nearest candidate as wrapped lines. The JSON line carries the whole candidate list
 * instead, with null where the row has a dash for the epoch or the number.
 */
#include "commands/identify_report.h"

#include "commands/report.h"
#include "elsets/fields.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

namespace {

// Text wider than the column is returned whole, so a large figure pushes the row out of line but
// loses no digits. The size is compared first because the subtraction is unsigned and would wrap
// around.
std::string RightAligned(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// `value` with `decimals` digits after the point, right-aligned in `width` columns, whatever
// the locale.
std::string Fixed(double value, int decimals, std::size_t width) {
    // to_chars adds no terminating zero, so the string is made from the two ends of what was
    // written. Fixed(1.5, 3, 6) gives 1.500 after one blank; a width of 0 gives no blanks.
    char digits[64];
    const auto end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals)
            .ptr;
    return RightAligned(std::string(digits, end), width);
}

std::string Padded(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : text + std::string(width - text.size(), ' ');
}

// `value` rounded to `decimals` decimals, so that JSON carries no false digits.
double Rounded(double value, int decimals) {
    // Rounded(12.34567, 3) scales to 12345.67, rounds to 12346 and gives 12.346.
    const double scale = std::pow(10.0, decimals);
    return std::round(value * scale) / scale;
}

// For an even count this is the first of the two middle measurements: 3 and 4 measurements both
// give index 1. The pass must not be empty, as the unsigned size - 1 would wrap around; both
// callers test for that first.
const Measurement& MiddleOf(const Pass& pass) {
    return pass.measurements[(pass.measurements.size() - 1) / 2];
}

// `text` broken between words into lines of at most 80 columns, each indented by two blanks and
// ended by a line feed (a word longer than a line stands alone).
std::string Wrapped(const std::string& text) {
    // The two blanks of the indent bring a full line to 80 columns.
    const std::size_t width = 78;
    std::string lines, line;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t space = text.find(' ', at);
        const std::string word =
            text.substr(at, space == std::string::npos ? std::string::npos : space - at);
        at = space == std::string::npos ? text.size() : space + 1;
        // The 1 is the blank that would join the word to the line: after 70 characters a word of 7
        // still fits (78), one of 8 does not. An empty line takes a word of any length, so a long
        // word leaves no blank line before it.
        if (!line.empty() && line.size() + 1 + word.size() > width) {
            lines += "  " + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
    }
    // The last line is still pending here. Empty text gives an empty string, so callers can append
    // the result without a test.
    return line.empty() ? lines : lines + "  " + line + "\n";
}

std::string Figures(const Candidate& c) {
    return Fixed(c.crossDegrees, 3, 6) + " " + Fixed(c.alongSeconds, 1, 8) + " " +
           Fixed(c.ageDays, 2, 5);
}

} // namespace

// The heading must keep to the widths used in the row: 6, 7, 6, 24, 10, 6, 8 and 5, with a blank
// between neighbours, 79 columns in all.
std::string IdentifyTableHeading() {
    return "object station points epoch (UTC)              identified  cross  along s age d\n"
           "-------------------------------------------------------------------------------\n";
}

std::string IdentifyTableRow(const Pass& pass, const Identification& result) {
    std::string row = Padded(pass.object.empty() ? "-" : pass.object, 6) + " " +
                      Padded(pass.station, 7) + " " +
                      RightAligned(std::to_string(pass.measurements.size()), 6) + " " +
                      Padded(pass.measurements.empty() ? "-" : IsoTime(MiddleOf(pass)), 24) + " ";
    // A negative `identified` means no match. Otherwise the figures come from the first candidate,
    // so the list must not be empty and must begin with the object identified.
    if (result.identified >= 0)
        row += Padded(CatalogNumberField(result.identified), 10) + " " +
               Figures(result.candidates.front());
    else
        row += Padded("-", 10) + " " + RightAligned("-", 6) + " " + RightAligned("-", 8) + " " +
               RightAligned("-", 5);
    row += '\n';
    row += Wrapped(result.message);
    if (result.identified < 0 && !result.candidates.empty()) {
        const Candidate& nearest = result.candidates.front();
        row += Wrapped("nearest " + CatalogNumberField(nearest.number) + ": cross " +
                       Fixed(nearest.crossDegrees, 3, 0) + " deg, along " +
                       Fixed(nearest.alongSeconds, 1, 0) + " s, its set " +
                       Fixed(nearest.ageDays, 2, 0) + " days old");
    }
    return row;
}

std::string IdentifyJsonLine(const Pass& pass, const Identification& result) {
    // ordered_json keeps the keys in the order they are set here; the plain json type would sort
    // them.
    nlohmann::ordered_json object;
    object["object"] = pass.object;
    object["designator"] = pass.designator;
    object["station"] = pass.station;
    object["epoch"] = pass.measurements.empty() ? nlohmann::ordered_json(nullptr)
                                                : nlohmann::ordered_json(IsoTime(MiddleOf(pass)));
    object["points"] = pass.measurements.size();
    object["identified"] = result.identified >= 0
                               ? nlohmann::ordered_json(CatalogNumberField(result.identified))
                               : nlohmann::ordered_json(nullptr);
    nlohmann::ordered_json candidates = nlohmann::ordered_json::array();
    for (const Candidate& c : result.candidates)
        candidates.push_back({{"number", CatalogNumberField(c.number)},
                              {"name", c.name},
                              {"cross_deg", Rounded(c.crossDegrees, 5)},
                              {"along_s", Rounded(c.alongSeconds, 3)},
                              {"age_days", Rounded(c.ageDays, 5)},
                              {"match", c.match}});
    object["candidates"] = candidates;
    object["message"] = result.message.empty() ? nlohmann::ordered_json(nullptr)
                                               : nlohmann::ordered_json(result.message);
    // An indent of -1 keeps the object on one line, and line feeds inside strings are escaped, so
    // each line is one whole record. Without the `replace` handler, dump would throw on bytes that
    // are not UTF-8.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}
