#include "observations/stations.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <string_view>

namespace {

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
    for (const char c : token)
        if ((c < '0' || c > '9') && c != '.')
            return std::nullopt;
    double value = 0;
    const auto [end, error] =
        std::from_chars(token.data(), token.data() + token.size(), value, std::chars_format::fixed);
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
    if (code.empty() || elevation.empty()) {
        problem = "station " + station.number +
                  " needs an observer code, latitude, longitude and elevation";
        return std::nullopt;
    }
    const struct {
        std::string_view token;
        const char* name;
        double limit; // largest magnitude allowed
        double* value;
    } numbers[] = {{latitude, "latitude", 90, &station.latitude},
                   {longitude, "longitude", 360, &station.longitude},
                   {elevation, "elevation", 100000, &station.elevation}};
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

} // namespace

StationList ReadStationList(std::istream& in, const std::string& fileName) {
    StationList list;
    std::string line;
    int64_t lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        std::string_view rest = line;
        const std::string_view first = NextToken(rest);
        if (first.empty() || first.front() == '#' || !IsStationNumber(first))
            continue; // blank, a comment or a column header
        const std::string where = fileName + ":" + std::to_string(lineNumber) + ": ";
        std::string problem;
        const std::optional<Station> station = StationOf(first, rest, problem);
        if (!station) {
            list.messages.push_back(where + problem);
            continue;
        }
        if (list.stations.count(station->number) != 0) {
            list.messages.push_back(where + "station " + station->number +
                                    " is listed again; its first entry is kept");
            continue;
        }
        list.stations.emplace(station->number, *station);
    }
    return list;
}
