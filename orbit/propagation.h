#pragma once

#include "orbit/records.h"

// Two-body motion by Kepler's equation and the elements of a state, as in R. R. Bate,
// D. D. Mueller and J. E. White, Fundamentals of Astrodynamics (Dover, 1971), ch. 2 and 4.

// Position and velocity on a two-body orbit, in the frame of the elements they come from.
struct StateVector {
    Vec3 position; // geocentric, Earth radii
    Vec3 velocity; // Earth radii per minute
};

// Eccentric anomaly E, radians, solving Kepler's equation M = E - e sin E by Newton's method;
// meanAnomaly in radians, 0 <= eccentricity < 1. Raises 5 when e is outside [0, 1).
[[nodiscard]] double SolveKepler(double meanAnomaly, double eccentricity);

// The two-body state `minutes` after the epoch of `elements` (whose mean anomaly is at the
// epoch; mean motion in radians per minute, the constant KE relating it to the semi-major axis).
// Raises 5 for e outside [0, 1) or a mean motion that is not positive.
[[nodiscard]] StateVector PropagateTwoBody(const ElementSet& elements, double minutes);

// The elliptic elements of a state (epoch fields left at 0): the inverse of PropagateTwoBody
// at minutes = 0. Raises 5 when the state is not on an ellipse (energy >= 0, or zero angular
// momentum).
[[nodiscard]] ElementSet ElementsFromState(const StateVector& state);

// A two-body orbit made ready for propagation to many instants: what PropagateTwoBody derives
// from the elements once.
struct KeplerOrbit {
    double semiMajorAxis = 0; // Earth radii
    double eccentricity = 0;
    double meanMotion = 0;     // radians per minute
    double meanAnomaly = 0;    // at the epoch, radians
    double root = 1;           // sqrt(1 - e^2)
    Vec3 toPerigee;            // unit vector toward the perigee
    Vec3 alongMotion;          // unit vector 90 degrees further along the motion
    double cosInclination = 1; // of the orbit's plane, for TurnedKeplerOrbit
    double sinInclination = 0;
};

// Where an orbit's node, perigee and mean anomaly stand, for TurnedKeplerOrbit.
struct OrbitAngles {
    double raan = 0;        // radians
    double argPerigee = 0;  // radians
    double meanAnomaly = 0; // at the epoch, radians
};

// The orbit of `elements`, ready for StateAt. Raises as PropagateTwoBody does (5, 6, 11).
[[nodiscard]] KeplerOrbit PrepareKeplerOrbit(const ElementSet& elements);

// The same without its orientation (toPerigee and alongMotion left at zero), for
// TurnedKeplerOrbit alone, which sets it for each instant: what a drifting orbit needs once.
// Raises as PrepareKeplerOrbit does, the same error for the same elements.
[[nodiscard]] KeplerOrbit PrepareKeplerShape(const ElementSet& elements);

// The orbit `shape` (PrepareKeplerOrbit or PrepareKeplerShape of some elements) with its node,
// perigee and mean anomaly those of `angles`: to the bit PrepareKeplerOrbit of the same elements
// with those three angles, without again deriving the axis and the plane's tilt. Raises 6 when the
// angles give an orientation or anomaly that is not finite.
[[nodiscard]] KeplerOrbit TurnedKeplerOrbit(const KeplerOrbit& shape, const OrbitAngles& angles);

// The state `minutes` after the epoch of `orbit`. Raises 6 when it is not finite.
[[nodiscard]] StateVector StateAt(const KeplerOrbit& orbit, double minutes);

// The position alone `minutes` after the epoch of `orbit`, Earth radii. Raises 6 when it is not
// finite.
[[nodiscard]] Vec3 PositionOnOrbit(const KeplerOrbit& orbit, double minutes);
