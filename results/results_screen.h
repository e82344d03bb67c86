#pragma once

#include <string>

#include "orbit/records.h"

// Value written with its decimal point in column 4, zero-filled and cut to `width` characters.
[[nodiscard]] std::string FormatFixed(double value, int width);

// Day of the year plus the fraction of the day, February as `monthLengths` holds it.
[[nodiscard]] double DayOfYear(const MonthLengths& monthLengths, int month, int day, int hours,
                               int minutes, double seconds);

// Sets epochYear and epochDay from observation 2's normalised date (MM/DD/YYYY) and time
// (HH:MM:SS.SSSS) texts; February is counted for that date's own year.
void DeriveEpoch(const std::string& dateText, const std::string& timeText, ElementSet& elements,
                 const MonthLengths& monthLengths);

// The "Output Data" window with the epoch and the elements, then the offer to save them.
void ShowResults(const ElementSet& elements);
