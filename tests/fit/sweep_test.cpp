#include "fit/pass_orbit.h"
#include "orbit/vectors.h"
#include "synthetic_pass.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>

// Passes drawn at random (mean motion 1 to 16.5 rev/day, eccentricity up to 0.3 with a perigee
// above the surface, any plane and phase, sites from 60 S to 60 N, 5 s to 15 min, 3 to 42
// points, 1 to 61 arcsec of noise, either kind of angle): whatever the fit makes of them, no
// element or uncertainty is ever infinite or NaN, and a pass not solved says why.
TEST(FitPassOrbit, GivesFiniteResultsOrAReasonForAnyPass) {
    std::mt19937_64 random(123);
    std::uniform_real_distribution<double> u(0, 1);
    int fitted = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const TrueOrbit orbit{1.0 + 15.5 * u(random), 0.3 * u(random) * u(random),
                              180 * u(random),        360 * u(random),
                              360 * u(random),        360 * u(random)};
        const double a = std::pow(KE / (orbit.meanMotion * TWO_PI / 1440), 2.0 / 3.0);
        if (a * (1 - orbit.eccentricity) < 1.03)
            continue;
        const TestSite site{-60 + 120 * u(random), 360 * u(random) - 180, 100};
        const double seconds = 5 + 900 * u(random) * u(random);
        const int count = 3 + static_cast<int>(40 * u(random));
        const double sigma = (1 + 60 * u(random)) * PI / 648000;
        SyntheticPass pass = MakePass(orbit, site, RiseAfter(orbit, site, 0, 15), seconds, count,
                                      sigma, u(random) < 0.5 ? 0 : -1, random);
        const PassOrbit result =
            FitPassOrbit(pass.points, ThreePointStarts(pass), OrbitModel::TwoBody);
        ++fitted;
        const ElementSet& e = result.fit.elements;
        const ElementSigma& s = result.fit.sigma;
        for (const double v : {e.meanMotion, e.eccentricity, e.inclination, e.raan, e.argPerigee,
                               e.meanAnomaly, s.meanMotion, s.eccentricity, s.inclination, s.raan,
                               s.argPerigee, s.meanAnomaly, result.fit.chiSquared})
            EXPECT_TRUE(std::isfinite(v)) << "trial " << trial;
        if (!result.solved) {
            EXPECT_FALSE(result.message.empty()) << "trial " << trial;
        }
    }
    EXPECT_GT(fitted, 300);
}
