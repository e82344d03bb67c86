/*
 * Works out where a station sees an object, both given in TEME at the same instant. Both public
 * functions subtract the station's position and share one helper for the horizon angles, so their
 * azimuths and elevations agree. LookAnglesOf adds range, range rate, J2000 direction and
 * sunlight; HorizonOf skips that work.
 */
#include "predict/look_angles.h"

#include "predict/shadow.h"

#include <algorithm>
#include <cmath>
#include <erfa.h>
#include <erfam.h>

namespace {

double Dot(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Azimuth and elevation of the topocentric vector `rho` (km) of length `range` from the
// observer's horizon axes.
Horizon HorizonOfVector(const std::array<double, 3>& rho, double range,
                        const ObserverState& observer) {
    const double east = Dot(rho, observer.east), north = Dot(rho, observer.north);
    const double up = Dot(rho, observer.up);
    // East goes first in atan2, so east -1 and north 0 give -90, which eraAnp makes 270 degrees.
    // The clamp keeps rounding near the zenith from taking asin past 1, into NaN.
    return {eraAnp(std::atan2(east, north)) * ERFA_DR2D,
            std::asin(std::clamp(up / range, -1.0, 1.0)) * ERFA_DR2D};
}

std::array<double, 3> Topocentric(const std::array<double, 3>& position,
                                  const ObserverState& observer) {
    return {position[0] - observer.position[0], position[1] - observer.position[1],
            position[2] - observer.position[2]};
}

} // namespace

LookAngles LookAnglesOf(const TemeState& state, const ObserverState& observer,
                        const SkyFrame& sky) {
    const std::array<double, 3> rho = Topocentric(state.position, observer);
    const std::array<double, 3> rate = {state.velocity[0] - observer.velocity[0],
                                        state.velocity[1] - observer.velocity[1],
                                        state.velocity[2] - observer.velocity[2]};
    LookAngles look;
    look.range = std::sqrt(Dot(rho, rho));
    // The relative velocity along the line of sight: rho (3, 4, 0) and rate (1, 0, 0) give 0.6.
    look.rangeRate = Dot(rho, rate) / look.range;
    const Horizon horizon = HorizonOfVector(rho, look.range, observer);
    look.azimuth = horizon.azimuth;
    look.elevation = horizon.elevation;
    // Turning rho, not state.position, keeps the direction topocentric. The declination's division
    // by look.range needs the turn to preserve length.
    const std::array<double, 3> j2000 = TemeToJ2000(sky, rho);
    look.rightAscension = eraAnp(std::atan2(j2000[1], j2000[0])) * ERFA_DR2D;
    look.declination = std::asin(std::clamp(j2000[2] / look.range, -1.0, 1.0)) * ERFA_DR2D;
    look.sunlit = !InEarthShadow(state.position, sky.sun);
    return look;
}

Horizon HorizonOf(const std::array<double, 3>& position, const ObserverState& observer) {
    const std::array<double, 3> rho = Topocentric(position, observer);
    return HorizonOfVector(rho, std::sqrt(Dot(rho, rho)), observer);
}
