#pragma once

#include <cmath>

// Units and constants, one home for all of them: angles, time, the Earth. Computed once before
// main and never changed. The Earth's gravitational parameter (398600.5 km^3/s^2) and
// equatorial radius (6378.14 km) are those of the IAU (1976) System of Astronomical Constants.
// Canonical units of the orbit determination: lengths in Earth radii, times in 1/KE minutes,
// so that the gravitational parameter is 1.
inline const double PI = 4.0 * std::atan(1.0);
inline const double TWO_PI = PI * 2.0;
inline const double HALF_PI = PI / 2.0;
inline const double DEG_TO_RAD = PI / 180.0;
inline const double RAD_TO_DEG = 180.0 / PI;
// Seconds of arc in a radian, and radians in a second of arc: 648000 seconds a half turn.
inline const double ARCSEC_PER_RADIAN = 648000.0 / PI;
inline const double RADIANS_PER_ARCSEC = PI / 648000.0;

inline constexpr double MINUTES_PER_DAY = 1440.0;
inline constexpr double SECONDS_PER_MINUTE = 60.0;

// The Earth's equatorial radius.
inline constexpr double EARTH_RADIUS_KM = 6378.14;
inline constexpr double EARTH_RADIUS_METRES = 6378140.0;
// Mean motion, radians per minute, of an orbit whose semi-major axis is one Earth radius.
inline const double KE = std::sqrt(398600.5) / std::pow(EARTH_RADIUS_KM, 1.5) * 60.0;

// Revolutions a day in a radian a minute (1440 / (2 PI)), for a scale applied to a value.
inline const double REVOLUTIONS_PER_DAY_PER_RADIAN_PER_MINUTE = 720.0 / PI;

// A mean motion in radians a minute as revolutions a day, worked as (n * 720) / PI: the
// digits the fit's table, JSON and element lines have always written.
[[nodiscard]] inline double RevolutionsPerDay(double radiansPerMinute) {
    return radiansPerMinute * 720.0 / PI;
}

// `angle` brought into 0..turn (TWO_PI for radians, 360 for degrees): its exact remainder, a
// turn added to one below 0. The same bits as the exact fmod with a turn added to one below 0.
// A value that is not finite gives NaN.
[[nodiscard]] inline double WrapAngle(double angle, double turn) {
    const double a = std::remainder(angle, turn);
    return a < 0.0 ? a + turn : a;
}

// Degrees of an angle in radians, brought into 0..360.
[[nodiscard]] inline double Degrees0To360(double radians) {
    return WrapAngle(radians * RAD_TO_DEG, 360.0);
}
