#include "commands/report.h"

#include "commands/element_lines.h"
#include "orbit/vectors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string_view>

namespace {

const double ARCSEC_PER_RADIAN = 206264.80624709636;

// Degrees of an angle in radians, brought into 0..360.
double Degrees0To360(double radians) {
    double degrees = std::fmod(radians * RAD_TO_DEG, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

double RevolutionsPerDay(const ElementSet& elements) {
    return elements.meanMotion * 720.0 / PI;
}

std::string Label(const Pass& pass) {
    return pass.object.empty() ? pass.designator : pass.object;
}

// A 1-sigma in the unit of its element's column, or null for an element the fit held fixed.
nlohmann::ordered_json SigmaValue(double sigma, double scale) {
    return sigma == NOT_FITTED ? nlohmann::ordered_json(nullptr)
                               : nlohmann::ordered_json(sigma * scale);
}

nlohmann::ordered_json SigmaJson(const ElementSigma& s) {
    return {{"mean_motion", SigmaValue(s.meanMotion, 720.0 / PI)},
            {"eccentricity", SigmaValue(s.eccentricity, 1.0)},
            {"inclination", SigmaValue(s.inclination, RAD_TO_DEG)},
            {"raan", SigmaValue(s.raan, RAD_TO_DEG)},
            {"arg_perigee", SigmaValue(s.argPerigee, RAD_TO_DEG)},
            {"mean_anomaly", SigmaValue(s.meanAnomaly, RAD_TO_DEG)}};
}

// Appends `text` in `width` columns, padded on the left (`left` false) or the right; a longer
// text is never cut, as printf's %*s.
void AppendPadded(std::string& out, std::string_view text, int width, bool left = false) {
    const std::size_t pad = text.size() < static_cast<std::size_t>(width)
                                ? static_cast<std::size_t>(width) - text.size()
                                : 0;
    if (!left)
        out.append(pad, ' ');
    out.append(text);
    if (left)
        out.append(pad, ' ');
}

// The digits of `value` with `decimals` after the point into [first, last), as
// std::to_chars(fixed) writes them, found with integers when the decision between the two
// nearest last digits is clear: the scaled value is within a few units of its last bit of the
// exact product, so a fraction that far from one half rounds as the exact one does. Values that
// large, that many decimals or that near a tie go to std::to_chars.
std::to_chars_result FixedDigits(char* first, char* last, double value, int decimals) {
    static const double POWERS[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
    const double magnitude = std::fabs(value);
    if (decimals < 0 || decimals > 9 || !(magnitude < 1e6))
        return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
    const double scaled = magnitude * POWERS[decimals]; // below 10^15 < 2^50
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole; // exact
    if (std::fabs(fraction - 0.5) <= scaled * 0x1p-50 + 0x1p-60)
        return std::to_chars(first, last, value, std::chars_format::fixed, decimals);
    const auto rounded = static_cast<uint64_t>(whole) + (fraction > 0.5 ? 1 : 0);
    const auto unit = static_cast<uint64_t>(POWERS[decimals]);
    char* at = first;
    if (std::signbit(value)) // printf's "-0.0000" for a negative value that rounds to 0
        *at++ = '-';
    at = std::to_chars(at, last, rounded / unit).ptr;
    if (decimals == 0)
        return {at, std::errc()};
    *at++ = '.';
    uint64_t rest = rounded % unit;
    for (int i = decimals - 1; i >= 0; --i, rest /= 10)
        at[i] = static_cast<char>('0' + rest % 10);
    return {at + decimals, std::errc()};
}

// Appends `value` with `decimals` after the point in `width` columns, padded on the left with
// spaces or (`zeros`) with zeros after the sign: printf's %*.*f and %0*.*f, with the same
// correctly rounded digits and without the cost of a format string.
void AppendFixed(std::string& out, double value, int width, int decimals, bool zeros = false) {
    char digits[400];
    const std::to_chars_result end =
        std::isfinite(value) ? FixedDigits(digits, digits + sizeof digits, value, decimals)
                             : std::to_chars_result{digits, std::errc::value_too_large};
    if (end.ec != std::errc()) { // not finite, or beyond the buffer: printf's own words
        const int size = std::snprintf(digits, sizeof digits, zeros ? "%0*.*f" : "%*.*f", width,
                                       decimals, value);
        out.append(digits, static_cast<std::size_t>(std::clamp(size, 0, 399)));
        return;
    }
    const std::string_view text(digits, static_cast<std::size_t>(end.ptr - digits));
    if (!zeros || text.size() >= static_cast<std::size_t>(width)) {
        AppendPadded(out, text, width);
        return;
    }
    const std::size_t sign = text.front() == '-' ? 1 : 0;
    out.append(text.substr(0, sign));
    out.append(static_cast<std::size_t>(width) - text.size(), '0');
    out.append(text.substr(sign));
}

// Appends `value` in at least `digits` characters, zeros after the sign: printf's %0*d.
void AppendZeroPadded(std::string& out, int value, int digits) {
    char text[16];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    const std::string_view written(text, static_cast<std::size_t>(end.ptr - text));
    const std::size_t sign = value < 0 ? 1 : 0; // the sign counts in the width, as in printf
    out.append(written.substr(0, sign));
    if (written.size() < static_cast<std::size_t>(digits))
        out.append(static_cast<std::size_t>(digits) - written.size(), '0');
    out.append(written.substr(sign));
}

// Appends a 1-sigma in a column of `width` with `decimals`, or "-" for an element the fit held
// fixed. An uncertainty beyond `limit` (half a turn of an angle, all of an eccentricity) says
// only that the element is not known: ">limit", which also keeps the column's width.
void AppendSigmaCell(std::string& out, double sigma, double scale, int width, int decimals,
                     double limit) {
    if (sigma == NOT_FITTED)
        AppendPadded(out, "-", width);
    else if (sigma * scale > limit)
        AppendPadded(out, ">" + std::to_string(static_cast<int>(limit)), width);
    else
        AppendFixed(out, sigma * scale, width, decimals);
}

// Appends the line under a solved pass's row: its method (and the points dropped as outliers)
// under the outcome, "1-sigma" under the epoch, and the uncertainty of each element under it.
void AppendSigmaRow(std::string& row, const PassResult& result) {
    int dropped = 0;
    for (const PassPoint& p : result.points)
        dropped += p.used ? 0 : 1;
    row.append(35, ' ');
    if (dropped > 0)
        AppendPadded(row, result.method + ", " + std::to_string(dropped) + " dropped", 30, true);
    else
        AppendPadded(row, result.method, 30, true);
    row += ' ';
    AppendPadded(row, "1-sigma", 24, true);
    row += ' ';
    const ElementSigma& s = result.sigma;
    AppendSigmaCell(row, s.meanMotion, 720.0 / PI, 12, 8, 1000);
    row += ' ';
    AppendSigmaCell(row, s.eccentricity, 1.0, 9, 7, 1);
    for (const double angle : {s.inclination, s.raan, s.argPerigee, s.meanAnomaly}) {
        row += ' ';
        AppendSigmaCell(row, angle, RAD_TO_DEG, 8, 4, 180);
    }
    row += '\n';
}

// The line naming the passes fitted together, or "" for a single pass.
std::string PartsRow(const std::vector<PassSummary>& parts) {
    if (parts.empty())
        return "";
    std::string row = std::string(35, ' ') + "passes:";
    for (const PassSummary& part : parts)
        row += " " + part.station + " " + IsoTime(part.first) + " (" + std::to_string(part.points) +
               ")";
    return row + "\n";
}

} // namespace

std::string IsoTime(const Measurement& m) {
    // A small allowance keeps 5.771, held as 5.77099..., at 771 ms.
    const double milliseconds = std::floor(m.second * 1000.0 + 1e-6);
    std::string text;
    text.reserve(24);
    AppendZeroPadded(text, m.year, 4);
    text += '-';
    AppendZeroPadded(text, m.month, 2);
    text += '-';
    AppendZeroPadded(text, m.day, 2);
    text += 'T';
    AppendZeroPadded(text, m.hour, 2);
    text += ':';
    AppendZeroPadded(text, m.minute, 2);
    text += ':';
    AppendFixed(text, std::min(milliseconds, 59999.0) / 1000.0, 6, 3, true);
    text += 'Z';
    return text;
}

double ArcSeconds(const Pass& pass) {
    if (pass.measurements.empty())
        return 0;
    // To the millisecond, the finest time the formats give.
    const double seconds =
        (MinutesOf(pass.measurements.back()) - MinutesOf(pass.measurements.front())) * 60.0;
    return std::round(seconds * 1000.0) / 1000.0;
}

std::string TableHeading() {
    char text[256];
    std::snprintf(text, sizeof text,
                  "%-8s %-7s %7s %7s  %-30s %-24s %12s %9s %8s %8s %8s %8s %8s\n", "object",
                  "station", "points", "arc s", "outcome", "epoch (UTC)", "n rev/day", "e", "i",
                  "node", "perigee", "M", "rms \"");
    std::string heading = text;
    return heading + std::string(heading.size() - 1, '-') + "\n";
}

std::string TableRow(const Pass& pass, const PassResult& result,
                     const std::vector<PassSummary>& parts) {
    std::string row;
    row.reserve(320);
    AppendPadded(row, Label(pass), 8, true);
    row += ' ';
    AppendPadded(row, pass.station, 7, true);
    row += ' ';
    AppendPadded(row, std::to_string(result.used) + "/" + std::to_string(pass.measurements.size()),
                 7);
    row += ' ';
    AppendFixed(row, ArcSeconds(pass), 7, 1);
    row += "  ";
    AppendPadded(row, OutcomeWords(result.outcome), 30, true);
    row += ' ';
    AppendPadded(row,
                 pass.measurements.empty()
                     ? std::string("-")
                     : IsoTime(pass.measurements[static_cast<std::size_t>(result.middle)]),
                 24, true);
    row += ' ';
    if (result.outcome != FitOutcome::Solved) {
        for (const int width : {12, 9, 8, 8, 8, 8}) {
            AppendPadded(row, "-", width);
            row += ' ';
        }
        AppendPadded(row, "-", 8);
        row += '\n';
        row += PartsRow(parts);
        return row;
    }
    const ElementSet& e = result.elements;
    AppendFixed(row, RevolutionsPerDay(e), 12, 8);
    row += ' ';
    AppendFixed(row, e.eccentricity, 9, 7);
    row += ' ';
    AppendFixed(row, e.inclination * RAD_TO_DEG, 8, 4);
    for (const double angle : {e.raan, e.argPerigee, e.meanAnomaly}) {
        row += ' ';
        AppendFixed(row, Degrees0To360(angle), 8, 4);
    }
    row += ' ';
    AppendFixed(row, result.rmsArcsec, 8, 1);
    row += '\n';
    AppendSigmaRow(row, result);
    row += PartsRow(parts);
    return row;
}

std::string JsonLine(const Pass& pass, const PassResult& result,
                     const std::vector<PassSummary>& parts) {
    nlohmann::ordered_json object;
    object["object"] = pass.object;
    object["designator"] = pass.designator;
    object["station"] = pass.station;
    if (!parts.empty()) {
        object["passes"] = nlohmann::ordered_json::array();
        for (const PassSummary& part : parts)
            object["passes"].push_back({{"station", part.station},
                                        {"first", IsoTime(part.first)},
                                        {"points", part.points}});
    }
    object["points"] = pass.measurements.size();
    object["used"] = result.used;
    object["arc_seconds"] = ArcSeconds(pass);
    object["outcome"] = OutcomeKey(result.outcome);
    object["method"] = result.method;
    object["epoch"] = pass.measurements.empty()
                          ? std::string()
                          : IsoTime(pass.measurements[static_cast<std::size_t>(result.middle)]);
    const bool solved = result.outcome == FitOutcome::Solved;
    if (solved) {
        const ElementSet& e = result.elements;
        object["elements"] = {{"mean_motion", RevolutionsPerDay(e)},
                              {"eccentricity", e.eccentricity},
                              {"inclination", e.inclination * RAD_TO_DEG},
                              {"raan", Degrees0To360(e.raan)},
                              {"arg_perigee", Degrees0To360(e.argPerigee)},
                              {"mean_anomaly", Degrees0To360(e.meanAnomaly)}};
        object["sigma"] = SigmaJson(result.sigma);
        object["rms_arcsec"] = result.rmsArcsec;
    } else {
        object["elements"] = nullptr;
        object["sigma"] = nullptr;
        object["rms_arcsec"] = nullptr;
    }
    nlohmann::ordered_json residuals = nlohmann::ordered_json::array();
    for (std::size_t i = 0; i < result.residuals.size() && i < pass.measurements.size(); ++i)
        residuals.push_back({{"time", IsoTime(pass.measurements[i])},
                             {"d1", result.residuals[i].d1 * ARCSEC_PER_RADIAN},
                             {"d2", result.residuals[i].d2 * ARCSEC_PER_RADIAN},
                             {"used", i >= result.points.size() || result.points[i].used}});
    object["residuals"] = residuals;
    if (solved) {
        const ElementLines lines = PublishedElementLines(pass, result);
        object["tle"] = {lines.line1, lines.line2};
    }
    if (!solved || !result.message.empty())
        object["message"] = result.message;
    // A byte that is not UTF-8 (a field of a damaged line) is replaced, not refused.
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}
