#include "results/epoch.h"

#include "orbit/errors.h"
#include "orbit/time.h"

#include <charconv>
#include <string>

namespace {

// The number written in characters `first`..`last` (from 1) of `text`, all of them digits,
// except that a "." is taken where `fraction` allows. Raises 5 for any other text.
double NumberAt(const std::string& text, std::size_t first, std::size_t last, bool fraction) {
    if (first < 1 || last > text.size() || first > last)
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    const char* begin = text.data() + first - 1;
    const char* end = text.data() + last;
    for (const char* c = begin; c != end; ++c)
        if (!((*c >= '0' && *c <= '9') || (fraction && *c == '.')))
            throw RuntimeError{ERR_INVALID_ARGUMENT};
    double value = 0;
    const auto [stop, failure] = std::from_chars(begin, end, value);
    if (failure != std::errc() || stop != end)
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    return value;
}

} // namespace

double DayOfYear(const MonthLengths& monthLengths, int month, int day, int hours, int minutes,
                 double seconds) {
    if (month < 1 || month > 12)
        throw RuntimeError{ERR_SUBSCRIPT};
    int days = day;
    for (int m = 1; m < month; ++m)
        days += LengthOf(monthLengths, m);
    return days +
           HmsToDayFraction(static_cast<int16_t>(hours), static_cast<int16_t>(minutes), seconds);
}

void DeriveEpoch(const std::string& dateText, const std::string& timeText, ElementSet& elements,
                 const MonthLengths& monthLengths) {
    if (dateText.size() != 10 || timeText.size() != 13)
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    const int month = static_cast<int>(NumberAt(dateText, 1, 2, false));
    const int day = static_cast<int>(NumberAt(dateText, 4, 5, false));
    const int year = static_cast<int>(NumberAt(dateText, 7, 10, false));
    const int hours = static_cast<int>(NumberAt(timeText, 1, 2, false));
    const int minutes = static_cast<int>(NumberAt(timeText, 4, 5, false));
    const double seconds = NumberAt(timeText, 7, 13, true);
    // February as long as it is in this date's own year: the table holds it for the date
    // checked last, which may be observation 3's in the next year.
    MonthLengths ownYear = monthLengths;
    LengthOf(ownYear, 2) = IsLeapYear(year) ? 29 : 28;
    elements.epochYear = static_cast<int16_t>(year % 100);
    elements.epochDay = DayOfYear(ownYear, month, day, hours, minutes, seconds);
}
