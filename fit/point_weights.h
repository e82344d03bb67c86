#pragma once

#include "fit/pass_point.h"
#include "observations/measurement.h"

#include <vector>

// Uncertainty of each angle of a measurement, radians, for its weight in a fit: the stated
// positional uncertainty, or the format's default when it states none, never below the
// format's floor. Stated uncertainties are hints (codes that decode to 0.5 arcsec on lines
// good to 30 arcsec are common); the fit scales its covariance by its own scatter, so these
// set the weights of points and passes against each other.
//   format  default (blank)  floor
//   IOD     60 arcsec        2 arcsec (the best satellite astrometry, timing included)
//   UK      60 arcsec        2 arcsec
//   RDE     60 arcsec        5 arcsec (RA written to 1 s of time: 15 arcsec / sqrt(12))
[[nodiscard]] double AngleSigmaOf(const Measurement& m);

// Adds to each point's sigma (in quadrature) its measurement's stated time uncertainty times
// the angular rate of the satellite there, taken from the neighbouring points' lines of sight.
// `points` and `measurements` are the pass's, in time order, one for one.
void AddTimingUncertainty(std::vector<PassPoint>& points,
                          const std::vector<Measurement>& measurements);
