#pragma once

#include "orbit/records.h"

#include <array>

// Observations 1..3 of one case, stored from index 0.
using CaseObservations = std::array<Observation, 3>;

// Whether the observation times run t1 < t2 < t3, and the intervals from observation 2.
struct TimeOrder {
    double tau1 = 0; // t1 - t2, canonical time units (negative when in order)
    double tau3 = 0; // t3 - t2, canonical time units (positive when in order)
    bool inOrder = false;
};

// What the solver works on; lengths in Earth radii, times in canonical units.
struct ReducedCase {
    double tau1 = 0;                      // t1 - t2
    double tau3 = 0;                      // t3 - t2
    std::array<Vec3, 3> siteVector{};     // from the site to the Earth's centre, observations 1..3
    std::array<Mat3, 3> sez{};            // horizon frame (south, east, zenith) to equatorial
    std::array<Vec3, 3> los{};            // unit line of sight, site toward satellite
    std::array<double, 2> siteDistance{}; // |siteVector| at observations 1, 2
    std::array<double, 2> c{};            // -2 los . siteVector at observations 1, 2
    double r1Start = 0;                   // starting geocentric distances, Earth radii
    double r2Start = 0;
};

// The site vector and horizon matrix of one observation.
struct ReducedSite {
    Vec3 siteVector;
    Mat3 sez;
};

// The intervals t1 - t2 and t3 - t2 in canonical time units (KE * 1440 per day, the day-number
// difference formed in 32-bit integers) and whether t1 < t2 < t3 strictly. Raises 6 when a
// difference leaves its type; never on the dates the entry form accepts.
[[nodiscard]] TimeOrder CheckTimeOrder(const CaseObservations& observations);

// The site of an observation on the reference ellipsoid of the IAU (1976) System of
// Astronomical Constants (equatorial radius 6378.140 km, flattening 1/298.257), turned by its
// local mean sidereal angle: siteVector, in Earth radii, points from the site to the Earth's
// centre, the negated position ((N + h) cos(phi) cos(theta), (N + h) cos(phi) sin(theta),
// (N (1 - f)^2 + h) sin(phi)) with N = 1 / sqrt(1 - e^2 sin^2(phi)) the radius of curvature in
// the prime vertical and h the altitude; sez turns the horizon frame (south, east and the
// geodetic zenith) into the equatorial frame. The geodetic-to-geocentric relation is that of
// J. Meeus, Astronomical Algorithms (2nd ed., 1998), ch. 11, in the prime-vertical form; the
// horizon frame that of D. A. Vallado, Fundamentals of Astrodynamics and Applications, ch. 3.
// Latitude and longitude in degrees, altitude in metres. Raises 5, 6 or 11 as the checked
// arithmetic does; never on the values the entry form accepts.
[[nodiscard]] ReducedSite ReduceSite(const Observation& observation);

// The unit line of sight from the site toward the satellite, equatorial: from right ascension
// and declination (azElForm 0) as (cos d cos a, cos d sin a, sin d); from azimuth (from north
// through east) and elevation as the horizon vector (-cos A cos E, sin A cos E, sin E) turned
// by `sez`. Angles in degrees; no parallax, aberration or refraction is applied. Raises 6 when
// an angle is not finite.
[[nodiscard]] Vec3 LineOfSight(const Observation& observation, const Mat3& sez);

// Geocentric distance, Earth radii, of a satellite at an estimated height in km:
// (heightEstimate + 6378.14) / 6378.14. Raises 6 when it overflows.
[[nodiscard]] double StartingDistance(double heightEstimate);

// The case the solver works on: `order`'s intervals, the three sites and lines of sight,
// siteDistance and c of the slant-range equation for observations 1 and 2, and the starting
// distances (height estimate + 6378.14 km) / 6378.14 km. Raises the arithmetic errors 5, 6 and
// 11. Call only after CheckTimeOrder has passed.
[[nodiscard]] ReducedCase ReduceCase(const CaseObservations& observations, const TimeOrder& order);
