/*
 * Makes noisy passes of a known orbit and the starting orbits a fit needs. An orbit is drifted and
 * observed at evenly spaced instants, noise is added in degrees, and the noisy observations are
 * reduced to points whose times count from the middle one. The raw observations are kept beside
 * the points because the three-point solver starts from them. The caller's random generator is
 * advanced along the way, so the order of the draws decides the result for a given seed.
 */
#include "synthetic_pass.h"

#include "orbit/elements.h"
#include "orbit/errors.h"
#include "orbit/reduction.h"
#include "orbit/solver.h"
#include "orbit/vectors.h"

#include <cmath>

namespace {

// The Julian date `minutes` after the test epoch, as day number and fraction.
void InstantOf(double minutes, int32_t& day, double& fraction) {
    const double total = TEST_DAY_FRACTION + minutes / 1440.0;
    // Rounding down, not toward zero, keeps the fraction in 0 to 1 before the epoch too: -720
    // minutes gives a total of -0.25, so the day before and 0.75.
    const double whole = std::floor(total);
    day = TEST_DAY + static_cast<int32_t>(whole);
    fraction = total - whole;
}

Observation ObserveAt(const TrueOrbit& orbit, const TestSite& site, double minutes,
                      int16_t azElForm) {
    int32_t day = 0;
    double fraction = 0;
    InstantOf(minutes, day, fraction);
    return Observe(orbit, minutes, day, fraction, site.latitude, site.longitude, site.altitude,
                   azElForm);
}

} // namespace

TrueOrbit MovedBy(const TrueOrbit& orbit, double minutes) {
    TrueOrbit moved = orbit;
    moved.meanAnomaly =
        std::fmod(orbit.meanAnomaly + orbit.meanMotion * 360.0 * minutes / 1440.0, 360.0);
    // fmod keeps the sign of its first argument, so a move back in time can leave a negative
    // angle.
    if (moved.meanAnomaly < 0)
        moved.meanAnomaly += 360.0;
    return moved;
}

double RiseAfter(const TrueOrbit& orbit, const TestSite& site, double from, double elevation) {
    // Steps a minute at a time, so a rise shorter than that can be stepped over. A result equal to
    // `from` can mean that the orbit already stands high enough or that no rise was found.
    for (double t = from; t < from + 2880.0; t += 1.0)
        if (ObserveAt(orbit, site, t, -1).elevationOrDeclination > elevation)
            return t;
    return from;
}

PassPoint PointOf(const Observation& observation, double minutes, double sigma) {
    const ReducedSite site = ReduceSite(observation);
    PassPoint point;
    point.minutes = minutes;
    point.siteVector = site.siteVector;
    point.sez = site.sez;
    point.kind = observation.azElForm == 0 ? AngleKind::RightAscensionDeclination
                                           : AngleKind::AzimuthElevation;
    point.angle1 = observation.azimuthOrRightAscension * DEG_TO_RAD;
    point.angle2 = observation.elevationOrDeclination * DEG_TO_RAD;
    point.sigma = sigma;
    return point;
}

TrueOrbit DriftedBy(const TrueOrbit& orbit, const SecularDrift& drift, double minutes) {
    TrueOrbit drifted = orbit;
    // The two added turns keep the argument of fmod positive for a drift back of less than 720
    // degrees: a node at 10 degrees drifting by -14.4 gives 715.6, then 355.6.
    drifted.raan = std::fmod(orbit.raan + drift.node * minutes + 720.0, 360.0);
    drifted.argPerigee = std::fmod(orbit.argPerigee + drift.perigee * minutes + 720.0, 360.0);
    drifted.meanAnomaly = std::fmod(orbit.meanAnomaly + drift.meanAnomaly * minutes + 720.0, 360.0);
    return drifted;
}

SecularDrift J2DriftOf(const TrueOrbit& orbit) {
    const double j2 = 1.0826267e-3;
    const double n = orbit.meanMotion * TWO_PI / 1440.0; // radians per minute
    // Kepler's third law in the units of KE, which gives the semi-major axis in Earth radii.
    const double a = std::pow(KE / n, 2.0 / 3.0);
    const double p = a * (1 - orbit.eccentricity * orbit.eccentricity);
    const double c = std::cos(orbit.inclination * DEG_TO_RAD);
    const double k = n * j2 / (p * p) * RAD_TO_DEG; // degrees per minute
    // In the order of SecularDrift's fields. The node stands still at 90 degrees of inclination,
    // the perigee where cos^2 i is 1/5, near 63.4 degrees.
    return {-1.5 * k * c, 0.75 * k * (5 * c * c - 1),
            0.75 * k * std::sqrt(1 - orbit.eccentricity * orbit.eccentricity) * (3 * c * c - 1)};
}

SyntheticPass MakePass(const TrueOrbit& orbit, const TestSite& site, double startMinutes,
                       double seconds, int count, double sigma, int16_t azElForm,
                       std::mt19937_64& random, const SecularDrift& drift) {
    std::normal_distribution<double> noise(0.0, sigma * RAD_TO_DEG);
    SyntheticPass pass;
    // The lower middle for an even count: 4 points give index 1. The count must be at least 2,
    // since the step divides by count - 1.
    const int middle = (count - 1) / 2;
    const double step = seconds / 60.0 / (count - 1);
    pass.epochMinutes = startMinutes + middle * step;
    // The drift is applied for the same time as the two-body motion, as in the loop below, where
    // the propagation supplies the latter. The truth therefore belongs to the middle point's
    // instant.
    pass.truth = MovedBy(DriftedBy(orbit, drift, pass.epochMinutes), pass.epochMinutes);
    for (int k = 0; k < count; ++k) {
        const double minutes = startMinutes + k * step;
        Observation o = ObserveAt(DriftedBy(orbit, drift, minutes), site, minutes, azElForm);
        const double cosine = std::cos(o.elevationOrDeclination * DEG_TO_RAD);
        // Dividing by the cosine makes the noise the same size across the sky: at 60 degrees the
        // first angle's doubles. The cosine is taken before the second angle gets its own noise.
        o.azimuthOrRightAscension += noise(random) / cosine;
        o.elevationOrDeclination += noise(random);
        pass.observations.push_back(o);
        pass.points.push_back(PointOf(o, minutes - pass.epochMinutes, sigma));
    }
    return pass;
}

std::vector<ElementSet> ThreePointStarts(const SyntheticPass& pass) {
    const std::size_t last = pass.observations.size() - 1;
    // With `last` equal to count - 1, the index last / 2 is the point MakePass takes as its epoch.
    CaseObservations three = {pass.observations[0], pass.observations[last / 2],
                              pass.observations[last]};
    std::vector<ElementSet> starts;
    for (const double height : {300.0, 500.0, 800.0, 1200.0, 2000.0, 3500.0, 6000.0, 10000.0,
                                20000.0, 36000.0, 50000.0}) {
        three[0].heightEstimate = height;
        three[1].heightEstimate = height;
        const TimeOrder order = CheckTimeOrder(three);
        // Points out of time order end the whole ladder, while a height that does not converge
        // just gives way to the next one.
        if (!order.inOrder)
            return starts;
        try {
            const ReducedCase reduced = ReduceCase(three, order);
            OrbitState state;
            const SolveResult result = SolveOrbit(reduced, state);
            if (result.outcome != SolveOutcome::Converged)
                continue;
            const ElementSet e = ComputeElements(state, reduced, result);
            bool seen = false;
            for (const ElementSet& s : starts)
                seen = seen || std::fabs(s.meanMotion / e.meanMotion - 1.0) < 1e-6;
            if (!seen)
                starts.push_back(e);
        } catch (const RuntimeError&) {
            continue; // this height ends in an arithmetic error: try the next
        }
    }
    return starts;
}
