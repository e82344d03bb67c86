#pragma once

#include "orbit/records.h"

#include <string>

// Value written with its decimal point in column 4, zero-filled and cut to `width` characters:
// rounded to 15 significant digits first, then the digits beyond the width are cut, never
// rounded. Raises 6 for a value that is not finite.
[[nodiscard]] std::string FormatFixed(double value, int width);

// Day of the year plus the fraction of the day, for month 1..12, February as `monthLengths`
// holds it. Raises 9 for a month outside 1..12.
[[nodiscard]] double DayOfYear(const MonthLengths& monthLengths, int month, int day, int hours,
                               int minutes, double seconds);

// Sets epochYear and epochDay from observation 2's normalised date (MM/DD/YYYY) and time
// (HH:MM:SS.SSSS) texts; February is counted for that date's own year, whatever the table holds
// for it. Raises 5 for texts not in those forms.
void DeriveEpoch(const std::string& dateText, const std::string& timeText, ElementSet& elements,
                 const MonthLengths& monthLengths);

// Clears the screen and opens the "Output Data" window (window 1) with the epoch and the
// elements, then offers to save them. The window stays open, except when the user cancels the
// saving. Raises 6 for an element that is not finite; no file error escapes.
void ShowResults(const ElementSet& elements);
