#include "predict/observer.h"

#include <cmath>
#include <erfa.h>
#include <erfam.h>

namespace {

// The Earth's rotation, radians per second of UT: one turn in a sidereal day, the rate of the
// IAU 1982 mean sidereal time (1.002737909350795 sidereal days a solar day).
const double EARTH_ROTATION = 1.002737909350795 * ERFA_D2PI / ERFA_DAYSEC;

// The Greenwich mean sidereal angle, radians.
double SiderealAngle(const JulianInstant& instant) {
    const HoursMinutesSeconds time =
        GreenwichSiderealTime(instant.julianDayNumber, instant.dayFraction);
    return (time.hours * 3600.0 + time.minutes * 60.0 + time.seconds) / ERFA_DAYSEC * ERFA_D2PI;
}

} // namespace

bool EarthFixedSiteOf(const SitePosition& position, EarthFixedSite& site) {
    if (!(std::fabs(position.latitude) <= 90) || !std::isfinite(position.longitude))
        return false;
    const double longitude = position.longitude * ERFA_DD2R;
    const double latitude = position.latitude * ERFA_DD2R;
    double metres[3];
    if (eraGd2gc(ERFA_WGS84, longitude, latitude, position.altitude, metres) != 0)
        return false;
    site = {{metres[0] / 1000, metres[1] / 1000, metres[2] / 1000}, latitude, longitude};
    return true;
}

ObserverState ObserverAt(const EarthFixedSite& site, const JulianInstant& instant) {
    const double theta = SiderealAngle(instant);
    const double c = std::cos(theta), s = std::sin(theta);
    const auto& [x, y, z] = site.position;
    ObserverState state;
    state.position = {c * x - s * y, s * x + c * y, z};
    // v = omega x r, omega along the pole.
    state.velocity = {-EARTH_ROTATION * state.position[1], EARTH_ROTATION * state.position[0], 0};
    // The local sidereal angle gives the horizon's axes.
    const double local = theta + site.longitude;
    const double cl = std::cos(local), sl = std::sin(local);
    const double cp = std::cos(site.latitude), sp = std::sin(site.latitude);
    state.east = {-sl, cl, 0};
    state.north = {-sp * cl, -sp * sl, cp};
    state.up = {cp * cl, cp * sl, sp};
    return state;
}
