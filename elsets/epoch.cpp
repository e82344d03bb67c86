#include "elsets/epoch.h"

#include <cmath>

namespace {

// The Julian date plus one half (the count of days from noon) of 0h of January 0 of `year`,
// by the leap rule of every fourth year, right from 1901 to 2099.
long long DayCountOfJanuaryZero(int year) {
    return 365LL * year + (year - 1) / 4 + 1721045;
}

} // namespace

int FullYear(int twoDigitYear) {
    return twoDigitYear < 57 ? twoDigitYear + 2000 : twoDigitYear + 1900;
}

void SetEpoch(int year, int wholeDay, double dayFraction, MeanElements& elements) {
    elements.epochJd = static_cast<double>(DayCountOfJanuaryZero(year) + wholeDay) - 0.5;
    elements.epochFraction = dayFraction;
}

void SetEpochFromDayOfYear(int year, double dayOfYear, MeanElements& elements) {
    const double whole = std::floor(dayOfYear);
    SetEpoch(year, static_cast<int>(whole), dayOfYear - whole, elements);
}

bool EpochYearDay(const MeanElements& elements, int& year, double& dayOfYear) {
    if (!std::isfinite(elements.epochJd) || !std::isfinite(elements.epochFraction))
        return false;
    // Whole days from noon and the fraction from 0h, the fraction moved into [0, 1).
    const double fromNoon = elements.epochJd + 0.5;
    double days = std::floor(fromNoon);
    double fraction = (fromNoon - days) + elements.epochFraction;
    const double carry = std::floor(fraction);
    days += carry;
    fraction -= carry;
    if (!(days > 2415385.0 && days < 2488070.0)) // 1901 January 1 to 2099 December 31
        return false;
    const long long count = static_cast<long long>(days);
    year = static_cast<int>((count - 1721045) / 365.25);
    while (DayCountOfJanuaryZero(year + 1) < count)
        ++year;
    while (DayCountOfJanuaryZero(year) >= count)
        --year;
    dayOfYear = static_cast<double>(count - DayCountOfJanuaryZero(year)) + fraction;
    return true;
}
