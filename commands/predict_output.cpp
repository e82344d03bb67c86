#include "commands/predict_output.h"

#include "predict/utc_time.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string_view>

namespace {

// Appends `text` right-aligned in `width` columns (a longer text is not cut).
void AppendRight(std::string& out, std::string_view text, std::size_t width) {
    if (text.size() < width)
        out.append(width - text.size(), ' ');
    out.append(text);
}

// Appends `value` with `decimals` (0 to 6) digits after the point, rounded, right-aligned in
// `width` columns; a value that rounds to zero has no sign. Whole numbers carry the digits of
// the values written here (angles, ranges of km, rates: a tenth of what std::to_chars costs,
// which the rows of a large run feel); a value beyond 10^15 once scaled (the range of a set
// propagated centuries from its epoch) goes to std::to_chars.
void AppendFixed(std::string& out, double value, std::size_t width, int decimals) {
    static const double SCALES[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    const double magnitude = std::fabs(value) * SCALES[decimals];
    char digits[400];
    char* const end = digits + sizeof digits;
    if (!(magnitude < 1e15)) {
        const std::to_chars_result written =
            std::to_chars(digits, end, value, std::chars_format::fixed, decimals);
        AppendRight(out, std::string_view(digits, static_cast<std::size_t>(written.ptr - digits)),
                    width);
        return;
    }
    long long scaled = std::llround(magnitude);
    char* at = end;
    for (int place = 0; place <= decimals || scaled > 0; ++place) {
        if (place == decimals && decimals > 0)
            *--at = '.';
        *--at = static_cast<char>('0' + scaled % 10);
        scaled /= 10;
    }
    if (value < 0 && std::string_view(at, end).find_first_not_of("0.") != std::string_view::npos)
        *--at = '-';
    AppendRight(out, std::string_view(at, static_cast<std::size_t>(end - at)), width);
}

// Appends an angle of 0..360 degrees as AppendFixed does, one that rounds to 360 as 0.
void AppendTurnAngle(std::string& out, double degrees, std::size_t width, int decimals) {
    const double half = 0.5 / std::pow(10.0, decimals);
    AppendFixed(out, degrees >= 360 - half ? degrees - 360 : degrees, width, decimals);
}

// Appends `value` (>= 0) in at least `digits` digits, zeros on the left.
void AppendZeroPadded(std::string& out, long long value, std::size_t digits) {
    char text[24];
    const std::to_chars_result end = std::to_chars(text, text + sizeof text, value);
    const auto size = static_cast<std::size_t>(end.ptr - text);
    if (size < digits)
        out.append(digits - size, '0');
    out.append(text, size);
}

// Appends a right ascension in degrees as hours "hh:mm:ss.s", rounded to a tenth of a second.
void AppendHours(std::string& out, double degrees) {
    const long long tenths = std::llround(degrees / 15 * 36000) % 864000; // 24 h is 0 h
    AppendZeroPadded(out, tenths / 36000, 2);
    out += ':';
    AppendZeroPadded(out, tenths / 600 % 60, 2);
    out += ':';
    AppendZeroPadded(out, tenths / 10 % 60, 2);
    out += '.';
    AppendZeroPadded(out, tenths % 10, 1);
}

// Appends a declination in degrees as "+dd:mm:ss", rounded to a second of arc.
void AppendDegrees(std::string& out, double degrees) {
    const long long seconds = std::llround(std::fabs(degrees) * 3600);
    out += degrees < 0 && seconds > 0 ? '-' : '+';
    AppendZeroPadded(out, seconds / 3600, 2);
    out += ':';
    AppendZeroPadded(out, seconds / 60 % 60, 2);
    out += ':';
    AppendZeroPadded(out, seconds % 60, 2);
}

// The time of an ISO text "YYYY-MM-DDTHH:MM:SS[.sss]Z" as a table writes it:
// "YYYY-MM-DD HH:MM:SS[.sss]".
void AppendTableTime(std::string& out, const std::string& iso) {
    out.append(iso, 0, 10);
    out += ' ';
    out.append(iso, 11, iso.size() - 12);
}

// `"object":N,"name":"..."` for the set, the name's bytes that are not UTF-8 replaced.
std::string JsonLabel(const SetLabel& label) {
    const std::string name =
        nlohmann::json(label.name).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return "{\"object\":" + std::to_string(label.catalogNumber) + ",\"name\":" + name;
}

void AppendJsonNumber(std::string& out, const char* key, double value, int decimals) {
    out += ",\"";
    out += key;
    out += "\":";
    AppendFixed(out, value, 0, decimals);
}

} // namespace

std::vector<std::string> GridTimeTexts(const TimeGrid& grid, bool milliseconds) {
    std::vector<std::string> texts;
    texts.reserve(grid.times.size());
    for (const JulianInstant& time : grid.times)
        texts.push_back(IsoTimeText(time, milliseconds ? 3 : 0));
    return texts;
}

std::string LooksTableHeading(bool milliseconds) {
    const std::string time = milliseconds ? "Time (UTC)  " : "Time    ";
    return "Object Date       " + time + " RA J2000   Dec J2000    Az    El   Range   km/s Lit\n" +
           "------ ---------- " + std::string(time.size(), '-') +
           " ---------- --------- ----- ----- ------- ------ ---\n";
}

void AppendLooksRows(std::string& out, const SetLabel& label,
                     const std::vector<std::string>& timeTexts, std::size_t first,
                     const std::vector<LookAngles>& looks) {
    const std::string object = std::to_string(label.catalogNumber);
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const LookAngles& look = looks[i];
        AppendRight(out, object, 6);
        out += ' ';
        AppendTableTime(out, timeTexts[first + i]);
        out += ' ';
        AppendHours(out, look.rightAscension);
        out += ' ';
        AppendDegrees(out, look.declination);
        out += ' ';
        AppendTurnAngle(out, look.azimuth, 5, 1);
        out += ' ';
        AppendFixed(out, look.elevation, 5, 1);
        out += ' ';
        AppendFixed(out, look.range, 7, 1);
        out += ' ';
        AppendFixed(out, look.rangeRate, 6, 3);
        out += look.sunlit ? " yes\n" : "  no\n";
    }
}

void AppendLooksJson(std::string& out, const SetLabel& label,
                     const std::vector<std::string>& timeTexts, std::size_t first,
                     const std::vector<LookAngles>& looks) {
    const std::string prefix = JsonLabel(label) + ",\"time\":\"";
    for (std::size_t i = 0; i < looks.size(); ++i) {
        const LookAngles& look = looks[i];
        out += prefix;
        out += timeTexts[first + i];
        out += '"';
        AppendJsonNumber(out, "right_ascension", look.rightAscension, 5);
        AppendJsonNumber(out, "declination", look.declination, 5);
        AppendJsonNumber(out, "azimuth", look.azimuth, 5);
        AppendJsonNumber(out, "elevation", look.elevation, 5);
        AppendJsonNumber(out, "range_km", look.range, 3);
        AppendJsonNumber(out, "range_rate_km_s", look.rangeRate, 5);
        out += look.sunlit ? ",\"sunlit\":true}\n" : ",\"sunlit\":false}\n";
    }
}

namespace {

// "HH:MM:SS" of a pass's time, rounded to the second.
void AppendClock(std::string& out, const JulianInstant& time) {
    out.append(IsoTimeText(time, 0), 11, 8);
}

// A rise or set: its time and azimuth, or "-" in both columns outside the window.
void AppendPassEdge(std::string& out, const PassPoint& point, bool inWindow) {
    if (!inWindow) {
        out += "       - ";
        out += "  -";
        return;
    }
    AppendClock(out, point.time);
    out += ' ';
    AppendTurnAngle(out, point.azimuth, 3, 0);
}

void AppendJsonPoint(std::string& out, const char* key, const PassPoint& point, bool inWindow,
                     bool elevation) {
    out += ",\"";
    out += key;
    out += "\":";
    if (!inWindow) {
        out += "null";
        return;
    }
    out += "{\"time\":\"" + IsoTimeText(point.time, 0) + "\"";
    AppendJsonNumber(out, "azimuth", point.azimuth, 3);
    if (elevation)
        AppendJsonNumber(out, "elevation", point.elevation, 3);
    out += '}';
}

} // namespace

std::string PassesTableHeading() {
    return "Object Date       Rise      Az Highest   Az   El Set       Az Lit Lit%   Sun\n"
           "------ ---------- -------- --- -------- --- ---- -------- --- --- ---- -----\n";
}

void AppendPassRows(std::string& out, const SetLabel& label,
                    const std::vector<SatellitePass>& passes) {
    const std::string object = std::to_string(label.catalogNumber);
    for (const SatellitePass& pass : passes) {
        AppendRight(out, object, 6);
        out += ' ';
        out.append(IsoTimeText(pass.risesInWindow ? pass.rise.time : pass.highest.time, 0), 0, 10);
        out += ' ';
        AppendPassEdge(out, pass.rise, pass.risesInWindow);
        out += ' ';
        AppendClock(out, pass.highest.time);
        out += ' ';
        AppendTurnAngle(out, pass.highest.azimuth, 3, 0);
        out += ' ';
        AppendFixed(out, pass.highest.elevation, 4, 1);
        out += ' ';
        AppendPassEdge(out, pass.set, pass.setsInWindow);
        out += pass.sunlitAtHighest ? " yes " : "  no ";
        AppendFixed(out, pass.sunlitFraction * 100, 3, 0);
        out += "% ";
        AppendFixed(out, pass.sunElevation, 5, 1);
        out += '\n';
    }
}

void AppendPassJson(std::string& out, const SetLabel& label,
                    const std::vector<SatellitePass>& passes) {
    const std::string prefix = JsonLabel(label);
    for (const SatellitePass& pass : passes) {
        out += prefix;
        AppendJsonPoint(out, "rise", pass.rise, pass.risesInWindow, false);
        AppendJsonPoint(out, "highest", pass.highest, true, true);
        AppendJsonPoint(out, "set", pass.set, pass.setsInWindow, false);
        out +=
            pass.sunlitAtHighest ? ",\"sunlit_at_highest\":true" : ",\"sunlit_at_highest\":false";
        AppendJsonNumber(out, "sunlit_fraction", pass.sunlitFraction, 3);
        AppendJsonNumber(out, "sun_elevation", pass.sunElevation, 3);
        out += "}\n";
    }
}
