#pragma once

#include "observations/measurement.h"
#include "orbit/time.h"

// The time of a measurement as an instant, and the minutes between instants.

// The Julian date of the UTC time of `m`. Raises 6 as JulianDate and HmsToDayFraction do.
[[nodiscard]] JulianInstant InstantOf(const Measurement& m);

// Minutes from `from` to `to`, the day numbers subtracted before the fractions are added.
[[nodiscard]] double MinutesBetween(const JulianInstant& from, const JulianInstant& to);

// Minutes from 2000 January 1 0h UTC to the instant of `m` (the UTC clock read as a scale).
// Raises 6 as InstantOf does.
[[nodiscard]] double MinutesOf(const Measurement& m);
