#pragma once

#include "orbit/records.h"

// The element sets of the saves in tests/results/data/one_save.TLE and two_saves.TLE.

// ISS, 25544U: epoch 93 day 123.456789012, 15.5 revolutions per day, eccentricity 0.0012345,
// inclination 51.6, RAAN 300.1234, argument of perigee -10 and mean anomaly 45 degrees.
[[nodiscard]] ElementSet FirstSave();

// Epoch 05 day 1, 2.00561 revolutions per day, eccentricity 0, inclination 0, RAAN 123.5,
// argument of perigee 0.5 and mean anomaly 359.99999 degrees.
[[nodiscard]] ElementSet SecondSave();

// Radians of an angle given in degrees.
[[nodiscard]] double Radians(double degrees);
