#pragma once

#include "predict/observer.h"
#include "predict/sky.h"
#include "sgp4/model.h"

// Where an object is seen from a station at one instant: geometric directions (no refraction,
// aberration or light time), as element-set predictions are compared with star charts.
struct LookAngles {
    double rightAscension = 0; // degrees, 0 <= ra < 360, topocentric, J2000.0
    double declination = 0;    // degrees, topocentric, J2000.0
    double azimuth = 0;        // degrees from north through east, 0 <= az < 360
    double elevation = 0;      // degrees above the horizon of the geodetic normal
    double range = 0;          // km
    double rangeRate = 0;      // km/s, positive when receding
    bool sunlit = false;       // outside the Earth's umbra (predict/shadow.h)
};

// The look angles of an object in `state` (TEME) from `observer` (TEME, the same instant)
// under `sky`.
[[nodiscard]] LookAngles LookAnglesOf(const TemeState& state, const ObserverState& observer,
                                      const SkyFrame& sky);

// Azimuth and elevation only (degrees), for the pass search.
struct Horizon {
    double azimuth = 0;   // degrees from north through east
    double elevation = 0; // degrees
};
// The direction of `position` (TEME, km) from `observer` (TEME, the same instant).
[[nodiscard]] Horizon HorizonOf(const std::array<double, 3>& position,
                                const ObserverState& observer);
