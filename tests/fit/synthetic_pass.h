#pragma once

#include "fit/pass_point.h"
#include "forward_model.h"

#include <random>
#include <vector>

// Where synthetic passes are observed from.
struct TestSite {
    double latitude = 0;  // degrees
    double longitude = 0; // degrees east
    double altitude = 0;  // metres
};

// The instant at which a synthetic orbit's epoch (minutes = 0) lies: 2023 December 19, 18h UTC.
inline constexpr int32_t TEST_DAY = 2460298;
inline constexpr double TEST_DAY_FRACTION = 0.25;

// A synthetic pass: its points (minutes from the epoch of its middle point), the observations
// they were reduced from and the orbit at that epoch.
struct SyntheticPass {
    std::vector<PassPoint> points;
    std::vector<Observation> observations; // noisy, as a reader would give them
    double epochMinutes = 0;               // the middle point's minutes from the orbit's epoch
    TrueOrbit truth;                       // the orbit (drifted and) moved to the middle point
};

// `orbit` moved `minutes` on along its two-body path (mean anomaly only).
TrueOrbit MovedBy(const TrueOrbit& orbit, double minutes);

// The first whole minute from `from` on at which the orbit stands above `elevation` degrees
// at the site; `from` itself when none is found within two days.
double RiseAfter(const TrueOrbit& orbit, const TestSite& site, double from, double elevation);

// Steady drift of an orbit's angles beyond its two-body motion, degrees per minute.
struct SecularDrift {
    double node = 0;
    double perigee = 0;
    double meanAnomaly = 0;
};

// `orbit` drifted `minutes` on (its angles only; the two-body motion is the propagation's).
TrueOrbit DriftedBy(const TrueOrbit& orbit, const SecularDrift& drift, double minutes);

// The secular drift the Earth's oblateness gives `orbit`, first order in J2 = 1.0826267e-3:
// dnode/dt = -3/2 n J2 cos i / p^2, dperigee/dt = 3/4 n J2 (5 cos^2 i - 1) / p^2,
// dM/dt - n = 3/4 n J2 sqrt(1 - e^2) (3 cos^2 i - 1) / p^2, p in Earth radii.
SecularDrift J2DriftOf(const TrueOrbit& orbit);

// `count` observations evenly spread over `seconds` from `startMinutes` after the orbit's
// epoch, right ascension and declination (azElForm 0) or azimuth and elevation (-1), each angle
// with Gaussian noise of `sigma` radians across the sky (the first angle's divided by the cosine
// of the second), every point's sigma set to it; the orbit drifting by `drift` (none: two-body).
SyntheticPass MakePass(const TrueOrbit& orbit, const TestSite& site, double startMinutes,
                       double seconds, int count, double sigma, int16_t azElForm,
                       std::mt19937_64& random, const SecularDrift& drift = {});

// Reduces one observation to a pass point `minutes` from the epoch of the fit.
PassPoint PointOf(const Observation& observation, double minutes, double sigma);

// The three-point orbits of the pass: the interactive program's reduction and double-r
// iteration on the first, middle and last observation, from a ladder of equal starting
// heights; each solution once.
std::vector<ElementSet> ThreePointStarts(const SyntheticPass& pass);
