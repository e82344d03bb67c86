#pragma once

// The constants of the SGP4/SDP4 model: the WGS-72 Earth that element sets are made with, and
// the units the model works in (Earth radii, minutes). Nothing else of ours includes this
// header besides the model and the element-set lines, so that its names meet no others.

#include <cmath>

inline const double MODEL_PI = 3.14159265358979323846;
inline const double MODEL_TWO_PI = 2.0 * MODEL_PI;
inline const double MODEL_DEG_TO_RAD = MODEL_PI / 180.0;
inline const double MINUTES_PER_DAY = 1440.0;

// WGS-72 Earth.
inline const double EARTH_RADIUS_KM = 6378.135; // equatorial radius, km
inline const double EARTH_MU = 398600.8;        // gravitational parameter, km^3/s^2
// sqrt(mu) in Earth radii^1.5 per minute: the mean motion of a circular orbit of one radius.
inline const double XKE =
    60.0 / std::sqrt(EARTH_RADIUS_KM * EARTH_RADIUS_KM * EARTH_RADIUS_KM / EARTH_MU);
inline const double J2 = 0.001082616; // zonal harmonics, dimensionless
inline const double J3 = -0.00000253881;
inline const double J4 = -0.00000165597;
inline const double J3_OVER_J2 = J3 / J2;
// km/s of one Earth radius per model time unit, for the velocity.
inline const double KM_PER_SECOND = EARTH_RADIUS_KM * XKE / 60.0;

// Julian date of 1950 January 0.0, the day count the deep-space terms use.
inline const double JD_1950_JANUARY_0 = 2433281.5;
// Earth's rotation, radians per minute (7.29211514668855e-5 rad/s).
inline const double EARTH_ROTATION = 4.37526908801129966e-3;
// Period from which the deep-space (SDP4) terms apply, minutes.
inline const double DEEP_SPACE_PERIOD = 225.0;

// The sun's and moon's orbits in the lunar-solar terms.
inline const double SUN_ECCENTRICITY = 0.01675;
inline const double MOON_ECCENTRICITY = 0.05490;
inline const double SUN_MEAN_MOTION = 1.19459e-5;    // radians per minute
inline const double MOON_MEAN_MOTION = 1.5835218e-4; // radians per minute
