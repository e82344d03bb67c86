/*
 * Turns the text of a station list into stations keyed by number, plus messages for the lines at
 * fault. ReadStationList pulls one line at a time and hands it to AddStation, which picks out
 * station lines and has StationOf take their fields apart. Tokens are views into the current line,
 * so whatever must outlast it is copied into the Station. A fault travels back up as text, empty
 * meaning nothing to report, and ReadStationList puts file name and line number before it.
 */
#include "observations/stations.h"

#include "observations/input_lines.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>

namespace {

// A fixed set, since std::isspace depends on the locale and is undefined for negative char values.
// LF is absent because lines arrive already split.
bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The next whitespace-separated token of `rest`, which it leaves after the token.
std::string_view NextToken(std::string_view& rest) {
    std::size_t start = 0;
    while (start < rest.size() && IsSpace(rest[start]))
        ++start;
    std::size_t end = start;
    while (end < rest.size() && !IsSpace(rest[end]))
        ++end;
    const std::string_view token = rest.substr(start, end - start);
    // The separator after the token stays in `rest` for the next call to skip; once the line is
    // used up, further tokens come back empty.
    rest.remove_prefix(end);
    return token;
}

std::string_view TrimmedName(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The length counts: "0433" passes, while "433" and "04330" do not, and AddStation then skips the
// line without a message.
bool IsStationNumber(std::string_view token) {
    if (token.size() != 4)
        return false;
    for (const char c : token)
        if (c < '0' || c > '9')
            return false;
    return true;
}

// A decimal number, the whole token: an optional sign, digits with at most one point
// ("1." and ".5" too), no exponent.
std::optional<double> DecimalNumber(std::string_view token) {
    if (!token.empty() && token.front() == '+')
        token.remove_prefix(1);
    const bool negative = !token.empty() && token.front() == '-';
    if (negative)
        token.remove_prefix(1);
    if (token.empty() || token.front() == '+' || token.front() == '-' || token == ".")
        return std::nullopt;
    // Keeps out "inf" and "nan", which from_chars would accept.
    for (const char c : token)
        if ((c < '0' || c > '9') && c != '.')
            return std::nullopt;
    double value = 0;
    const auto [end, error] =
        std::from_chars(token.data(), token.data() + token.size(), value, std::chars_format::fixed);
    // from_chars stops at a second point, so "1.2.3" leaves ".3" unread and fails on the end
    // pointer; a value too large for a double fails on the error code.
    if (error != std::errc() || end != token.data() + token.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

// The station of one line that starts with a station number, or why it is not one.
std::optional<Station> StationOf(std::string_view number, std::string_view rest,
                                 std::string& problem) {
    Station station;
    station.number = std::string(number);
    const std::string_view code = NextToken(rest);
    const std::string_view latitude = NextToken(rest);
    const std::string_view longitude = NextToken(rest);
    const std::string_view elevation = NextToken(rest);
    // Tokens run out from the right, so an empty elevation also reveals a missing latitude or
    // longitude.
    if (code.empty() || elevation.empty()) {
        problem = "station " + station.number +
                  " needs an observer code, latitude, longitude and elevation";
        return std::nullopt;
    }
    // Each row ties a token to its limit and the field it fills; the first bad one ends the
    // station. A latitude of "90" passes, "90.5" does not.
    const struct {
        std::string_view token;
        const char* name;
        double limit; // largest magnitude allowed
        double* value;
    } numbers[] = {{latitude, "latitude", 90, &station.position.latitude},
                   {longitude, "longitude", 360, &station.position.longitude},
                   {elevation, "elevation", 100000, &station.position.altitude}};
    for (const auto& n : numbers) {
        const std::optional<double> value = DecimalNumber(n.token);
        if (!value || std::fabs(*value) > n.limit) {
            problem = "station " + station.number + ": " + n.name + " \"" + std::string(n.token) +
                      "\" is not a number within +-" + std::to_string(static_cast<int>(n.limit));
            return std::nullopt;
        }
        *n.value = *value;
    }
    station.name = std::string(TrimmedName(rest));
    return station;
}

// A station of one line of text into `list`; what is wrong with the line, or empty when it is
// used or is no station line (blank, a comment or a column header).
std::string AddStation(StationList& list, std::string_view line) {
    std::string_view rest = line;
    const std::string_view first = NextToken(rest);
    if (first.empty() || first.front() == '#' || !IsStationNumber(first))
        return "";
    std::string problem;
    std::optional<Station> station = StationOf(first, rest, problem);
    if (!station)
        return problem;
    // Tested after parsing, so a repeated number on a malformed line is reported as malformed.
    if (list.stations.count(station->number) != 0)
        return "station " + station->number + " is listed again; its first entry is kept";
    const std::string number = station->number;
    list.stations.emplace(number, std::move(*station));
    return "";
}

} // namespace

StationList ReadStationList(std::istream& in, const std::string& fileName) {
    StationList list;
    int64_t unlisted = 0; // faults beyond MAX_STATION_MESSAGES
    InputLine line;
    while (NextInputLine(*in.rdbuf(), line)) {
        const auto where = [&] { return fileName + ":" + std::to_string(line.number) + ": "; };
        if (line.kind == InputLineKind::NotText) {
            // Drops the stations and messages gathered so far, so that the refusal stands alone.
            list = StationList();
            list.refused = true;
            list.messages.push_back(where() + std::string(NOT_TEXT) +
                                    "; the station list is refused");
            return list;
        }
        const std::string problem = line.kind == InputLineKind::TooLong
                                        ? std::string(LINE_TOO_LONG)
                                        : AddStation(list, line.text);
        if (problem.empty())
            continue;
        // Past the cap only the count grows, while good lines still add stations: 103 faulty lines
        // give 100 messages and a last one counting 3.
        if (list.messages.size() < MAX_STATION_MESSAGES)
            list.messages.push_back(where() + problem);
        else
            ++unlisted;
    }
    if (unlisted > 0)
        list.messages.push_back(fileName + ": " + std::to_string(unlisted) +
                                " more lines with faults, not listed");
    return list;
}
