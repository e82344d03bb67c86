/*
 * Builds the simulated sightings that the mean-orbit fits are tested on. A set made from everyday
 * units is propagated to each requested minute, and the sight line from one fixed site becomes two
 * noisy angles. The caller owns the random generator, so its seed and the order of calls decide
 * the noise.
 */
#include "model_points.h"

#include "orbit/propagation.h"
#include "orbit/reduction.h"
#include "orbit/units.h"
#include "orbit/vectors.h"

#include <cmath>
#include <tuple>

namespace {

TemeState StateAtEpoch(const MeanElements& set) {
    ModelRecord record;
    std::ignore = PrepareModel(set, record); // a set the tests make: the model takes it
    TemeState state;
    std::ignore = Propagate(record, 0.0, state);
    return state;
}

} // namespace

MeanElements SetOf(double revsPerDay, double e, double i, double node, double perigee, double m,
                   double bstar) {
    MeanElements s;
    s.epochJd = 2460298;
    s.epochFraction = 0.25;
    s.meanMotion = revsPerDay / REVOLUTIONS_PER_DAY_PER_RADIAN_PER_MINUTE;
    s.eccentricity = e;
    s.inclination = i * DEG_TO_RAD;
    s.raan = node * DEG_TO_RAD;
    s.argPerigee = perigee * DEG_TO_RAD;
    s.meanAnomaly = m * DEG_TO_RAD;
    s.bstar = bstar;
    return s;
}

std::vector<PassPoint> ModelPoints(const MeanElements& set, const std::vector<double>& minutes,
                                   double sigma, std::mt19937_64& random) {
    ModelRecord record;
    std::ignore = PrepareModel(set, record); // a set the tests make: the model takes it
    std::normal_distribution<double> noise(0.0, sigma);
    std::vector<PassPoint> points;
    for (const double t : minutes) {
        Observation site;
        site.latitude = 52.8344;
        site.longitude = 6.3785;
        site.altitude = 10;
        // The floor carries whole days into the day number and keeps the fraction in [0, 1),
        // before the epoch too: t = -1440 gives -0.75, hence one day earlier and 0.25.
        const double fraction = set.epochFraction + t / 1440.0;
        site.julianDayNumber = static_cast<int32_t>(set.epochJd + std::floor(fraction));
        site.dayFraction = fraction - std::floor(fraction);
        const ReducedSite reduced = ReduceSite(site);
        TemeState state;
        std::ignore = Propagate(record, t, state);
        Vec3 rho;
        // The sum is the sight line in Earth radii, because the site vector runs from the site to
        // the Earth's centre.
        for (int i = 1; i <= 3; ++i)
            At(rho, i) = state.position[static_cast<std::size_t>(i - 1)] / EARTH_RADIUS_KM +
                         At(reduced.siteVector, i);
        PassPoint p;
        p.minutes = t;
        p.siteVector = reduced.siteVector;
        p.sez = reduced.sez;
        p.angle2 = std::atan2(At(rho, 3), std::hypot(At(rho, 1), At(rho, 2))) + noise(random);
        // Dividing by the cosine keeps the noise at sigma across the sky: at 60 degrees
        // declination the angle's own scatter doubles.
        p.angle1 = std::atan2(At(rho, 2), At(rho, 1)) + noise(random) / std::cos(p.angle2);
        p.sigma = sigma;
        points.push_back(p);
    }
    return points;
}

ElementSet TwoBodyOf(const MeanElements& set) {
    const TemeState s = StateAtEpoch(set);
    // One Earth radius per minute in km/s, so the division leaves velocities in the radii and
    // minutes of the two-body elements.
    const double v = EARTH_RADIUS_KM / SECONDS_PER_MINUTE;
    const StateVector state{{{s.position[0] / EARTH_RADIUS_KM, s.position[1] / EARTH_RADIUS_KM,
                              s.position[2] / EARTH_RADIUS_KM}},
                            {{s.velocity[0] / v, s.velocity[1] / v, s.velocity[2] / v}}};
    return ElementsFromState(state);
}

// Nights(2, 1436, 8, 4) gives 0 to 28, then 1436 to 1464.
std::vector<double> Nights(int nights, double nightGap, int count, double spacing) {
    std::vector<double> minutes;
    for (int night = 0; night < nights; ++night)
        for (int k = 0; k < count; ++k)
            minutes.push_back(night * nightGap + k * spacing);
    return minutes;
}
