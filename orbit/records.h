#pragma once

#include <array>
#include <cstdint>

// Three doubles, components numbered 1 to 3 through At(); geocentric vectors are equatorial:
// 1 toward the vernal equinox, 2 toward right ascension 90 degrees, 3 toward the north pole.
struct Vec3 {
    std::array<double, 3> v = {0, 0, 0}; // components 1..3 stored from 0
};

// Nine doubles; M(i, j) in row i and column j, both numbered 1 to 3.
struct Mat3 {
    std::array<double, 9> m = {0, 0, 0, 0, 0, 0, 0, 0, 0}; // row by row
};

// Component i of a, i = 1..3.
[[nodiscard]] inline double& At(Vec3& a, int i) {
    return a.v[static_cast<std::size_t>(i - 1)];
}
[[nodiscard]] inline double At(const Vec3& a, int i) {
    return a.v[static_cast<std::size_t>(i - 1)];
}

// Element M(i, j), i and j = 1..3.
[[nodiscard]] inline double& At(Mat3& m, int i, int j) {
    return m.m[static_cast<std::size_t>((i - 1) * 3 + (j - 1))];
}
[[nodiscard]] inline double At(const Mat3& m, int i, int j) {
    return m.m[static_cast<std::size_t>((i - 1) * 3 + (j - 1))];
}

// One angles-only observation as the orbit determination reads it.
struct Observation {
    double latitude = 0;                // site, degrees, north positive
    double longitude = 0;               // site, degrees, east positive
    double altitude = 0;                // site above sea level, metres
    int32_t julianDayNumber = 0;        // integer part of the Julian date of the instant
    double dayFraction = 0;             // fraction of that Julian date, 0 <= f < 1
    int16_t azElForm = 0;               // -1 azimuth and elevation, 0 right ascension, declination
    double azimuthOrRightAscension = 0; // degrees (a right ascension converted from hours)
    double elevationOrDeclination = 0;  // degrees
    double heightEstimate = 0;          // km above the Earth; 0 for observation 3
};

// Two-body mean elements at the epoch of observation 2.
struct ElementSet {
    double meanMotion = 0;   // radians per minute
    double eccentricity = 0; // dimensionless
    double inclination = 0;  // radians, 0 to PI
    double raan = 0;         // right ascension of the ascending node, radians, 0 to 2*PI
    double argPerigee = 0;   // argument of perigee, radians, -2*PI to 2*PI
    double meanAnomaly = 0;  // radians, 0 to 2*PI
    int16_t epochYear = 0;   // last two digits of the year of observation 2
    double epochDay = 0;     // day of the year (1 January = 1) plus the fraction of the day
};

// Lengths of January to December in days; the date check rewrites February for the year it
// checks and the epoch reads the table as it stands. Owned by the driver for the whole run.
struct MonthLengths {
    std::array<int16_t, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
};

// Length in days of month m, m = 1..12.
[[nodiscard]] inline int16_t& LengthOf(MonthLengths& table, int m) {
    return table.days[static_cast<std::size_t>(m - 1)];
}
[[nodiscard]] inline int16_t LengthOf(const MonthLengths& table, int m) {
    return table.days[static_cast<std::size_t>(m - 1)];
}
