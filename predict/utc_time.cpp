#include "predict/utc_time.h"

#include <cmath>
#include <cstdio>
#include <erfa.h>
#include <erfam.h>

namespace {

// ERFA's name for a time scale whose days all have 86400 seconds: any but "UTC".
const char* const UNIFORM_DAYS = "UT";

// The value of `count` decimal digits of `text` from `at`, or -1 when one is not a digit.
int DigitsValue(const std::string& text, std::size_t at, std::size_t count) {
    if (at + count > text.size())
        return -1;
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// A Julian date in two parts whose sum is the instant, split into a day number counted from
// noon and the fraction after it.
JulianInstant Normalized(double whole, double fraction) {
    const double days = std::floor(whole);
    fraction += whole - days;
    const double carry = std::floor(fraction);
    return {static_cast<int32_t>(days + carry), fraction - carry};
}

} // namespace

bool ReadIsoTime(const std::string& text, JulianInstant& instant) {
    // The fixed part "YYYY-MM-DDTHH:MM:SS" is 19 characters.
    if (text.size() < 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':')
        return false;
    const int year = DigitsValue(text, 0, 4), month = DigitsValue(text, 5, 2),
              day = DigitsValue(text, 8, 2), hour = DigitsValue(text, 11, 2),
              minute = DigitsValue(text, 14, 2), second = DigitsValue(text, 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return false;
    std::size_t at = 19;
    double fraction = 0, scale = 0.1;
    if (at < text.size() && text[at] == '.') {
        ++at;
        const std::size_t first = at;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, scale /= 10)
            fraction += (text[at] - '0') * scale;
        if (at == first)
            return false;
    }
    if (at < text.size() && text[at] == 'Z')
        ++at;
    if (at != text.size())
        return false;
    double date1 = 0, date2 = 0;
    // Days of 86400 seconds (a scale other than "UTC"): the leap-second days of ERFA's UTC would
    // stretch their seconds. Status 2, a time past the end of its day, is refused like every
    // negative status.
    if (eraDtf2d(UNIFORM_DAYS, year, month, day, hour, minute, second + fraction, &date1, &date2) !=
        0)
        return false;
    instant = Normalized(date1, date2);
    return true;
}

std::string IsoTimeText(const JulianInstant& instant, int decimals) {
    int year = 0, month = 0, day = 0, fields[4] = {0, 0, 0, 0};
    if (eraD2dtf(UNIFORM_DAYS, decimals, instant.julianDayNumber, instant.dayFraction, &year,
                 &month, &day, fields) < 0)
        return "?";
    char text[40];
    if (decimals > 0)
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%0*dZ", year, month, day,
                      fields[0], fields[1], fields[2], decimals, fields[3]);
    else
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02dZ", year, month, day,
                      fields[0], fields[1], fields[2]);
    return text;
}

JulianInstant AddSeconds(const JulianInstant& instant, double seconds) {
    return Normalized(instant.julianDayNumber, instant.dayFraction + seconds / ERFA_DAYSEC);
}

double SecondsBetween(const JulianInstant& from, const JulianInstant& to) {
    return (static_cast<double>(to.julianDayNumber - from.julianDayNumber) +
            (to.dayFraction - from.dayFraction)) *
           ERFA_DAYSEC;
}
