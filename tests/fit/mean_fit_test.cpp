#include "fit/mean_fit.h"
#include "fit/mean_orbit.h"
#include "fit/mean_state.h"
#include "model_points.h"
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

} // namespace

// The mean elements found for a state give that state back at the epoch, and are the set's
// own where the set's elements are defined (not the perigee of a nearly circular orbit).
TEST(MeanElementsFromState, GivesTheStateBackAtTheEpoch) {
    const struct {
        const char* name;
        MeanElements set;
    } cases[] = {
        {"low", SetOf(15.5, 0.0012, 51.6, 100, 90, 10, 3e-4)},
        {"sun-synchronous", SetOf(14.2, 0.0001, 98.7, 10, 0, 200)},
        {"eccentric", SetOf(13.0, 0.07, 63.3, 351, 21, 93)},
        {"Molniya", SetOf(2.006, 0.74, 63.4, 300, 270, 5)},
        {"geostationary", SetOf(1.0027, 0.0002, 0.05, 80, 120, 30)},
        {"near-equatorial", SetOf(15.0, 0.001, 0.01, 45, 0, 0)},
        {"retrograde", SetOf(12.5, 0.02, 140, 200, 50, 150, 1e-5)},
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
        {"low, 14 days with drag", SetOf(15.2, 0.0015, 51.6, 100, 90, 10, 2e-4),
         Nights(8, 2 * 1440 + 95.0, 4, 0.3), true},
        {"geostationary, 3 nights", SetOf(1.0027, 0.0004, 0.1, 80, 120, 30),
         Nights(3, 1436.0, 8, 4.0), false},
        {"Molniya, 2 nights", SetOf(2.006, 0.72, 63.4, 300, 270, 200),
         Nights(2, 1436.0 * 2, 10, 6.0), false},
    };
    const int trials = 60;
    for (const auto& c : cases) {
        std::mt19937_64 random(2024);
        int within1 = 0, within3 = 0, compared = 0;
        for (int trial = 0; trial < trials; ++trial) {
            std::vector<PassPoint> points = ModelPoints(c.set, c.minutes, 5 * ARCSEC, random);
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
    const MeanElements set = SetOf(1.0027, 0.0004, 0.1, 80, 120, 30);
    std::mt19937_64 random(7);
    std::vector<PassPoint> points = ModelPoints(set, Nights(2, 1436.0, 8, 4.0), 5 * ARCSEC, random);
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
    const MeanElements set = SetOf(15.2, 0.0015, 51.6, 100, 90, 10, 2e-4);
    std::mt19937_64 random(11);
    std::vector<double> minutes;
    for (int k = 0; k < 12; ++k)
        minutes.push_back(-2.0 + k * 0.3);
    std::vector<PassPoint> points = ModelPoints(set, minutes, 5 * ARCSEC, random);
    points[5].angle2 += 600 * ARCSEC;
    // The same orbit, issued a day before: the mean elements of its state then.
    ModelRecord record;
    ASSERT_EQ(PrepareModel(set, record), ModelError::None);
    TemeState before;
    ASSERT_EQ(Propagate(record, -1440.0, before), ModelError::None);
    MeanElements dayBefore = set;
    dayBefore.epochJd -= 1;
    dayBefore.meanAnomaly = std::remainder(set.meanAnomaly - set.meanMotion * 1440.0, TWO_PI);
    const MeanFromState older = MeanElementsFromState(before, dayBefore);
    ASSERT_TRUE(older.converged);
    MeanOrbitStart start;
    start.twoBody = TwoBodyOf(set);
    start.twoBody.meanMotion *= 1.001; // a poor two-body start
    start.epoch = {static_cast<int32_t>(set.epochJd), set.epochFraction};
    start.known = older.elements;
    const MeanFit fit = FitMeanOrbit(points, start, {DragChoice::Automatic, 0});
    ASSERT_TRUE(fit.solved) << fit.message;
    EXPECT_FALSE(points[5].used);
    EXPECT_EQ(fit.dropped, 1);
    EXPECT_LT(fit.rmsArcsec, 10.0);
}

// Two minutes of one pass cannot fix a mean motion; started from a known set whose phase has
// drifted (0.05 degrees along the orbit, as an old set's does), the fit keeps the set's mean
// motion and plane and takes the phase from the points: a day later it is where the truth is,
// where the free fit is degrees off.
TEST(FitMeanOrbit, KeepsWhatAKnownSetKnowsAndTakesThePhaseFromThePoints) {
    const MeanElements set = SetOf(14.2, 0.001, 98.7, 40, 90, 10);
    std::mt19937_64 random(5);
    std::vector<double> minutes;
    for (int k = 0; k < 8; ++k)
        minutes.push_back(-1.0 + k * 0.25);
    std::vector<PassPoint> points = ModelPoints(set, minutes, 5 * ARCSEC, random);
    MeanElements drifted = set;
    drifted.meanAnomaly += 0.05 * DEG_TO_RAD;
    MeanOrbitStart start;
    start.twoBody = TwoBodyOf(set);
    start.twoBody.meanMotion *= 1.002;
    start.circular = true;
    start.epoch = {static_cast<int32_t>(set.epochJd), set.epochFraction};
    std::vector<PassPoint> alone = points;
    const MeanFit free = FitMeanOrbit(alone, start, {DragChoice::Zero, 0});
    start.known = drifted;
    const MeanFit held = FitMeanOrbit(points, start, {DragChoice::Zero, 0});
    ASSERT_TRUE(held.solved) << held.message;
    EXPECT_NEAR(held.elements.meanMotion, set.meanMotion, 1e-7);
    // The phase a day later, in degrees along the orbit, against the truth's.
    const auto dayLater = [&](const MeanElements& e) {
        ModelRecord truth, fitted;
        TemeState a, b;
        EXPECT_EQ(PrepareModel(set, truth), ModelError::None);
        EXPECT_EQ(PrepareModel(e, fitted), ModelError::None);
        EXPECT_EQ(Propagate(truth, 1440.0, a), ModelError::None);
        EXPECT_EQ(Propagate(fitted, 1440.0, b), ModelError::None);
        const Vec3 u{{a.position[0], a.position[1], a.position[2]}};
        const Vec3 v{{b.position[0], b.position[1], b.position[2]}};
        return std::acos(std::min(1.0, VecDot(u, v) / (VecNorm(u) * VecNorm(v)))) * RAD_TO_DEG;
    };
    EXPECT_LT(dayLater(held.elements), 0.02);
    EXPECT_GT(dayLater(free.elements), 1.0);
}

// Elements the model refuses end the fit with a message, never an exception or a NaN.
TEST(FitMeanElements, ReportsWhatCannotBeFitted) {
    std::mt19937_64 random(3);
    const MeanElements set = SetOf(15.2, 0.0015, 51.6, 100, 90, 10);
    std::vector<PassPoint> points = ModelPoints(set, Nights(1, 0, 6, 0.3), 5 * ARCSEC, random);
    MeanElements bad = set;
    bad.eccentricity = 1.5;
    const MeanFit fit = FitMeanElements(points, bad, {});
    EXPECT_FALSE(fit.solved);
    EXPECT_FALSE(fit.message.empty());
}

// A circle's mean elements are judged as the two-body circle is, by its radius and plane: a
// short geostationary track, whose considered eccentricity leaves the mean motion uncertain by
// more than the six elements' 5 %, is solved; the same track fitted with e free is not.
TEST(FitMeanElements, JudgesACircleByItsRadiusAndPlane) {
    std::mt19937_64 random(5);
    const MeanElements set = SetOf(1.0027, 0.0002, 0.05, 80, 120, 30);
    std::vector<PassPoint> points = ModelPoints(set, Nights(1, 0, 4, 1.0), 5 * ARCSEC, random);
    const MeanFit circle = FitMeanElements(points, set, {false, false});
    ASSERT_TRUE(circle.solved) << circle.message;
    EXPECT_GT(circle.sigma.meanMotion, 0.05 * set.meanMotion);
    EXPECT_LT(2.0 / 3.0 * circle.sigma.meanMotion, 0.5 * set.meanMotion);
    const MeanFit full = FitMeanElements(points, set, {});
    EXPECT_FALSE(full.solved);
    EXPECT_EQ(full.message.rfind("mean elements: ", 0), 0u) << full.message;
}
