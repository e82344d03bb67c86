#pragma once

#include "observations/site_position.h"
#include "orbit/time.h"

#include <array>

// The station fixed to the Earth: where it is and which way its horizon faces.
struct EarthFixedSite {
    std::array<double, 3> position = {0, 0, 0}; // km, Earth-fixed (x toward longitude 0)
    double latitude = 0;                        // geodetic, radians
    double longitude = 0;                       // radians, east positive
};

// The station in TEME at an instant: position, velocity and its horizon's axes.
struct ObserverState {
    std::array<double, 3> position = {0, 0, 0}; // km
    std::array<double, 3> velocity = {0, 0, 0}; // km/s, the Earth's rotation
    std::array<double, 3> east = {0, 0, 0};     // unit vectors of the local horizon
    std::array<double, 3> north = {0, 0, 0};
    std::array<double, 3> up = {0, 0, 0}; // along the geodetic normal (the ellipsoid's zenith)
};

// The site at `position` (geodetic latitude and longitude in degrees, altitude in metres, on the
// WGS-84 ellipsoid) as an Earth-fixed position, by ERFA's eraGd2gc. Returns false for a
// latitude beyond 90 degrees, a longitude that is not finite, or a height ERFA refuses.
[[nodiscard]] bool EarthFixedSiteOf(const SitePosition& position, EarthFixedSite& site);

// The site at a UTC instant in TEME: the Earth-fixed position turned about the pole by the
// Greenwich mean sidereal time of IAU 1982 (orbit/time.h), the angle TEME is defined with.
// UT1 is taken as UTC, as the element sets are made (the difference, under 0.9 s, moves a site
// on the equator by at most 0.42 km); polar motion is neglected.
// Raises 6 when the instant's day count leaves its integer type.
[[nodiscard]] ObserverState ObserverAt(const EarthFixedSite& site, const JulianInstant& instant);
