#pragma once

#include "observations/stations.h"
#include "orbit/time.h"
#include "sgp4/model.h"

#include <nlohmann/json.hpp>
#include <string>

// The values of tests/predict/data/expected.json, made by make_expected.py beside it with
// python-sgp4 and pyerfa on a route of their own.
[[nodiscard]] const nlohmann::json& Expected();

// The mean elements of the fixture's set `number` ("25544") as python-sgp4 read them.
[[nodiscard]] MeanElements ExpectedElements(const std::string& number);

// The station `number` of tests/predict/data/sites.txt.
[[nodiscard]] Station FixtureStation(const std::string& number);

// The instant of an ISO text the fixture holds; fails the test when it does not read.
[[nodiscard]] JulianInstant FixtureInstant(const std::string& iso);
