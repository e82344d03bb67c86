#include "fit/mean_fit.h"
#include "fit/mean_orbit.h"
#include "fit/mean_state.h"
#include "orbit/propagation.h"
#include "orbit/reduction.h"
#include "orbit/vectors.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

const double ARCSEC = PI / 648000.0;
const double REVOLUTIONS_PER_DAY = TWO_PI / 1440.0; // radians per minute
const double ORBIT_EARTH_RADIUS_KM = 6378.14;

// Mean elements from the usual units: rev/day and degrees; the epoch 2023 December 19, 18h UTC.
MeanElements Set(double revsPerDay, double e, double i, double node, double perigee, double m,
                 double bstar = 0) {
    MeanElements s;
    s.epochJd = 2460298;
    s.epochFraction = 0.25;
    s.meanMotion = revsPerDay * REVOLUTIONS_PER_DAY;
    s.eccentricity = e;
    s.inclination = i * DEG_TO_RAD;
    s.raan = node * DEG_TO_RAD;
    s.argPerigee = perigee * DEG_TO_RAD;
    s.meanAnomaly = m * DEG_TO_RAD;
    s.bstar = bstar;
    return s;
}

TemeState StateAtEpoch(const MeanElements& set) {
    ModelRecord record;
    EXPECT_EQ(PrepareModel(set, record), ModelError::None);
    TemeState state;
    EXPECT_EQ(Propagate(record, 0.0, state), ModelError::None);
    return state;
}

double Distance(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// Points of a set seen from a site 52.8 N 6.4 E as right ascension and declination in TEME,
// `minutes` from the set's epoch, with Gaussian noise of `sigma` radians across the sky.
std::vector<PassPoint> PointsOf(const MeanElements& set, const std::vector<double>& minutes,
                                double sigma, std::mt19937_64& random) {
    ModelRecord record;
    EXPECT_EQ(PrepareModel(set, record), ModelError::None);
    std::normal_distribution<double> noise(0.0, sigma);
    std::vector<PassPoint> points;
    for (const double t : minutes) {
        Observation site;
        site.latitude = 52.8344;
        site.longitude = 6.3785;
        site.altitude = 10;
        const double fraction = set.epochFraction + t / 1440.0;
        site.julianDayNumber = static_cast<int32_t>(set.epochJd + std::floor(fraction));
        site.dayFraction = fraction - std::floor(fraction);
        const ReducedSite reduced = ReduceSite(site);
        TemeState state;
        EXPECT_EQ(Propagate(record, t, state), ModelError::None);
        Vec3 rho;
        for (int i = 1; i <= 3; ++i)
            At(rho, i) = state.position[static_cast<std::size_t>(i - 1)] / ORBIT_EARTH_RADIUS_KM +
                         At(reduced.siteVector, i);
        PassPoint p;
        p.minutes = t;
        p.siteVector = reduced.siteVector;
        p.sez = reduced.sez;
        p.angle2 = std::atan2(At(rho, 3), std::hypot(At(rho, 1), At(rho, 2))) + noise(random);
        p.angle1 = std::atan2(At(rho, 2), At(rho, 1)) + noise(random) / std::cos(p.angle2);
        p.sigma = sigma;
        points.push_back(p);
    }
    return points;
}

// The two-body elements of the set's state at its epoch: what a two-body fit would start the
// mean-element fit from.
ElementSet TwoBodyOf(const MeanElements& set) {
    const TemeState s = StateAtEpoch(set);
    const double v = ORBIT_EARTH_RADIUS_KM / 60.0;
    const StateVector state{
        {{s.position[0] / ORBIT_EARTH_RADIUS_KM, s.position[1] / ORBIT_EARTH_RADIUS_KM,
          s.position[2] / ORBIT_EARTH_RADIUS_KM}},
        {{s.velocity[0] / v, s.velocity[1] / v, s.velocity[2] / v}}};
    return ElementsFromState(state);
}

// Nights of `count` points `spacing` minutes apart, one every `nightGap` minutes.
std::vector<double> Nights(int nights, double nightGap, int count, double spacing) {
    std::vector<double> minutes;
    for (int night = 0; night < nights; ++night)
        for (int k = 0; k < count; ++k)
            minutes.push_back(night * nightGap + k * spacing);
    return minutes;
}

} // namespace

// The mean elements found for a state give that state back at the epoch, and are the set's
// own where the set's elements are defined (not the perigee of a nearly circular orbit).
TEST(MeanElementsFromState, GivesTheStateBackAtTheEpoch) {
    const struct {
        const char* name;
        MeanElements set;
    } cases[] = {
        {"low", Set(15.5, 0.0012, 51.6, 100, 90, 10, 3e-4)},
        {"sun-synchronous", Set(14.2, 0.0001, 98.7, 10, 0, 200)},
        {"eccentric", Set(13.0, 0.07, 63.3, 351, 21, 93)},
        {"Molniya", Set(2.006, 0.74, 63.4, 300, 270, 5)},
        {"geostationary", Set(1.0027, 0.0002, 0.05, 80, 120, 30)},
        {"near-equatorial", Set(15.0, 0.001, 0.01, 45, 0, 0)},
        {"retrograde", Set(12.5, 0.02, 140, 200, 50, 150, 1e-5)},
    };
    for (const auto& c : cases) {
        const TemeState state = StateAtEpoch(c.set);
        MeanElements start = c.set;
        start.meanMotion = 0; // from the osculating elements
        const MeanFromState found = MeanElementsFromState(state, start);
        ASSERT_TRUE(found.converged) << c.name;
        const TemeState back = StateAtEpoch(found.elements);
        EXPECT_LT(Distance(back.position, state.position), 1e-3) << c.name; // km: 1 m
        EXPECT_LT(Distance(back.velocity, state.velocity), 1e-6) << c.name; // km/s: 1 mm/s
        EXPECT_NEAR(found.elements.meanMotion, c.set.meanMotion, 1e-9 * c.set.meanMotion) << c.name;
        EXPECT_NEAR(found.elements.inclination, c.set.inclination, 1e-9) << c.name;
    }
}

// Seeded joins made by the model itself from known sets, with noise: the fitted mean elements
// lie within the reported 1 and 3 sigma of the set as often as a Gaussian estimate does.
TEST(FitMeanOrbit, UncertaintiesCoverTheSetInTheExpectedShareOfTrials) {
    const struct {
        const char* name;
        MeanElements set;
        std::vector<double> minutes;
        bool drag;
    } cases[] = {
        {"low, 14 days with drag", Set(15.2, 0.0015, 51.6, 100, 90, 10, 2e-4),
         Nights(8, 2 * 1440 + 95.0, 4, 0.3), true},
        {"geostationary, 3 nights", Set(1.0027, 0.0004, 0.1, 80, 120, 30),
         Nights(3, 1436.0, 8, 4.0), false},
        {"Molniya, 2 nights", Set(2.006, 0.72, 63.4, 300, 270, 200), Nights(2, 1436.0 * 2, 10, 6.0),
         false},
    };
    const int trials = 60;
    for (const auto& c : cases) {
        std::mt19937_64 random(2024);
        int within1 = 0, within3 = 0, compared = 0;
        for (int trial = 0; trial < trials; ++trial) {
            std::vector<PassPoint> points = PointsOf(c.set, c.minutes, 5 * ARCSEC, random);
            MeanOrbitStart start;
            start.twoBody = TwoBodyOf(c.set);
            start.epoch = {static_cast<int32_t>(c.set.epochJd), c.set.epochFraction};
            const DragOption drag{c.drag ? DragChoice::Fit : DragChoice::Zero, 0};
            const MeanFit fit = FitMeanOrbit(points, start, drag);
            ASSERT_TRUE(fit.solved) << c.name << " trial " << trial << ": " << fit.message;
            const double errors[] = {fit.elements.meanMotion - c.set.meanMotion,
                                     fit.elements.inclination - c.set.inclination,
                                     std::remainder(fit.elements.raan - c.set.raan, TWO_PI),
                                     c.drag ? fit.elements.bstar - c.set.bstar : 0.0};
            const double sigmas[] = {fit.sigma.meanMotion, fit.sigma.inclination, fit.sigma.raan,
                                     c.drag ? fit.sigma.bstar : 1.0};
            for (int k = 0; k < 4; ++k) {
                within1 += std::fabs(errors[k]) <= sigmas[k];
                within3 += std::fabs(errors[k]) <= 3 * sigmas[k];
                ++compared;
            }
        }
        // Binomial bounds of four standard deviations around the Gaussian 1-sigma share; within
        // 3 sigma at least 97 %, not 99.7 %: the points dropped as outliers from Gaussian noise
        // (one in about seven trials) narrow the scatter that scales the covariance.
        const double share1 = within1 / double(compared), share3 = within3 / double(compared);
        const double spread1 = 4 * std::sqrt(0.68 * 0.32 / compared);
        EXPECT_GT(share1, 0.68 - spread1) << c.name;
        EXPECT_LT(share1, 0.68 + spread1) << c.name;
        EXPECT_GT(share3, 0.97) << c.name;
    }
}

// Two geostationary nights: the revolution count between them is the set's, though a fit of
// one revolution more or fewer is tried.
TEST(FitMeanOrbit, KeepsTheRightRevolutionCountBetweenNights) {
    const MeanElements set = Set(1.0027, 0.0004, 0.1, 80, 120, 30);
    std::mt19937_64 random(7);
    std::vector<PassPoint> points = PointsOf(set, Nights(2, 1436.0, 8, 4.0), 5 * ARCSEC, random);
    MeanOrbitStart start;
    start.twoBody = TwoBodyOf(set);
    start.epoch = {static_cast<int32_t>(set.epochJd), set.epochFraction};
    const MeanFit fit = FitMeanOrbit(points, start, {DragChoice::Zero, 0});
    ASSERT_TRUE(fit.solved) << fit.message;
    EXPECT_NEAR(fit.elements.meanMotion, set.meanMotion, 1e-4 * set.meanMotion);
}

// A known set of the object starts the fit from its state moved to the epoch, so that a fit of
// one night corrects it; a gross error among the points is dropped.
TEST(FitMeanOrbit, StartsFromAKnownSetAndDropsAGrossError) {
    const MeanElements set = Set(15.2, 0.0015, 51.6, 100, 90, 10, 2e-4);
    std::mt19937_64 random(11);
    std::vector<double> minutes;
    for (int k = 0; k < 12; ++k)
        minutes.push_back(-2.0 + k * 0.3);
    std::vector<PassPoint> points = PointsOf(set, minutes, 5 * ARCSEC, random);
    points[5].angle2 += 600 * ARCSEC;
    MeanElements older = set; // the same orbit, issued a day before
    ModelRecord record;
    ASSERT_EQ(PrepareModel(set, record), ModelError::None);
    older.epochJd -= 1;
    older.meanAnomaly = std::remainder(set.meanAnomaly - set.meanMotion * 1440.0, TWO_PI);
    MeanOrbitStart start;
    start.twoBody = TwoBodyOf(set);
    start.twoBody.meanMotion *= 1.001; // a poor two-body start
    start.epoch = {static_cast<int32_t>(set.epochJd), set.epochFraction};
    start.known = older;
    const MeanFit fit = FitMeanOrbit(points, start, {DragChoice::Automatic, 0});
    ASSERT_TRUE(fit.solved) << fit.message;
    EXPECT_FALSE(points[5].used);
    EXPECT_EQ(fit.dropped, 1);
    EXPECT_LT(fit.rmsArcsec, 10.0);
}

// Elements the model refuses end the fit with a message, never an exception or a NaN.
TEST(FitMeanElements, ReportsWhatCannotBeFitted) {
    std::mt19937_64 random(3);
    const MeanElements set = Set(15.2, 0.0015, 51.6, 100, 90, 10);
    std::vector<PassPoint> points = PointsOf(set, Nights(1, 0, 6, 0.3), 5 * ARCSEC, random);
    MeanElements bad = set;
    bad.eccentricity = 1.5;
    const MeanFit fit = FitMeanElements(points, bad, {});
    EXPECT_FALSE(fit.solved);
    EXPECT_FALSE(fit.message.empty());
}
