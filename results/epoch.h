#pragma once

#include "orbit/records.h"

#include <string>

// Day of the year plus the fraction of the day, for month 1..12, February as `monthLengths`
// holds it. Raises 9 for a month outside 1..12.
[[nodiscard]] double DayOfYear(const MonthLengths& monthLengths, int month, int day, int hours,
                               int minutes, double seconds);

// Sets epochYear and epochDay from observation 2's normalised date (MM/DD/YYYY) and time
// (HH:MM:SS.SSSS) texts; February is counted for that date's own year, whatever the table holds
// for it. Raises 5 for texts not in those forms.
void DeriveEpoch(const std::string& dateText, const std::string& timeText, ElementSet& elements,
                 const MonthLengths& monthLengths);
