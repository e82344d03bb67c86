#include "predict/shadow.h"

#include <algorithm>
#include <cmath>

namespace {

const double EARTH_RADIUS = 6378.137; // km, WGS-84 equatorial
const double SUN_RADIUS = 696000.0;   // km

} // namespace

bool InEarthShadow(const std::array<double, 3>& satellite, const std::array<double, 3>& sun) {
    const double sunDistance = std::sqrt(sun[0] * sun[0] + sun[1] * sun[1] + sun[2] * sun[2]);
    // Distance of the satellite behind the Earth's centre along the anti-solar line, and from
    // that line.
    const double behind =
        -(satellite[0] * sun[0] + satellite[1] * sun[1] + satellite[2] * sun[2]) / sunDistance;
    if (behind <= 0)
        return false;
    const double squared = satellite[0] * satellite[0] + satellite[1] * satellite[1] +
                           satellite[2] * satellite[2] - behind * behind;
    const double offAxis = std::sqrt(std::max(squared, 0.0));
    // The umbra narrows from the Earth to its apex at EARTH_RADIUS / sin(alpha) behind the
    // centre, sin(alpha) = (SUN_RADIUS - EARTH_RADIUS) / sunDistance; its radius at `behind` is
    // (apex - behind) tan(alpha).
    const double sinAlpha = (SUN_RADIUS - EARTH_RADIUS) / sunDistance;
    const double apex = EARTH_RADIUS / sinAlpha;
    const double tanAlpha = sinAlpha / std::sqrt(1 - sinAlpha * sinAlpha);
    return offAxis < (apex - behind) * tanAlpha;
}
