/*
 * Turns the three observations of a case into the vectors and scalars the solver iterates on.
 * CheckTimeOrder comes first, and its intervals pass unchanged into ReduceCase, which takes each
 * site from ReduceSite and hands that site's horizon matrix to LineOfSight. Nothing is shared
 * between calls: results are returned by value, and arithmetic errors leave as raised errors.
 */
#include "orbit/reduction.h"

#include "orbit/checked.h"
#include "orbit/time.h"
#include "orbit/units.h"
#include "orbit/vectors.h"

#include <cmath>

namespace {

// Tied to the ratio below: 1 minus this equals that ratio squared, so change both together.
const double ELLIPSOID_ECCENTRICITY_SQUARED = 0.006694384999587949;
const double POLAR_TO_EQUATORIAL = 0.9966471868221031; // flattening 1/298.257

// Time of observation k less that of observation 2, canonical time units.
double Interval(const Observation& k, const Observation& second) {
    // Widened to 64 bits first, so the subtraction cannot overflow before ToInt32 narrows it.
    const int32_t days = ToInt32(int64_t{k.julianDayNumber} - second.julianDayNumber);
    // Days and fractions are differenced apart to keep precision: from fraction 0.9 to 0.1 of the
    // next day is 1 + (0.1 - 0.9) = 0.2 day.
    return Finite(KE * MINUTES_PER_DAY * (days + (k.dayFraction - second.dayFraction)));
}

} // namespace

double StartingDistance(double heightEstimate) {
    return Finite((heightEstimate + EARTH_RADIUS_KM) / EARTH_RADIUS_KM);
}

TimeOrder CheckTimeOrder(const CaseObservations& observations) {
    TimeOrder order;
    order.tau1 = Interval(observations[0], observations[1]);
    order.tau3 = Interval(observations[2], observations[1]);
    // Strict comparisons, so two observations at the same instant count as out of order.
    order.inOrder = order.tau1 < 0.0 && order.tau3 > 0.0;
    return order;
}

ReducedSite ReduceSite(const Observation& observation) {
    const double phi = Finite(observation.latitude * DEG_TO_RAD);
    const double sphi = std::sin(phi);
    const double cphi = std::cos(phi);
    double lambda = observation.longitude;
    NormalizeDegrees(lambda);
    // The local sidereal angle places the site's meridian in the equatorial frame.
    const HoursMinutesSeconds gst =
        GreenwichSiderealTime(observation.julianDayNumber, observation.dayFraction);
    double thetaDegrees = Finite(HmsToDegrees(gst.hours, gst.minutes, gst.seconds) + lambda);
    NormalizeDegrees(thetaDegrees);
    const double theta = thetaDegrees * DEG_TO_RAD;
    const double stheta = std::sin(theta);
    const double ctheta = std::cos(theta);
    const double h = Finite(observation.altitude / EARTH_RADIUS_METRES);
    // Radius of curvature in the prime vertical on the reference ellipsoid, Earth radii.
    const double c =
        CheckedDivide(1.0, CheckedSqrt(1.0 - ELLIPSOID_ECCENTRICITY_SQUARED * sphi * sphi));
    // Only the curvature radius is flattened, not the altitude: at a pole with h = 0, c is about
    // 1.003364 and s about 0.996647, the polar radius.
    const double s = Finite(CheckedPow(POLAR_TO_EQUATORIAL, 2.0) * c + h);
    ReducedSite site;
    const double radial = Finite(c + h);
    At(site.siteVector, 1) = Finite(-radial * cphi * ctheta);
    At(site.siteVector, 2) = Finite(-radial * cphi * stheta);
    At(site.siteVector, 3) = Finite(-s * sphi);
    // Columns: south, east and the geodetic zenith.
    site.sez.m = {sphi * ctheta, -stheta, cphi * ctheta, sphi * stheta, ctheta,
                  cphi * stheta, -cphi,   0.0,           sphi};
    return site;
}

Vec3 LineOfSight(const Observation& observation, const Mat3& sez) {
    const double first = Finite(observation.azimuthOrRightAscension * DEG_TO_RAD);
    const double second = Finite(observation.elevationOrDeclination * DEG_TO_RAD);
    // Right ascension and declination are already equatorial, so `sez` goes unused here; every
    // other form value is read as azimuth and elevation.
    if (observation.azElForm == 0) {
        const double alpha = first;
        const double delta = second;
        return {{std::cos(delta) * std::cos(alpha), std::cos(delta) * std::sin(alpha),
                 std::sin(delta)}};
    }
    // Azimuth counts from north through east; the horizon frame is south, east, zenith.
    const double azimuth = first;
    const double elevation = second;
    // Azimuth 90, elevation 0 gives (0, 1, 0), due east; azimuth 0 gives -1 on the south axis, due
    // north.
    const Vec3 horizon{{-std::cos(azimuth) * std::cos(elevation),
                        std::sin(azimuth) * std::cos(elevation), std::sin(elevation)}};
    return MatVecMul(sez, horizon);
}

ReducedCase ReduceCase(const CaseObservations& observations, const TimeOrder& order) {
    ReducedCase reduced;
    reduced.tau1 = order.tau1;
    reduced.tau3 = order.tau3;
    for (std::size_t i = 0; i < 3; ++i) {
        const ReducedSite site = ReduceSite(observations[i]);
        reduced.siteVector[i] = site.siteVector;
        reduced.sez[i] = site.sez;
    }
    for (std::size_t i = 0; i < 3; ++i)
        reduced.los[i] = LineOfSight(observations[i], reduced.sez[i]);
    // Only the first two: the solver finds the third range from the orbit plane.
    for (std::size_t i = 0; i < 2; ++i) {
        reduced.siteDistance[i] = VecNorm(reduced.siteVector[i]);
        // Linear coefficient of rho^2 + c rho + siteDistance^2 - r^2 = 0, whose leading 1 relies
        // on a unit line of sight.
        reduced.c[i] = Finite(-2.0 * VecDot(reduced.los[i], reduced.siteVector[i]));
    }
    reduced.r1Start = StartingDistance(observations[0].heightEstimate);
    reduced.r2Start = StartingDistance(observations[1].heightEstimate);
    return reduced;
}
