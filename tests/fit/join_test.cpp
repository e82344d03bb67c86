#include "fit/fit_pass.h"
#include "fit/join.h"
#include "observations/line_reader.h"
#include "orbit/vectors.h"
#include "synthetic_lines.h"
#include "synthetic_pass.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Where the synthetic lines are seen from (SYNTHETIC_STATION), for every station number.
const SitePosition SITE = {39.7392, -104.9903, 1655};
const double ARCSEC = PI / 648000.0;

// A low eccentric orbit: 99.3 minutes a revolution.
const TrueOrbit ORBIT{14.5, 0.02, 53.0, 120.0, 80.0, 10.0};
const double PERIOD_SECONDS = 86400.0 / 14.5;

// The passes of IOD lines, grouped as the fit command groups them (a gap of 30 minutes).
std::vector<Pass> PassesOf(const std::string& lines) {
    ReaderState state;
    PassGrouping grouping;
    std::vector<Pass> passes;
    std::istringstream in(lines);
    std::string line;
    while (std::getline(in, line)) {
        const LineReading reading = ReadObservationLine(line, state);
        if (reading.outcome == LineOutcome::Measurement)
            AddMeasurement(grouping, reading.measurement, SITE, passes);
    }
    CloseAllPasses(grouping, passes);
    return passes;
}

// `count` IOD lines of ORBIT, drifting at its J2 rates, from `station`, 20 s apart from
// `first` seconds after 12:00 UTC.
std::string TrackOf(double first, int count, const std::string& station) {
    const SecularDrift drift = J2DriftOf(ORBIT);
    std::string lines;
    for (int k = 0; k < count; ++k) {
        const double seconds = first + 20.0 * k;
        std::string line = IodLineOf(DriftedBy(ORBIT, drift, seconds / 60), 23908, seconds);
        line.replace(16, 4, station); // columns 17-20
        lines += line;
    }
    return lines;
}

std::vector<PassResult> FitEach(const std::vector<Pass>& passes) {
    std::vector<PassResult> results;
    for (const Pass& pass : passes)
        results.push_back(FitPass(pass, {}));
    return results;
}

// That the orbit of `result` comes within 4 of its sigmas of ORBIT, drifting at its J2 rates,
// `epochMinutes` after 12:00 UTC.
void ExpectTheOrbitAt(const PassResult& result, double epochMinutes) {
    const ElementSet truth =
        ElementsOf(MovedBy(DriftedBy(ORBIT, J2DriftOf(ORBIT), epochMinutes), epochMinutes));
    const ElementSet& e = result.elements;
    const ElementSigma& s = result.sigma;
    EXPECT_NEAR(e.meanMotion, truth.meanMotion, 4 * s.meanMotion);
    EXPECT_NEAR(e.eccentricity, truth.eccentricity, 4 * s.eccentricity);
    EXPECT_NEAR(e.inclination, truth.inclination, 4 * s.inclination);
    EXPECT_NEAR(std::remainder(e.raan - truth.raan, TWO_PI), 0, 4 * s.raan);
    EXPECT_NEAR(std::remainder(e.argPerigee - truth.argPerigee, TWO_PI), 0, 4 * s.argPerigee);
    EXPECT_NEAR(std::remainder(e.meanAnomaly - truth.meanAnomaly, TWO_PI), 0, 4 * s.meanAnomaly);
}

} // namespace

// Two 3-minute passes of one object one revolution apart, from two stations at one place: each
// alone gives a mean motion uncertain by far more than the join, which finds the right count of
// revolutions between them. The joined orbit (two-body with the J2 drift the lines were made
// with) comes within 4 of its sigmas of the truth at its epoch, the middle measurement of both
// (the last of the first pass), and fits every point to the lines' rounding (0.1 s of right
// ascension, 1" of declination).
TEST(JoinPasses, RecoversTheOrbitOfTwoPassesOneRevolutionApart) {
    const std::vector<Pass> passes =
        PassesOf(TrackOf(-80, 9, "0001") + TrackOf(PERIOD_SECONDS - 80, 9, "0002"));
    ASSERT_EQ(passes.size(), 2u);
    const std::vector<PassResult> results = FitEach(passes);
    const JoinedPasses joined = JoinPasses(passes, results);
    const PassResult& result = joined.result;
    ASSERT_EQ(result.outcome, FitOutcome::Solved) << result.message;
    EXPECT_EQ(result.method, FitMethod::LeastSquares);
    EXPECT_EQ(joined.combined.station, "0001+0002");
    EXPECT_EQ(joined.combined.measurements.size(), 18u);
    ASSERT_EQ(joined.parts.size(), 2u);
    EXPECT_EQ(joined.parts[1].station, "0002");
    EXPECT_EQ(joined.parts[1].points, 9);
    EXPECT_EQ(joined.parts[1].first.minute, passes[1].measurements.front().minute);
    EXPECT_EQ(result.used, 18);
    EXPECT_LT(result.rmsArcsec, 2.0);
    EXPECT_EQ(result.middle, 8);
    ExpectTheOrbitAt(result, 80.0 / 60.0);
    const ElementSigma& s = result.sigma;
    const ElementSet& e = result.elements;
    // A whole revolution between the passes pins the period: the mean motion to a part in 10^5
    // (its 1-sigma), against the per cent that one pass alone leaves it.
    EXPECT_LT(s.meanMotion, 1e-5 * e.meanMotion);
    for (const PassResult& alone : results)
        EXPECT_GT(alone.sigma.meanMotion, 100 * s.meanMotion);
    EXPECT_GT(s.meanMotion, 0.0);
    EXPECT_LT(s.raan, 60 * ARCSEC);
}

// What the join does with too little: a single pass keeps its own fit; passes with no orbit of
// their own give the join no start; fewer than three points in all are too few.
TEST(JoinPasses, KeepsASinglePassAndSaysWhyItCannotJoin) {
    const std::vector<Pass> single = PassesOf(TrackOf(-80, 9, "0001"));
    ASSERT_EQ(single.size(), 1u);
    const std::vector<PassResult> own = FitEach(single);
    const JoinedPasses kept = JoinPasses(single, own);
    EXPECT_EQ(kept.result.outcome, own[0].outcome);
    EXPECT_EQ(kept.result.elements.meanMotion, own[0].elements.meanMotion);
    EXPECT_EQ(kept.combined.station, "0001");
    EXPECT_EQ(kept.parts.size(), 1u);

    struct Case {
        int points; // a pass
        FitOutcome want;
        const char* message;
    };
    const Case cases[] = {
        {2, FitOutcome::ConvergenceFailure, "no pass of the object has an orbit to start from"},
        {1, FitOutcome::TooFewPoints, "2 points: an orbit needs at least 3"}};
    for (const Case& c : cases) {
        const std::vector<Pass> passes =
            PassesOf(TrackOf(-80, c.points, "0001") + TrackOf(PERIOD_SECONDS, c.points, "0001"));
        ASSERT_EQ(passes.size(), 2u) << c.points;
        const JoinedPasses joined = JoinPasses(passes, FitEach(passes));
        EXPECT_EQ(joined.result.outcome, c.want) << c.points;
        EXPECT_EQ(joined.result.message, c.message) << c.points;
        EXPECT_EQ(joined.combined.measurements.size(), 2u * c.points) << c.points;
        EXPECT_TRUE(joined.result.residuals.empty()) << c.points;
    }
}

// Five passes one revolution apart: the starts (each pass's orbit, and each with the mean
// motion that brings it to every other pass) are many, the few nearest the points are fitted
// first, and their orbit, within the noise, comes within 4 of its sigmas of the truth at the
// epoch (the middle measurement, the middle of the third pass).
TEST(JoinPasses, RecoversTheOrbitOfFivePassesFromTheNearestStarts) {
    std::string lines;
    for (int k = 0; k < 5; ++k)
        lines += TrackOf(k * PERIOD_SECONDS - 80, 9, "0001");
    const std::vector<Pass> passes = PassesOf(lines);
    ASSERT_EQ(passes.size(), 5u);
    const JoinedPasses joined = JoinPasses(passes, FitEach(passes));
    const PassResult& result = joined.result;
    ASSERT_EQ(result.outcome, FitOutcome::Solved) << result.message;
    EXPECT_EQ(result.method, FitMethod::LeastSquares);
    EXPECT_EQ(result.used, 45);
    EXPECT_LT(result.rmsArcsec, 2.0);
    ExpectTheOrbitAt(result, 2 * PERIOD_SECONDS / 60.0);
}
