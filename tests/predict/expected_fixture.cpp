/*
 * Turns the reference data of the prediction tests into the program's own types. The JSON is
 * parsed on the first call and shared from then on, while the station list is read again for each
 * lookup. Both paths are relative, so the tests must run from the directory that holds tests/.
 */
#include "expected_fixture.h"

#include "predict/utc_time.h"

#include <fstream>
#include <gtest/gtest.h>

const nlohmann::json& Expected() {
    static const nlohmann::json expected =
        nlohmann::json::parse(std::ifstream("tests/predict/data/expected.json"));
    return expected;
}

MeanElements ExpectedElements(const std::string& number) {
    const nlohmann::json& e = Expected().at("elements").at(number);
    MeanElements elements;
    elements.epochJd = e.at("epoch_jd");
    elements.epochFraction = e.at("epoch_fraction");
    elements.meanMotion = e.at("mean_motion");
    elements.eccentricity = e.at("eccentricity");
    elements.inclination = e.at("inclination");
    elements.raan = e.at("raan");
    elements.argPerigee = e.at("arg_perigee");
    elements.meanAnomaly = e.at("mean_anomaly");
    elements.bstar = e.at("bstar");
    return elements;
}

Station FixtureStation(const std::string& number) {
    std::ifstream in("tests/predict/data/sites.txt");
    const StationList list = ReadStationList(in, "sites.txt");
    const auto found = list.stations.find(number);
    EXPECT_NE(found, list.stations.end()) << number;
    // EXPECT_NE records the failure but does not return, so the end iterator must not be
    // dereferenced here.
    return found == list.stations.end() ? Station{} : found->second;
}

JulianInstant FixtureInstant(const std::string& iso) {
    JulianInstant instant;
    EXPECT_TRUE(ReadIsoTime(iso, instant)) << iso;
    return instant;
}
