#include "fit/fit_pass.h"
#include "fit/join.h"
#include "orbit/vectors.h"
#include "real_passes.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const double ARCSEC = PI / 648000.0;

// The real files have no published orbit: a fit is judged by its residuals against the
// observers' stated uncertainties and by being a plausible orbit.
// - Residuals: with honest sigmas the residual length of a point has an RMS of sqrt(2) sigma;
//   the used points' RMS may be up to 3 times that (chance over few points, and stated codes
//   that are hints), against the median sigma of the points (stated, or the format's default,
//   with the timing).
// - Plausible within its 3 sigma: a perigee above 100 km (below it nothing stays in orbit for a
//   pass, let alone between two) and a mean motion of these objects' class (2 to 17 rev/day).
//   The perigee height a (1 - e) - R has the sigma of a (2/3 a sigma_n / n, Kepler's third
//   law) and of e (a sigma_e), taken as independent.
void ExpectPlausibleFit(const PassResult& result, const std::string& name) {
    ASSERT_EQ(result.outcome, FitOutcome::Solved) << name << ": " << result.message;
    std::vector<double> sigmas;
    double sum = 0;
    int used = 0;
    for (std::size_t i = 0; i < result.points.size(); ++i) {
        sigmas.push_back(result.points[i].sigma);
        if (!result.points[i].used)
            continue;
        ++used;
        sum += result.residuals[i].d1 * result.residuals[i].d1 +
               result.residuals[i].d2 * result.residuals[i].d2;
    }
    std::nth_element(sigmas.begin(), sigmas.begin() + sigmas.size() / 2, sigmas.end());
    const double median = sigmas[sigmas.size() / 2];
    EXPECT_EQ(used, result.used) << name;
    EXPECT_GE(3 * used, 2 * static_cast<int>(result.points.size())) << name;
    EXPECT_LE(std::sqrt(sum / used), 3 * std::sqrt(2.0) * median) << name;
    const ElementSet& e = result.elements;
    const ElementSigma& s = result.sigma;
    const double revolutionsPerDay = e.meanMotion * 720.0 / PI;
    const double sigmaRevolutions = s.meanMotion * 720.0 / PI;
    EXPECT_GT(revolutionsPerDay + 3 * sigmaRevolutions, 2.0) << name;
    EXPECT_LT(revolutionsPerDay - 3 * sigmaRevolutions, 17.0) << name;
    const double a = std::pow(KE / e.meanMotion, 2.0 / 3.0) * EARTH_RADIUS_KM;
    const double sigmaA = 2.0 / 3.0 * a * s.meanMotion / e.meanMotion;
    const double sigmaE = s.eccentricity == NOT_FITTED ? 0.0 : s.eccentricity;
    const double perigeeHeight = a * (1 - e.eccentricity) - EARTH_RADIUS_KM;
    const double sigmaHeight = std::hypot((1 - e.eccentricity) * sigmaA, a * sigmaE);
    EXPECT_GT(perigeeHeight + 3 * sigmaHeight, 100.0) << name;
    for (const double sigma : {s.meanMotion, s.inclination, s.raan, s.meanAnomaly})
        EXPECT_GT(sigma, 0.0) << name;
    if (result.method == FitMethod::Circular)
        EXPECT_EQ(s.eccentricity, NOT_FITTED) << name;
    else
        EXPECT_GT(s.eccentricity, 0.0) << name;
}

} // namespace

// Every pass of three points or more in every real file gets an orbit, its method and
// uncertainties, and passes the checks above.
TEST(FitPass, GivesEveryRealPassOfThreePointsAPlausibleOrbit) {
    int fitted = 0;
    for (const char* file :
         {"iod_0433_20010503.iod", "iod_2701_20040506.iod", "iod_4171_20200316.iod",
          "iod_8305_20031120.iod", "uk_2675_20040503.uk", "rde_2420_200309.rde"}) {
        for (const Pass& pass : RealPasses(file)) {
            if (pass.measurements.size() < 3)
                continue;
            ++fitted;
            const PassResult result = FitPass(pass, {});
            ExpectPlausibleFit(result, std::string(file) + " " + pass.object);
        }
    }
    EXPECT_EQ(fitted, 7);
}

// The two passes of 23908 one revolution apart (104 minutes). Each alone is a short video track
// (74 and 45 s): circular orbits. Joined, with the J2 drift, one orbit fits both passes to the
// checks above, each pass keeping two thirds of its points, and fixes the eccentricity: about
// 0.07, far more than the circular fits allow for (0.005), which is why their planes and periods
// disagree with each other by more than their uncertainties.
TEST(JoinPasses, FitsBothPassesOfOneObjectWithOneOrbit) {
    const std::vector<Pass> passes = RealPasses("iod_4171_20200316.iod");
    ASSERT_EQ(passes.size(), 2u);
    std::vector<PassResult> results;
    for (const Pass& pass : passes) {
        results.push_back(FitPass(pass, {}));
        EXPECT_EQ(results.back().method, FitMethod::Circular);
    }
    const JoinedPasses joined = JoinPasses(passes, results);
    ExpectPlausibleFit(joined.result, "joined");
    EXPECT_EQ(joined.result.method, FitMethod::LeastSquares);
    EXPECT_EQ(joined.combined.measurements.size(), 15u);
    ASSERT_EQ(joined.parts.size(), 2u);
    const Measurement& second = joined.parts[1].first; // 2020-03-16T21:06:46.764Z
    EXPECT_EQ(second.hour * 60 + second.minute, 21 * 60 + 6);
    EXPECT_NEAR(second.second, 46.764, 1e-9); // as read from the line
    const std::size_t firstPass = passes[0].measurements.size();
    int usedFirst = 0, usedSecond = 0;
    for (std::size_t i = 0; i < joined.result.points.size(); ++i)
        (i < firstPass ? usedFirst : usedSecond) += joined.result.points[i].used ? 1 : 0;
    EXPECT_GE(3 * usedFirst, 2 * 9);
    EXPECT_GE(3 * usedSecond, 2 * 6);
    EXPECT_GT(joined.result.elements.eccentricity, 0.005 + 10 * joined.result.sigma.eccentricity);
}
