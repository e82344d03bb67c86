#pragma once

// The epoch of an element set: two-digit year and day of the year on the lines, a Julian date
// pair in the elements.

#include "sgp4/model.h"

// The four-digit year of a two-digit one: 57-99 are 1957-1999, 00-56 2000-2056.
[[nodiscard]] int FullYear(int twoDigitYear);

// Sets the epoch pair of `elements` for day `wholeDay` (1 January = 1) of `year` plus
// `dayFraction` (0 <= fraction < 1): epochJd the Julian date of 0h of that day, as the
// reference builds it (year * 365 + (year - 1) / 4 + day + 1721044.5, for 1901-2099), and
// epochFraction the fraction itself.
void SetEpoch(int year, int wholeDay, double dayFraction, MeanElements& elements);

// The same for a day of the year with its fraction (1.5 = noon of 1 January): the fraction is
// dayOfYear - floor(dayOfYear), exactly, so that EpochYearDay gives dayOfYear back unchanged.
void SetEpochFromDayOfYear(int year, double dayOfYear, MeanElements& elements);

// The year and the day of the year with its fraction of an epoch pair, the fraction of the pair
// kept exactly. Returns false when the epoch is not finite or outside 1901-2099.
[[nodiscard]] bool EpochYearDay(const MeanElements& elements, int& year, double& dayOfYear);
