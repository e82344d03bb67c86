#include "commands/mean_json.h"

#include "orbit/vectors.h"

#include <cmath>

namespace {

// The model's Earth (WGS-72) for the heights of its state.
const double EARTH_RADIUS_KM = 6378.135;
const double EARTH_MU = 398600.8; // km^3/s^2
const double ARCSEC_PER_RADIAN = 206264.80624709636;
const double REVOLUTIONS_PER_DAY = 1440.0 / (2.0 * 3.14159265358979323846); // per rad/min

double Degrees0To360(double radians) {
    const double degrees = std::fmod(radians * RAD_TO_DEG, 360.0);
    return degrees < 0 ? degrees + 360.0 : degrees;
}

nlohmann::ordered_json SigmaValue(double sigma, double scale) {
    return sigma < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(sigma * scale);
}

nlohmann::ordered_json ElementsJson(const MeanElements& e) {
    return {{"mean_motion", e.meanMotion * REVOLUTIONS_PER_DAY},
            {"eccentricity", e.eccentricity},
            {"inclination", e.inclination * RAD_TO_DEG},
            {"raan", Degrees0To360(e.raan)},
            {"arg_perigee", Degrees0To360(e.argPerigee)},
            {"mean_anomaly", Degrees0To360(e.meanAnomaly)},
            {"bstar", e.bstar}};
}

nlohmann::ordered_json SigmaJson(const MeanSigma& s) {
    return {{"mean_motion", SigmaValue(s.meanMotion, REVOLUTIONS_PER_DAY)},
            {"eccentricity", SigmaValue(s.eccentricity, 1.0)},
            {"inclination", SigmaValue(s.inclination, RAD_TO_DEG)},
            {"raan", SigmaValue(s.raan, RAD_TO_DEG)},
            {"arg_perigee", SigmaValue(s.argPerigee, RAD_TO_DEG)},
            {"mean_anomaly", SigmaValue(s.meanAnomaly, RAD_TO_DEG)},
            {"bstar", SigmaValue(s.bstar, 1.0)}};
}

// The state with its covariance and the osculating size and shape of its orbit: semi-major
// axis from the energy, eccentricity from the angular momentum.
nlohmann::ordered_json StateJson(const MeanFit& fit) {
    const auto& r = fit.state.position;
    const auto& v = fit.state.velocity;
    const double radius = std::hypot(r[0], r[1], r[2]);
    const double speed2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    const double a = 1.0 / (2.0 / radius - speed2 / EARTH_MU);
    const double h2 = std::pow(r[1] * v[2] - r[2] * v[1], 2) +
                      std::pow(r[2] * v[0] - r[0] * v[2], 2) +
                      std::pow(r[0] * v[1] - r[1] * v[0], 2);
    const double e = std::sqrt(std::max(0.0, 1.0 - h2 / (EARTH_MU * a)));
    nlohmann::ordered_json covariance = nullptr;
    if (fit.covarianceKnown) {
        covariance = nlohmann::ordered_json::array();
        for (int i = 0; i < 6; ++i) {
            nlohmann::ordered_json row = nlohmann::ordered_json::array();
            for (int j = 0; j < 6; ++j)
                row.push_back(fit.stateCovariance[static_cast<std::size_t>(6 * i + j)]);
            covariance.push_back(row);
        }
    }
    const bool elliptic = a > 0.0 && std::isfinite(a);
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

void AddMeanElementsJson(nlohmann::ordered_json& object, const MeanFit& fit) {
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
    object["state"] = StateJson(fit);
    if (!fit.note.empty())
        object["mean_message"] = fit.note;
}
