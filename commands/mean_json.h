#pragma once

#include "fit/mean_fit.h"

#include <nlohmann/json.hpp>

// A 1-sigma in the unit of its element (radians times `scale`), or null for an element held
// fixed (a sigma below 0: NOT_FITTED).
[[nodiscard]] nlohmann::ordered_json JsonSigma(double sigma, double scale);

// Adds the mean-element fit to a pass's JSON object: `model` ("sgp4" or "sdp4"),
// `mean_elements` {mean_motion rev/day, eccentricity, inclination, raan, arg_perigee,
// mean_anomaly degrees, bstar per Earth radius}, `mean_sigma` (the same keys, null for one held),
// `mean_rms_arcsec`, `mean_used` and `state` {position_km, velocity_km_s (TEME at the epoch),
// covariance (6x6, km and km/s), semi_major_axis_km, perigee_height_km, apogee_height_km
// (osculating, of the state)}; all null, with `mean_message` saying why, when the fit is not
// solved.
void AddMeanElementsJson(nlohmann::ordered_json& object, const MeanFit& fit);
