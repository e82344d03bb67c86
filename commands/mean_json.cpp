/*
 * Adds the outcome of a mean-element fit to a JSON object the caller has begun.
 * AddMeanElementsJson writes nulls and the reason for a fit that was not solved, and otherwise the
 * elements, their sigmas and the state. Values that are not known become null rather than a
 * misleading number: a negative sigma, a covariance not known, and the size of an orbit without a
 * positive mean motion.
 */
#include "commands/mean_json.h"

#include "fit/mean_state.h"
#include "orbit/units.h"

#include <cmath>

namespace {

nlohmann::ordered_json ElementsJson(const MeanElements& e) {
    nlohmann::ordered_json json = SixElementsJson(e);
    json["bstar"] = e.bstar;
    return json;
}

nlohmann::ordered_json SigmaJson(const MeanSigma& s) {
    nlohmann::ordered_json json = SixSigmasJson(s);
    json["bstar"] = JsonSigma(s.bstar, 1.0);
    return json;
}

// The state with its covariance and the osculating size and shape of its orbit (the orbit
// library's Earth).
nlohmann::ordered_json StateJson(const MeanFit& fit) {
    const auto& r = fit.state.position;
    const auto& v = fit.state.velocity;
    const MeanElements osculating = OsculatingElements(fit.state, fit.elements);
    // Without a positive mean motion there is no ellipse to measure: the division below is not
    // made, and the axis and both heights become null.
    const bool elliptic = osculating.meanMotion > 0.0;
    // Kepler's third law gives the axis in Earth radii, as the cube root of (KE / n) squared, and
    // the factor turns it into kilometres. A mean motion 8 times as great gives a quarter of the
    // axis.
    const double a =
        elliptic
            ? std::cbrt(KE * KE / (osculating.meanMotion * osculating.meanMotion)) * EARTH_RADIUS_KM
            : 0.0;
    const double e = osculating.eccentricity;
    nlohmann::ordered_json covariance = nullptr;
    if (fit.covarianceKnown) {
        covariance = nlohmann::ordered_json::array();
        for (int i = 0; i < 6; ++i) {
            nlohmann::ordered_json row = nlohmann::ordered_json::array();
            // The matrix is stored flat, row after row: row 2, column 3 is element 6 * 2 + 3 = 15.
            for (int j = 0; j < 6; ++j)
                row.push_back(fit.stateCovariance[static_cast<std::size_t>(6 * i + j)]);
            covariance.push_back(row);
        }
    }
    // The heights are distances from the Earth's centre less one fixed radius. With an axis of
    // 7000 km and an eccentricity of 0.01 the distances are 6930 and 7070 km before the radius is
    // taken off.
    return {{"position_km", {r[0], r[1], r[2]}},
            {"velocity_km_s", {v[0], v[1], v[2]}},
            {"covariance", covariance},
            {"semi_major_axis_km", elliptic ? nlohmann::ordered_json(a) : nullptr},
            {"perigee_height_km",
             elliptic ? nlohmann::ordered_json(a * (1.0 - e) - EARTH_RADIUS_KM) : nullptr},
            {"apogee_height_km",
             elliptic ? nlohmann::ordered_json(a * (1.0 + e) - EARTH_RADIUS_KM) : nullptr}};
}

} // namespace

// Only a negative sigma means unknown; zero is written as a number. The scale converts the unit,
// so JsonSigma(0.002, 1000.0) gives 2.
nlohmann::ordered_json JsonSigma(double sigma, double scale) {
    return sigma < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(sigma * scale);
}

void AddMeanElementsJson(nlohmann::ordered_json& object, const MeanFit& fit) {
    // The keys are still written, as null, so a reader finds them for every fit; only `mean_used`
    // is left out.
    if (!fit.solved) {
        object["model"] = nullptr;
        object["mean_elements"] = nullptr;
        object["mean_sigma"] = nullptr;
        object["mean_rms_arcsec"] = nullptr;
        object["state"] = nullptr;
        object["mean_message"] = fit.message;
        return;
    }
    object["model"] = fit.deepSpace ? "sdp4" : "sgp4";
    object["mean_elements"] = ElementsJson(fit.elements);
    object["mean_sigma"] = SigmaJson(fit.sigma);
    object["mean_rms_arcsec"] = fit.rmsArcsec;
    object["mean_used"] = fit.used;
    object["state"] = StateJson(fit);
    // For a solved fit the key appears only when there is a note, so readers must allow for its
    // absence.
    if (!fit.note.empty())
        object["mean_message"] = fit.note;
}
