#pragma once

#include "orbit/records.h"
#include "orbit/reduction.h"

// A two-body orbit at the epoch of observation 2, as the truth of a case states it.
struct TrueOrbit {
    double meanMotion = 0; // revolutions per day
    double eccentricity = 0;
    double inclination = 0; // degrees
    double raan = 0;        // degrees
    double argPerigee = 0;  // degrees
    double meanAnomaly = 0; // degrees
};

// The orbit as the program's elements: mean motion in radians per minute, angles in radians,
// epoch fields left at 0.
ElementSet ElementsOf(const TrueOrbit& orbit);

// Geocentric equatorial position, Earth radii, `minutes` after the epoch (Kepler propagation).
Vec3 PositionAt(const TrueOrbit& orbit, double minutes);

// Semi-major axis, Earth radii.
double SemiMajorAxis(const TrueOrbit& orbit);

// True anomaly, radians from -PI to PI, `minutes` after the epoch.
double TrueAnomalyAt(const TrueOrbit& orbit, double minutes);

// Greenwich mean sidereal angle, radians, of a Julian date (day number + fraction).
double SiderealAngle(int32_t julianDayNumber, double dayFraction);

// The observation of the orbit from a site at `minutes` after the epoch, whose instant is
// given as a Julian date; azElForm -1 gives azimuth and elevation, 0 right ascension and
// declination, every angle with all its digits.
Observation Observe(const TrueOrbit& orbit, double minutes, int32_t julianDayNumber,
                    double dayFraction, double latitude, double longitude, double altitude,
                    int16_t azElForm);

// Smallest difference of two angles in degrees, 0..180.
double AngleDifference(double a, double b);
