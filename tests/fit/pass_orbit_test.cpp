#include "fit/circular_starts.h"
#include "fit/orbit_fit.h"
#include "fit/pass_orbit.h"
#include "fit/three_point_covariance.h"
#include "orbit/vectors.h"
#include "synthetic_pass.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <tuple>

namespace {

const TestSite SITE = {52.8344, 6.3785, 10.0};
const double ARCSEC = PI / 648000.0;

// A synthetic pass of an orbit: from the first minute it stands 25 degrees up, `seconds` long.
struct Scenario {
    const char* name;
    TrueOrbit orbit;
    double seconds;
    int count;
    double sigmaArcsec;
    int16_t form; // 0 right ascension and declination, -1 azimuth and elevation
};

SyntheticPass PassOf(const Scenario& s, std::mt19937_64& random) {
    const double rise = RiseAfter(s.orbit, SITE, 0.0, 25.0);
    return MakePass(s.orbit, SITE, rise, s.seconds, s.count, s.sigmaArcsec * ARCSEC, s.form,
                    random);
}

// A geostationary orbit over the site's meridian at the epoch.
TrueOrbit Geostationary() {
    TrueOrbit geo{1.00273791, 0.0003, 0.05, 80.0, 30.0, 0.0};
    const double theta = SiderealAngle(TEST_DAY, TEST_DAY_FRACTION) * RAD_TO_DEG + SITE.longitude;
    geo.meanAnomaly = std::fmod(theta - geo.raan - geo.argPerigee + 720.0, 360.0);
    return geo;
}

// Errors of the six elements (n rad/min, e, angles rad the short way round) against the truth.
std::array<double, 6> ErrorsOf(const ElementSet& e, const ElementSet& t) {
    return {e.meanMotion - t.meanMotion,
            e.eccentricity - t.eccentricity,
            e.inclination - t.inclination,
            std::remainder(e.raan - t.raan, TWO_PI),
            std::remainder(e.argPerigee - t.argPerigee, TWO_PI),
            std::remainder(e.meanAnomaly - t.meanAnomaly, TWO_PI)};
}

std::array<double, 6> SigmasOf(const ElementSigma& s) {
    return {s.meanMotion, s.eccentricity, s.inclination, s.raan, s.argPerigee, s.meanAnomaly};
}

const char* const ELEMENT_NAMES[] = {"n", "e", "i", "node", "perigee", "M"};

// Bounds on the share of `trials` within k sigma of a Gaussian estimate whose sigma comes
// from a reduced chi-squared of at least 34 degrees of freedom: the Gaussian share less up to
// 0.006 (1 sigma) and 0.002 (3 sigma) that Student's t takes off at 34, widened by four
// binomial standard deviations of the count (a false alarm about once in 10^4 runs).
struct ShareBounds {
    double low, high;
};
ShareBounds BoundsOf(double gaussianShare, double studentLoss, int trials) {
    const double spread = 4.0 * std::sqrt(gaussianShare * (1 - gaussianShare) / trials);
    return {gaussianShare - studentLoss - spread, gaussianShare + spread};
}

} // namespace

// Over many seeded trials of each kind of pass, every fitted element lies within the reported
// 1 and 3 sigma of the truth as often as a Gaussian estimate does. The perigee and mean anomaly
// of the near-circular geostationary orbit are left out: its e is within a few sigma of 0, where
// the perigee's linearised sigma means nothing.
TEST(FitPassOrbit, UncertaintiesCoverTheTruthInTheExpectedShareOfTrials) {
    const struct {
        Scenario scenario;
        int elements; // how many of n, e, i, node, perigee, M are compared
    } cases[] = {
        {{"long LEO", {14.5, 0.02, 53.0, 120.0, 80.0, 10.0}, 180, 30, 10, 0}, 6},
        {{"MEO", {2.0056, 0.01, 55.0, 40.0, 30.0, 100.0}, 7200, 30, 5, 0}, 6},
        {{"GEO", Geostationary(), 7200, 30, 3, 0}, 4},
        {{"Molniya", {2.006, 0.74, 63.4, 340.0, 270.0, 5.0}, 1800, 30, 5, 0}, 6},
        {{"long LEO azel", {14.5, 0.02, 53.0, 120.0, 80.0, 10.0}, 180, 30, 10, -1}, 6},
    };
    const int trials = 200;
    const ShareBounds one = BoundsOf(0.6827, 0.006, trials);
    const ShareBounds three = BoundsOf(0.9973, 0.002, trials);
    for (const auto& c : cases) {
        std::mt19937_64 random(12345);
        std::array<int, 6> within1{}, within3{};
        for (int trial = 0; trial < trials; ++trial) {
            SyntheticPass pass = PassOf(c.scenario, random);
            const PassOrbit orbit =
                FitPassOrbit(pass.points, ThreePointStarts(pass), OrbitModel::TwoBody);
            ASSERT_TRUE(orbit.solved) << c.scenario.name << " trial " << trial << orbit.message;
            ASSERT_EQ(orbit.method, FitMethod::LeastSquares) << c.scenario.name;
            const std::array<double, 6> errors =
                ErrorsOf(orbit.fit.elements, ElementsOf(pass.truth));
            const std::array<double, 6> sigmas = SigmasOf(orbit.fit.sigma);
            for (std::size_t k = 0; k < 6; ++k) {
                within1[k] += std::fabs(errors[k]) <= sigmas[k];
                within3[k] += std::fabs(errors[k]) <= 3 * sigmas[k];
            }
        }
        for (std::size_t k = 0; k < static_cast<std::size_t>(c.elements); ++k) {
            const double share1 = within1[k] / double(trials);
            const double share3 = within3[k] / double(trials);
            const std::string name = std::string(c.scenario.name) + " " + ELEMENT_NAMES[k];
            EXPECT_GE(share1, one.low) << name;
            EXPECT_LE(share1, one.high) << name;
            EXPECT_GE(share3, three.low) << name;
        }
    }
}

// Video tracks of 10 to 50 s: the six elements are not determined, the circular orbit is, and
// its plane holds the truth within its reported 3 sigma as often as a Gaussian estimate would
// (at least; the sigmas include the eccentricity the circle leaves out, 0.005 in each
// component, more than these orbits have, so they may well cover more).
TEST(FitPassOrbit, ShortTracksAreCircularWithThePlaneWithinTheNoise) {
    const TrueOrbit nearCircular{15.2, 0.0005, 53.0, 120.0, 80.0, 10.0};
    const TrueOrbit slightlyEccentric{14.8, 0.004, 97.5, 300.0, 200.0, 100.0};
    const Scenario cases[] = {
        {"10 s", nearCircular, 10, 10, 20, 0},
        {"30 s", nearCircular, 30, 30, 20, 0},
        {"50 s", slightlyEccentric, 50, 60, 20, 0},
        {"20 s azel", slightlyEccentric, 20, 20, 20, -1},
    };
    const int trials = 50;
    const ShareBounds three = BoundsOf(0.9973, 0.01, trials); // 18 degrees of freedom at least
    for (const Scenario& c : cases) {
        std::mt19937_64 random(777);
        int inclinationWithin = 0, nodeWithin = 0;
        for (int trial = 0; trial < trials; ++trial) {
            SyntheticPass pass = PassOf(c, random);
            const PassOrbit orbit =
                FitPassOrbit(pass.points, ThreePointStarts(pass), OrbitModel::TwoBody);
            ASSERT_TRUE(orbit.solved) << c.name << ": " << orbit.message;
            ASSERT_EQ(orbit.method, FitMethod::Circular) << c.name;
            EXPECT_EQ(orbit.message, "arc too short for eccentricity: circular orbit assumed");
            EXPECT_EQ(orbit.fit.elements.eccentricity, 0.0);
            EXPECT_EQ(orbit.fit.sigma.eccentricity, NOT_FITTED);
            EXPECT_EQ(orbit.fit.sigma.argPerigee, NOT_FITTED);
            const std::array<double, 6> errors =
                ErrorsOf(orbit.fit.elements, ElementsOf(pass.truth));
            inclinationWithin += std::fabs(errors[2]) <= 3 * orbit.fit.sigma.inclination;
            nodeWithin += std::fabs(errors[3]) <= 3 * orbit.fit.sigma.raan;
        }
        EXPECT_GE(inclinationWithin / double(trials), three.low) << c.name;
        EXPECT_GE(nodeWithin / double(trials), three.low) << c.name;
    }
}

// Two points of a long pass 0.3 and 0.2 degrees off (a wrong format code, a mistyped digit):
// both are dropped, every other point kept, and the fit holds the truth within 3 sigma.
TEST(FitPassOrbit, DropsGrossErrorsAndFindsTheTruthAgain) {
    const Scenario scenario = {"long LEO", {14.5, 0.02, 53.0, 120.0, 80.0, 10.0}, 180, 20, 10, 0};
    std::mt19937_64 random(99);
    SyntheticPass pass = PassOf(scenario, random);
    pass.points[5].angle2 += 0.3 * DEG_TO_RAD;
    pass.points[13].angle1 -= 0.2 * DEG_TO_RAD;
    const PassOrbit orbit = FitPassOrbit(pass.points, ThreePointStarts(pass), OrbitModel::TwoBody);
    ASSERT_TRUE(orbit.solved) << orbit.message;
    EXPECT_EQ(orbit.method, FitMethod::LeastSquares);
    EXPECT_EQ(orbit.dropped, 2);
    EXPECT_EQ(orbit.fit.used, 18);
    for (std::size_t k = 0; k < pass.points.size(); ++k)
        EXPECT_EQ(pass.points[k].used, k != 5 && k != 13) << "point " << k;
    const std::array<double, 6> errors = ErrorsOf(orbit.fit.elements, ElementsOf(pass.truth));
    const std::array<double, 6> sigmas = SigmasOf(orbit.fit.sigma);
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_LE(std::fabs(errors[k]), 3 * sigmas[k]) << ELEMENT_NAMES[k];
}

// Fits kept from an earlier FitPassOrbit of the same points (StartFits) give the very orbit of
// fitting every start afresh, outliers dropped alike; a kept fit is what is taken for its start.
TEST(FitPassOrbit, TakesTheFitsOfStartsKeptFromAnEarlierFitOfThePoints) {
    const Scenario scenario = {"long LEO", {14.5, 0.02, 53.0, 120.0, 80.0, 10.0}, 180, 20, 10, 0};
    std::mt19937_64 random(99);
    SyntheticPass pass = PassOf(scenario, random);
    pass.points[5].angle2 += 0.3 * DEG_TO_RAD;
    const std::vector<ElementSet> starts = ThreePointStarts(pass);
    ASSERT_GT(starts.size(), 1u);
    std::vector<PassPoint> afresh = pass.points;
    const PassOrbit want = FitPassOrbit(afresh, starts, OrbitModel::TwoBody);
    ASSERT_TRUE(want.solved) << want.message;
    ASSERT_EQ(want.dropped, 1);
    StartFits known;
    std::vector<PassPoint> points = pass.points;
    std::ignore =
        FitPassOrbit(points, std::span(&starts.back(), 1), OrbitModel::TwoBody, true, &known);
    ASSERT_NE(known.Find(starts.back()), nullptr);
    EXPECT_EQ(known.Find(starts.front()), nullptr);
    const PassOrbit got = FitPassOrbit(points, starts, OrbitModel::TwoBody, true, &known);
    EXPECT_EQ(got.solved, want.solved);
    EXPECT_EQ(got.dropped, want.dropped);
    EXPECT_EQ(got.message, want.message);
    EXPECT_EQ(got.fit.chiSquared, want.fit.chiSquared);
    EXPECT_EQ(got.fit.iterations, want.fit.iterations);
    EXPECT_EQ(got.fit.elements.meanMotion, want.fit.elements.meanMotion);
    EXPECT_EQ(got.fit.elements.meanAnomaly, want.fit.elements.meanAnomaly);
    EXPECT_EQ(got.fit.sigma.meanMotion, want.fit.sigma.meanMotion);
    for (std::size_t k = 0; k < points.size(); ++k)
        EXPECT_EQ(points[k].used, afresh[k].used) << "point " << k;
    // A fit kept for the one start stands for it: its epoch day, marked, is the orbit's.
    for (PassPoint& p : points)
        p.used = true;
    OrbitFit marked = FitElements(points, starts.front(), OrbitModel::TwoBody);
    marked.elements.epochDay += 0.25;
    StartFits stand;
    stand.Keep(starts.front(), marked);
    const PassOrbit taken =
        FitPassOrbit(points, std::span(&starts.front(), 1), OrbitModel::TwoBody, true, &stand);
    EXPECT_EQ(taken.fit.elements.epochDay, marked.elements.epochDay);
}

// Half the points of a pass off by a degree: no more than a third of the points is dropped.
TEST(FitPassOrbit, DropsNoMoreThanAThirdOfThePass) {
    const Scenario scenario = {"long LEO", {14.5, 0.02, 53.0, 120.0, 80.0, 10.0}, 180, 12, 10, 0};
    std::mt19937_64 random(5);
    SyntheticPass pass = PassOf(scenario, random);
    for (std::size_t k = 1; k < pass.points.size(); k += 2)
        pass.points[k].angle2 += (k % 4 == 1 ? 1.0 : -1.0) * DEG_TO_RAD;
    const PassOrbit orbit = FitPassOrbit(pass.points, ThreePointStarts(pass), OrbitModel::TwoBody);
    EXPECT_LE(orbit.dropped, 4);
    int unused = 0;
    for (const PassPoint& p : pass.points)
        unused += p.used ? 0 : 1;
    EXPECT_EQ(unused, orbit.dropped);
}

// Three points fix the six elements exactly: the three-point orbit stands as it is (the element
// lines then equal the interactive program's), with the uncertainties the stated sigmas give
// (no scatter to scale them by).
TEST(FitPassOrbit, ThreePointsKeepTheThreePointOrbit) {
    const Scenario scenario = {"long LEO", {14.5, 0.02, 53.0, 120.0, 80.0, 10.0}, 180, 3, 10, 0};
    std::mt19937_64 random(3);
    SyntheticPass pass = PassOf(scenario, random);
    const std::vector<ElementSet> starts = ThreePointStarts(pass);
    ASSERT_FALSE(starts.empty());
    const PassOrbit orbit = FitPassOrbit(pass.points, starts, OrbitModel::TwoBody);
    ASSERT_TRUE(orbit.solved) << orbit.message;
    EXPECT_EQ(orbit.method, FitMethod::ThreePoint);
    EXPECT_EQ(orbit.fit.used, 3);
    EXPECT_GT(orbit.fit.sigma.meanMotion, 0.0);
    EXPECT_EQ(orbit.fit.elements.meanMotion, starts[0].meanMotion);
    EXPECT_EQ(orbit.fit.elements.eccentricity, starts[0].eccentricity);
    EXPECT_EQ(orbit.fit.elements.meanAnomaly, starts[0].meanAnomaly);
}

// Three points of a geostationary satellite ten seconds apart with an arcminute of noise: the
// satellite moves less than the noise, no circle is determined either, and the pass is not
// solved, with the reason.
TEST(FitPassOrbit, NotSolvedWhenNotEvenACircleIsDetermined) {
    const Scenario scenario = {"blip", Geostationary(), 10, 3, 60, 0};
    std::mt19937_64 random(11);
    SyntheticPass pass = PassOf(scenario, random);
    const PassOrbit orbit = FitPassOrbit(pass.points, ThreePointStarts(pass), OrbitModel::TwoBody);
    EXPECT_FALSE(orbit.solved);
    EXPECT_NE(orbit.message.find("circular orbit: "), std::string::npos) << orbit.message;
}

// Two nights of a low orbit whose node, perigee and mean anomaly drift at the secular J2 rates
// (J2DriftOf): joined with the drift, the node at the first pass comes within 3 sigma of the truth
// and that sigma is a small part of the day's drift; joined without it, the two nights do not fit.
TEST(FitPassOrbit, JoinsTwoNightsWithTheJ2DriftOfTheNode) {
    const TrueOrbit orbit{14.5, 0.02, 53.0, 120.0, 80.0, 10.0};
    const SecularDrift drift = J2DriftOf(orbit);
    std::mt19937_64 random(2024);
    const double first = RiseAfter(orbit, SITE, 0.0, 25.0);
    const double second = RiseAfter(DriftedBy(orbit, drift, 1380.0), SITE, 1380.0, 25.0);
    const SyntheticPass night1 =
        MakePass(orbit, SITE, first, 180, 20, 10 * ARCSEC, 0, random, drift);
    const SyntheticPass night2 =
        MakePass(orbit, SITE, second, 180, 20, 10 * ARCSEC, 0, random, drift);
    std::vector<PassPoint> points = night1.points;
    std::vector<PassPoint> alone = night1.points;
    const PassOrbit start = FitPassOrbit(alone, ThreePointStarts(night1), OrbitModel::TwoBody);
    ASSERT_TRUE(start.solved) << start.message;
    for (PassPoint point : night2.points) {
        point.minutes += night2.epochMinutes - night1.epochMinutes;
        points.push_back(point);
    }
    const double days = (night2.epochMinutes - night1.epochMinutes) / 1440.0;
    const double nodeDrift = std::fabs(drift.node) * 1440.0 * days * DEG_TO_RAD;
    const ElementSet starts[] = {start.fit.elements};
    const PassOrbit joined = FitPassOrbit(points, starts, OrbitModel::TwoBodyWithJ2);
    ASSERT_TRUE(joined.solved) << joined.message;
    EXPECT_EQ(joined.method, FitMethod::LeastSquares);
    EXPECT_EQ(joined.dropped, 0);
    const ElementSet truth = ElementsOf(night1.truth);
    const double nodeError = std::remainder(joined.fit.elements.raan - truth.raan, TWO_PI);
    EXPECT_LE(std::fabs(nodeError), 3 * joined.fit.sigma.raan);
    EXPECT_LT(joined.fit.sigma.raan, 0.01 * nodeDrift);
    // Without the drift the best two-body orbit misses by far more than the noise: its reduced
    // chi-squared (1 when the model fits) is beyond any chance value at 74 degrees of freedom.
    std::vector<PassPoint> again = points;
    const OrbitFit twoBody = FitElements(again, joined.fit.elements, OrbitModel::TwoBody);
    EXPECT_GT(twoBody.chiSquared / (2.0 * 40 - 6), 10.0);
}

// A circular orbit observed without noise: one of the circles through the first and last
// sightings has its radius, to the bisection's 1e-9 Earth radii and the forward model's
// sidereal time (5e-10 radians of sight line, about 1e-7 of the radius at this range).
TEST(CircularStarts, FindTheRadiusOfACircularOrbit) {
    const Scenario scenario = {"circle", {15.0, 0.0, 70.0, 10.0, 0.0, 50.0}, 40, 5, 1e-9, 0};
    std::mt19937_64 random(1);
    const SyntheticPass pass = PassOf(scenario, random);
    std::array<ElementSet, 8> starts;
    const int found = CircularStarts(pass.points, starts);
    ASSERT_GT(found, 0);
    const double want = ElementsOf(pass.truth).meanMotion;
    double closest = 1.0;
    for (int k = 0; k < found; ++k)
        closest =
            std::min(closest, std::fabs(starts[static_cast<std::size_t>(k)].meanMotion / want - 1));
    EXPECT_LT(closest, 1e-6);
}

// A start that cannot be propagated, and a point without a weight, come back as fits that did
// not converge, with their reason: never as a raised error.
TEST(FitElements, ReportsWhatCannotBeFittedWithoutRaising) {
    const Scenario scenario = {"long LEO", {14.5, 0.02, 53.0, 120.0, 80.0, 10.0}, 180, 10, 10, 0};
    std::mt19937_64 random(1);
    const SyntheticPass pass = PassOf(scenario, random);
    ElementSet hyperbola = ElementsOf(pass.truth);
    hyperbola.eccentricity = 1.5;
    const OrbitFit fromHyperbola = FitElements(pass.points, hyperbola, OrbitModel::TwoBody);
    EXPECT_FALSE(fromHyperbola.converged);
    EXPECT_EQ(fromHyperbola.message, "arithmetic error 5 (Illegal function call)");
    const OrbitFit circle = FitCircular(pass.points, hyperbola, OrbitModel::TwoBody);
    EXPECT_FALSE(circle.converged);
    EXPECT_FALSE(circle.message.empty());
    // A point without a sigma has no weight: the fit says so instead of dividing by zero.
    std::vector<PassPoint> unweighted = pass.points;
    unweighted[3].sigma = 0;
    const OrbitFit noWeight = FitElements(unweighted, ElementsOf(pass.truth), OrbitModel::TwoBody);
    EXPECT_FALSE(noWeight.converged);
    EXPECT_EQ(noWeight.message, "arithmetic error 11 (Division by zero)");
}

// The uncertainties of a three-point orbit come from analytic derivatives by the elements;
// the six-element fit of the same points gets its own by finite differences through the state
// at the epoch. Both are the points' sigmas carried to the elements by the same (exact) fit,
// so they agree to the fit's linearisation: 1 %, for low, medium and eccentric orbits and both
// kinds of angle.
TEST(FitPassOrbit, GivesThreePointOrbitsTheUncertaintiesOfTheirExactFit) {
    const Scenario cases[] = {
        {"LEO", {14.5, 0.02, 53.0, 120.0, 80.0, 10.0}, 180, 3, 10, 0},
        {"LEO azel", {14.5, 0.02, 53.0, 120.0, 80.0, 10.0}, 180, 3, 10, -1},
        {"eccentric", {8.0, 0.4, 28.5, 200.0, 100.0, 20.0}, 900, 3, 5, 0},
        {"MEO", {2.0056, 0.1, 55.0, 40.0, 30.0, 100.0}, 3600, 3, 5, -1},
    };
    for (const Scenario& c : cases) {
        std::mt19937_64 random(8);
        SyntheticPass pass = PassOf(c, random);
        const std::vector<ElementSet> starts = ThreePointStarts(pass);
        ASSERT_FALSE(starts.empty()) << c.name;
        const OrbitFit exact = ExactFit(pass.points, starts[0], OrbitModel::TwoBody);
        ASSERT_NE(exact.sigma.eccentricity, NOT_FITTED) << c.name;
        const OrbitFit fitted = FitElements(pass.points, starts[0], OrbitModel::TwoBody);
        ASSERT_TRUE(fitted.converged) << c.name << fitted.message;
        EXPECT_EQ(exact.determined, fitted.determined) << c.name;
        EXPECT_EQ(exact.message, fitted.message) << c.name;
        const std::array<double, 6> a = SigmasOf(exact.sigma), b = SigmasOf(fitted.sigma);
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_NEAR(a[k] / b[k], 1.0, 0.01) << c.name << " " << ELEMENT_NAMES[k];
    }
}

// Three points keep their three-point orbit when its sigmas fix it; when they leave it
// undetermined (sigma of e above 0.01 or of n above 5 %), the circle through the points stands
// if it is determined, saying why; when the circle is not either, the pass is not solved.
TEST(FitPassOrbit, PrefersTheCircleToAnUndeterminedThreePointOrbit) {
    struct Case {
        Scenario scenario;
        FitMethod method;
        bool solved;
        const char* message; // the start of the message
    };
    const Case cases[] = {
        {{"LEO long", {14.5, 0.02, 53.0, 120.0, 80.0, 10.0}, 600, 3, 2, 0},
         FitMethod::ThreePoint,
         true,
         ""},
        {{"LEO short", {14.5, 0.001, 53.0, 120.0, 80.0, 10.0}, 60, 3, 10, 0},
         FitMethod::Circular,
         true,
         "three-point orbit undetermined (sigma e "},
        {{"GEO", {1.0027, 0.0003, 3.0, 60.0, 80.0, 10.0}, 180, 3, 5, 0},
         FitMethod::Circular,
         true,
         "three-point orbit undetermined (sigma e "},
    };
    for (const Case& c : cases) {
        std::mt19937_64 random(3);
        SyntheticPass pass = PassOf(c.scenario, random);
        const std::vector<ElementSet> starts = ThreePointStarts(pass);
        ASSERT_FALSE(starts.empty()) << c.scenario.name;
        const PassOrbit orbit = FitPassOrbit(pass.points, starts, OrbitModel::TwoBody);
        EXPECT_EQ(orbit.method, c.method) << c.scenario.name << " " << orbit.message;
        EXPECT_EQ(orbit.solved, c.solved) << c.scenario.name << " " << orbit.message;
        EXPECT_EQ(orbit.message.rfind(c.message, 0), 0u) << c.scenario.name << " " << orbit.message;
        if (c.method == FitMethod::Circular && c.solved) {
            EXPECT_NE(orbit.message.find("): circular orbit assumed"), std::string::npos);
        }
    }
}
