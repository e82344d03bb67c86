#pragma once

#include "fit/pass_point.h"
#include "sgp4/model.h"

#include <random>
#include <vector>

// Mean elements from the usual units: rev/day and degrees; the epoch 2023 December 19, 18h UTC.
MeanElements SetOf(double revsPerDay, double e, double i, double node, double perigee, double m,
                   double bstar = 0);

// Points of a set seen by the model from a site 52.8 N 6.4 E as right ascension and declination
// in TEME, `minutes` from the set's epoch, with Gaussian noise of `sigma` radians across the sky.
std::vector<PassPoint> ModelPoints(const MeanElements& set, const std::vector<double>& minutes,
                                   double sigma, std::mt19937_64& random);

// The two-body elements of the set's state at its epoch: what a two-body fit would start the
// mean-element fit from.
ElementSet TwoBodyOf(const MeanElements& set);

// Nights of `count` points `spacing` minutes apart, one every `nightGap` minutes.
std::vector<double> Nights(int nights, double nightGap, int count, double spacing);
