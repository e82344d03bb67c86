#include "fit/report.h"
#include "orbit/vectors.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace {

// A solved pass of three points, the second dropped, with the uncertainties given.
PassResult SolvedWith(const ElementSigma& sigma, const std::string& method) {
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
TEST(TableRow, PutsTheUncertaintiesAndTheDroppedPointsUnderTheRow) {
    const double degree = DEG_TO_RAD;
    const ElementSigma sigma = {0.001 * PI / 720.0, NOT_FITTED, 0.0123 * degree,
                                0.5 * degree,       NOT_FITTED, 400 * degree};
    const std::string row = TableRow(PassOfThree(), SolvedWith(sigma, "circular"));
    const std::string second = row.substr(row.find('\n') + 1);
    // The columns as in the row above: 35 of object, station, points and arc; the outcome's 30
    // and the epoch's 24, each with a blank after; then the elements' 12, 9 and 8 each.
    EXPECT_EQ(second, std::string(35, ' ') + "circular, 1 dropped" + std::string(11 + 1, ' ') +
                          "1-sigma" + std::string(17 + 1, ' ') + "  0.00100000" + " " +
                          "        -" + " " + "  0.0123" + " " + "  0.5000" + " " + "       -" +
                          " " + "    >180" + "\n");
}

// JSON: sigma beside elements in their units, null for an element held fixed, and each
// residual marked used or not.
TEST(JsonLine, GivesSigmaNextToTheElementsAndMarksDroppedPoints) {
    const ElementSigma sigma = {0.001 * PI / 720.0, NOT_FITTED, 0.5 * DEG_TO_RAD,
                                0.5 * DEG_TO_RAD,   NOT_FITTED, 2 * DEG_TO_RAD};
    const nlohmann::json object =
        nlohmann::json::parse(JsonLine(PassOfThree(), SolvedWith(sigma, "circular")));
    EXPECT_NEAR(object["sigma"]["mean_motion"].get<double>(), 0.001, 1e-12);
    EXPECT_TRUE(object["sigma"]["eccentricity"].is_null());
    EXPECT_NEAR(object["sigma"]["mean_anomaly"].get<double>(), 2.0, 1e-12);
    EXPECT_EQ(object["residuals"][0]["used"], true);
    EXPECT_EQ(object["residuals"][1]["used"], false);
}
