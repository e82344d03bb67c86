#pragma once

#include "orbit/time.h"

#include <string>

// UTC instants as ISO 8601 text and as Julian dates (JulianInstant: a day number counted from
// noon and the fraction after it). Leap seconds are not counted between instants: a minute
// holding one is 60 seconds long here, as the element sets' own epochs treat UTC.

// Reads "YYYY-MM-DDTHH:MM:SS", optionally with a fraction of a second (".5", ".123456") and a
// final "Z", as a UTC instant into `instant`. The date must exist (ERFA checks the month's days;
// no second 60: leap seconds are not counted). Returns false, with `instant`
// unchanged, for any other text.
[[nodiscard]] bool ReadIsoTime(const std::string& text, JulianInstant& instant);

// The instant as "YYYY-MM-DDTHH:MM:SSZ" with `decimals` (0..3) digits of the second after a
// point, rounded (23:59:59.9996 with 3 decimals is the next day's 00:00:00.000).
[[nodiscard]] std::string IsoTimeText(const JulianInstant& instant, int decimals);

// `instant` moved by `seconds` (either sign); the fraction stays in 0 <= f < 1.
[[nodiscard]] JulianInstant AddSeconds(const JulianInstant& instant, double seconds);

// Seconds from `from` to `to` (negative when `to` is earlier).
[[nodiscard]] double SecondsBetween(const JulianInstant& from, const JulianInstant& to);
