#include "commands/pass_json.h"
#include "commands/report.h"
#include "orbit/units.h"
#include "orbit/vectors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// A solved pass of three points, the second dropped, with the uncertainties given.
PassResult SolvedWith(const ElementSigma& sigma, FitMethod method) {
    PassResult result;
    result.outcome = FitOutcome::Solved;
    result.method = method;
    result.elements.meanMotion = 15.0 * PI / 720.0;
    result.elements.eccentricity = 0.001;
    result.sigma = sigma;
    result.points.resize(3);
    result.points[1].used = false;
    result.residuals.resize(3);
    result.used = 2;
    return result;
}

Pass PassOfThree() {
    Pass pass;
    pass.object = "12345";
    pass.station = "4171";
    pass.measurements.resize(3);
    for (Measurement& m : pass.measurements) {
        m.year = 2020;
        m.month = 3;
        m.day = 16;
    }
    return pass;
}

} // namespace

// The line under a solved row: the method and the points dropped under the outcome, then each
// 1-sigma in its column's unit: "-" for an element held fixed, ">180" for an angle known to no
// better than half a turn.
TEST(WideTableRow, PutsTheUncertaintiesAndTheDroppedPointsUnderTheRow) {
    const double degree = DEG_TO_RAD;
    const ElementSigma sigma = {0.001 * PI / 720.0, NOT_FITTED, 0.0123 * degree,
                                0.5 * degree,       NOT_FITTED, 400 * degree};
    const std::string row = WideTableRow(PassOfThree(), SolvedWith(sigma, FitMethod::Circular));
    const std::string first = row.substr(0, row.find('\n'));
    const std::string second = row.substr(row.find('\n') + 1);
    // The method starts where the outcome does, "1-sigma" where the epoch does.
    EXPECT_EQ(second.find("circular"), first.find("solved"));
    EXPECT_EQ(second.find("1-sigma"), first.find("20"));
    // The columns as in the row above: 34 of object, station, points and arc; the outcome's 30
    // and the epoch's 24, each with a blank after; then the elements' 12, 9 and 8 each.
    EXPECT_EQ(second, std::string(34, ' ') + "circular, 1 dropped" + std::string(11 + 1, ' ') +
                          "1-sigma" + std::string(17 + 1, ' ') + "  0.00100000" + " " +
                          "        -" + " " + "  0.0123" + " " + "  0.5000" + " " + "       -" +
                          " " + "    >180" + "\n");
}

// The fixed-point fields have printf's correctly rounded digits: exact ties (to even), the
// doubles just beside them, digits that carry into a new place, values wider than the column.
TEST(WideTableRow, WritesTheDigitsPrintfWould) {
    const double values[] = {0,           0.25,       0.35,         0.05,
                             0.00000005,  0.12345675, 0.99999995,   std::nextafter(0.25, 1.0),
                             999999.95,   1e7 + 0.05, 123456789.25, 1e300,
                             0.123456745, 12.3449,    0.96};
    for (const double v : values) {
        PassResult result = SolvedWith(ElementSigma{}, FitMethod::Circular);
        result.elements.eccentricity = v;
        result.rmsArcsec = v;
        result.sigma.eccentricity = v / 1e8; // its column is %9.7f below 1
        const std::string row = WideTableRow(PassOfThree(), result);
        char eccentricity[400], rms[400], sigma[400];
        std::snprintf(eccentricity, sizeof eccentricity, " %9.7f ", v);
        std::snprintf(rms, sizeof rms, " %8.1f\n", v);
        std::snprintf(sigma, sizeof sigma, v / 1e8 <= 1 ? " %9.7f " : "        >1 ", v / 1e8);
        const std::string first = row.substr(0, row.find('\n') + 1);
        EXPECT_NE(first.find(eccentricity), std::string::npos) << v << "\n" << first;
        EXPECT_TRUE(first.ends_with(rms)) << v << "\n" << first;
        EXPECT_NE(row.find(sigma, first.size()), std::string::npos) << v << "\n" << row;
    }
}

// The narrow table: the same cells as the wide row's, in lines of at most 80 columns: identity,
// epoch and outcome; the elements and RMS; their 1-sigma and the method.
TEST(TableRow, SplitsThePassIntoLinesWithinEightyColumns) {
    const double degree = DEG_TO_RAD;
    const ElementSigma sigma = {0.001 * PI / 720.0, NOT_FITTED, 0.0123 * degree,
                                0.5 * degree,       NOT_FITTED, 400 * degree};
    PassResult result = SolvedWith(sigma, FitMethod::Circular);
    result.rmsArcsec = 12.34;
    for (PassPoint& p : result.points)
        p.sigma = 4.0 / ARCSEC_PER_RADIAN; // 5.7" of residual length: 12.3" is within 3 times
    EXPECT_EQ(TableRow(PassOfThree(), result),
              "12345    4171        2/3     0.0  2020-03-16T00:00:00.000Z  solved, 1 dropped\n"
              " 15.00000000 0.0010000   0.0000   0.0000   0.0000   0.0000     12.3\n"
              "  0.00100000         -   0.0123   0.5000        -     >180  circular, good\n");
    result.rmsArcsec = 17.5;
    EXPECT_TRUE(TableRow(PassOfThree(), result).ends_with("circular, poor\n"));
    for (const std::string& line : {TableHeading(), TableRow(PassOfThree(), result)})
        for (std::size_t start = 0, end; (end = line.find('\n', start)) != std::string::npos;
             start = end + 1)
            EXPECT_LE(end - start, 80u) << line.substr(start, end - start);
}

// A pass not solved is one line; an outcome too long for it goes under the epoch; passes fitted
// together are named on lines continued before they pass 80 columns.
TEST(TableRow, WrapsLongOutcomesAndTheJoinedPasses) {
    PassResult result;
    result.outcome = FitOutcome::TooFewPoints;
    EXPECT_EQ(TableRow(PassOfThree(), result),
              "12345    4171        0/3     0.0  2020-03-16T00:00:00.000Z  too few points\n");
    result.outcome = FitOutcome::TimeOrder;
    EXPECT_EQ(TableRow(PassOfThree(), result),
              "12345    4171        0/3     0.0  2020-03-16T00:00:00.000Z\n" +
                  std::string(34, ' ') + "observation times not in order\n");
    const Pass pass = PassOfThree();
    const std::vector<PassSummary> parts(3, PassSummary{"4171", pass.measurements[0], 12});
    const std::string part = " 4171 2020-03-16T00:00:00.000Z (12)";
    const std::string row = TableRow(pass, result, parts);
    EXPECT_TRUE(row.ends_with("\npasses:" + part + part + "\n       " + part + "\n")) << row;
}

// Under a solved pass: what the catalogue identified it as, with the identification's message,
// and a message that says more than the method (not the circle's plain note), each broken
// between words within 80 columns.
TEST(TableRow, AddsTheIdentificationAndTheMessageOnLinesOfTheirOwn) {
    PassResult result = SolvedWith(ElementSigma{}, FitMethod::Circular);
    result.message = CIRCULAR_MESSAGE;
    const std::string plain = TableRow(PassOfThree(), result);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), '\n'), 3) << plain;
    result.identifyAsked = true;
    result.identified = 23908;
    result.message = CIRCULAR_MESSAGE + "; one pass cannot fix this orbit (rms 829\" beyond its "
                                        "points' uncertainties): join its passes (--join)";
    const std::string row = TableRow(PassOfThree(), result);
    EXPECT_TRUE(row.ends_with(
        "  identified: 23908\n"
        "  arc too short for eccentricity: circular orbit assumed; one pass cannot fix\n"
        "  this orbit (rms 829\" beyond its points' uncertainties): join its passes\n"
        "  (--join)\n"))
        << row;
    result.identified = -1;
    result.identifyMessage = "no catalogue object matches";
    EXPECT_NE(TableRow(PassOfThree(), result)
                  .find("\n  identified: none (no catalogue object matches)\n"),
              std::string::npos);
}

// IsoTime: every field zero-filled, the seconds cut to the millisecond.
TEST(IsoTime, FillsEachFieldWithZerosAndCutsTheSeconds) {
    Measurement m;
    m.year = 987;
    m.month = 3;
    m.day = 6;
    m.hour = 0;
    m.minute = 9;
    m.second = 5.771;
    EXPECT_EQ(IsoTime(m), "0987-03-06T00:09:05.771Z");
    m.second = 59.9999;
    EXPECT_EQ(IsoTime(m), "0987-03-06T00:09:59.999Z");
}

// JSON: sigma beside elements in their units, null for an element held fixed, and each
// residual marked used or not.
TEST(JsonLine, GivesSigmaNextToTheElementsAndMarksDroppedPoints) {
    const ElementSigma sigma = {0.001 * PI / 720.0, NOT_FITTED, 0.5 * DEG_TO_RAD,
                                0.5 * DEG_TO_RAD,   NOT_FITTED, 2 * DEG_TO_RAD};
    const nlohmann::json object =
        nlohmann::json::parse(JsonLine(PassOfThree(), SolvedWith(sigma, FitMethod::Circular)));
    EXPECT_NEAR(object["sigma"]["mean_motion"].get<double>(), 0.001, 1e-12);
    EXPECT_TRUE(object["sigma"]["eccentricity"].is_null());
    EXPECT_NEAR(object["sigma"]["mean_anomaly"].get<double>(), 2.0, 1e-12);
    EXPECT_EQ(object["residuals"][0]["used"], true);
    EXPECT_EQ(object["residuals"][1]["used"], false);
}

TEST(OutcomeKey, NamesEveryOutcome) {
    const std::pair<FitOutcome, const char*> cases[] = {
        {FitOutcome::Solved, "solved"},
        {FitOutcome::TimeOrder, "time-order"},
        {FitOutcome::AlgorithmFailure, "algorithm-failure"},
        {FitOutcome::ConvergenceFailure, "convergence-failure"},
        {FitOutcome::NoOrbit, "no-orbit"},
        {FitOutcome::TooFewPoints, "too-few-points"}};
    for (const auto& [outcome, key] : cases)
        EXPECT_EQ(OutcomeKey(outcome), key);
}

TEST(MethodName, NamesEveryMethod) {
    EXPECT_EQ(MethodName(FitMethod::ThreePoint), "three-point");
    EXPECT_EQ(MethodName(FitMethod::LeastSquares), "least-squares");
    EXPECT_EQ(MethodName(FitMethod::Circular), "circular");
}
