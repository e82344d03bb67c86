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

[[nodiscard]] TimeOrder CheckTimeOrder(const CaseObservations& observations);
[[nodiscard]] ReducedSite ReduceSite(const Observation& observation);
[[nodiscard]] Vec3 LineOfSight(const Observation& observation, const Mat3& sez);
// Raises the arithmetic errors 5, 6 and 11. Call only after CheckTimeOrder has passed.
[[nodiscard]] ReducedCase ReduceCase(const CaseObservations& observations, const TimeOrder& order);
