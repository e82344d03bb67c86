#pragma once

#include "orbit/records.h"

#include <cstdint>
#include <string>

// The checks of the observation form's fields. Each returns "OK" when the text passes, else the
// message the form shows; none raises an error, whatever the text. A number too large for a
// double reads as the largest double and one too small as 0, so bounds refuse or accept it as
// typed; digit groups of dates and times saturate at the largest 16-bit value.

// The field codes of CheckAngleText: which angle a text is.
inline constexpr int16_t CODE_LATITUDE = 1;
inline constexpr int16_t CODE_DECLINATION = 2;
inline constexpr int16_t CODE_ELEVATION = 3;
inline constexpr int16_t CODE_LONGITUDE = 4;
inline constexpr int16_t CODE_AZIMUTH = 5;

// The field codes of CheckHeightText.
inline constexpr int16_t CODE_ALTITUDE = 1; // of the site, metres
inline constexpr int16_t CODE_HEIGHT = 2;   // of the satellite, km

// The satellite heights CheckHeightText accepts: whole km (the value cut) from the lowest to the
// highest.
inline constexpr double LOWEST_HEIGHT_KM = 200;
inline constexpr double HIGHEST_HEIGHT_KM = 99999;

// Latitude, declination, elevation, longitude or azimuth (CODE_*), in degrees. Removes the
// text's leading blanks; on success the text becomes the normalised text (8 characters for
// latitude, declination and elevation, 9 for longitude and azimuth) and `value` the degrees
// read.
[[nodiscard]] std::string CheckAngleText(std::string& text, double& value, int16_t fieldCode);

// Site altitude in metres (CODE_ALTITUDE, normalised to 7 characters) or satellite height in km
// (CODE_HEIGHT, whole km right-aligned in 5). Removes leading blanks; on success normalises the
// text.
[[nodiscard]] std::string CheckHeightText(std::string& text, double& value, int16_t fieldCode);

// A date M/D/YYYY; on success `normalised` is MM/DD/YYYY. Sets February in `monthLengths` for
// every year that passes.
[[nodiscard]] std::string CheckDateText(const std::string& text, int16_t& year, int16_t& month,
                                        int16_t& day, std::string& normalised,
                                        MonthLengths& monthLengths);

// A time H:M:S.S (also a right ascension); on success `normalised` is HH:MM:SS.SSSS.
[[nodiscard]] std::string CheckTimeText(const std::string& text, int16_t& hours, int16_t& minutes,
                                        double& seconds, std::string& normalised);

// The digits of one date or time group of `text`, read from position `start` (from 1) up to and
// including `stop`: digits are kept, "." too when `pointsAllowed`, the other characters of "." to
// ":" are passed over. Any character outside "." to ":" makes the whole group empty; so does a
// start outside the text.
[[nodiscard]] std::string ExtractDigits(const std::string& text, int start, char stop,
                                        bool pointsAllowed);

// Entry 2 of `monthLengths`: 29 in a Gregorian leap year, else 28.
void SetFebruaryLength(int16_t year, MonthLengths& monthLengths);
