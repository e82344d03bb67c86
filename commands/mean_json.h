#pragma once

#include "fit/mean_fit.h"
#include "orbit/units.h"

#include <nlohmann/json.hpp>

// A 1-sigma in the unit of its element (radians times `scale`), or null for an element held
// fixed (a sigma below 0: NOT_FITTED).
[[nodiscard]] nlohmann::ordered_json JsonSigma(double sigma, double scale);

// The six elements of `e` (the two-body fit's or the mean ones, radians) as the JSON holds
// them: mean_motion rev/day, eccentricity, inclination, raan, arg_perigee and mean_anomaly in
// degrees (the last three within 0..360).
template <class Elements> nlohmann::ordered_json SixElementsJson(const Elements& e) {
    return {{"mean_motion", RevolutionsPerDay(e.meanMotion)},
            {"eccentricity", e.eccentricity},
            {"inclination", e.inclination * RAD_TO_DEG},
            {"raan", Degrees0To360(e.raan)},
            {"arg_perigee", Degrees0To360(e.argPerigee)},
            {"mean_anomaly", Degrees0To360(e.meanAnomaly)}};
}

// Their 1-sigma `s` under the same keys and in the same units, null for one held fixed.
template <class Sigma> nlohmann::ordered_json SixSigmasJson(const Sigma& s) {
    return {{"mean_motion", JsonSigma(s.meanMotion, REVOLUTIONS_PER_DAY_PER_RADIAN_PER_MINUTE)},
            {"eccentricity", JsonSigma(s.eccentricity, 1.0)},
            {"inclination", JsonSigma(s.inclination, RAD_TO_DEG)},
            {"raan", JsonSigma(s.raan, RAD_TO_DEG)},
            {"arg_perigee", JsonSigma(s.argPerigee, RAD_TO_DEG)},
            {"mean_anomaly", JsonSigma(s.meanAnomaly, RAD_TO_DEG)}};
}

// Adds the mean-element fit to a pass's JSON object: `model` ("sgp4" or "sdp4"),
// `mean_elements` {mean_motion rev/day, eccentricity, inclination, raan, arg_perigee,
// mean_anomaly degrees, bstar per Earth radius}, `mean_sigma` (the same keys, null for one held),
// `mean_rms_arcsec`, `mean_used` and `state` {position_km, velocity_km_s (TEME at the epoch),
// covariance (6x6, km and km/s), semi_major_axis_km, perigee_height_km, apogee_height_km
// (osculating, of the state)}; all null, with `mean_message` saying why, when the fit is not
// solved.
void AddMeanElementsJson(nlohmann::ordered_json& object, const MeanFit& fit);
