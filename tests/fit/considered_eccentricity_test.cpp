#include "elsets/reader.h"
#include "fit/considered_eccentricity.h"
#include "orbit/units.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <vector>

namespace {

const std::string CATALOGUE = "tests/data/elsets/catalog.tle";

// The median of a list of values.
double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

struct CatalogueObject {
    double meanMotion = 0;   // revolutions per day, the median of its sets'
    double eccentricity = 0; // the median of its sets'
};

// Every object of the catalogue once, at the medians of its sets.
std::vector<CatalogueObject> CatalogueObjects() {
    const ElementSetReading reading = ReadElementSetFile(CATALOGUE);
    std::map<int, std::pair<std::vector<double>, std::vector<double>>> sets;
    for (const ElementSetEntry& entry : reading.entries) {
        auto& [meanMotions, eccentricities] = sets[entry.catalogNumber];
        meanMotions.push_back(entry.elements.meanMotion *
                              REVOLUTIONS_PER_DAY_PER_RADIAN_PER_MINUTE);
        eccentricities.push_back(entry.elements.eccentricity);
    }
    std::vector<CatalogueObject> objects;
    for (const auto& [number, lists] : sets)
        objects.push_back({Median(lists.first), Median(lists.second)});
    return objects;
}

// The x beyond which 5 % of the eccentricity vectors reach along a direction at a uniformly
// drawn angle to each: the mean over them of P(|e cos(angle)| > x) = (2 / pi) acos(x / e).
double ReachOfMost(const std::vector<double>& eccentricities) {
    const auto beyond = [&](double x) {
        double sum = 0;
        for (const double e : eccentricities)
            sum += x < e ? 2.0 / PI * std::acos(x / e) : 0.0;
        return sum / static_cast<double>(eccentricities.size());
    };
    double low = 0, high = 1;
    for (int i = 0; i < 60; ++i)
        (beyond(0.5 * (low + high)) > 0.05 ? low : high) = 0.5 * (low + high);
    return high;
}

} // namespace

TEST(EccentricityBands, HoldWhatTheCatalogueShows) {
    const std::vector<CatalogueObject> objects = CatalogueObjects();
    ASSERT_EQ(objects.size(), 338u) << "objects of " << CATALOGUE;
    for (std::size_t k = 0; k < ECCENTRICITY_BANDS.size(); ++k) {
        const double lowest = ECCENTRICITY_BANDS[k].lowestMeanMotion;
        const double next =
            k + 1 < ECCENTRICITY_BANDS.size() ? ECCENTRICITY_BANDS[k + 1].lowestMeanMotion : 1e9;
        std::vector<double> eccentricities;
        for (const CatalogueObject& o : objects)
            if (o.meanMotion >= lowest && o.meanMotion < next)
                eccentricities.push_back(o.eccentricity);
        ASSERT_GE(eccentricities.size(), 5u) << "band from " << lowest;
        // The table holds a third of the reach rounded up to two digits: never below it, and
        // above it by less than one unit of the second digit (under 10 %).
        const double third = ReachOfMost(eccentricities) / 3.0;
        EXPECT_GE(ECCENTRICITY_BANDS[k].eccentricity, third) << "band from " << lowest;
        EXPECT_LT(ECCENTRICITY_BANDS[k].eccentricity, 1.1 * third) << "band from " << lowest;
    }
}

TEST(ConsideredEccentricity, TakesTheBandOfItsMeanMotion) {
    struct Case {
        double revolutionsPerDay, want;
    };
    const Case cases[] = {{-1.0, 0.28},    {0.0, 0.28},     {0.5, 0.28},   {0.9, 0.031},
                          {1.0027, 0.031}, {1.0999, 0.031}, {1.1, 0.24},   {2.006, 0.24},
                          {10.99, 0.24},   {11.0, 0.025},   {15.5, 0.025}, {17.0, 0.025}};
    for (const Case& c : cases)
        EXPECT_EQ(
            ConsideredEccentricity(c.revolutionsPerDay / REVOLUTIONS_PER_DAY_PER_RADIAN_PER_MINUTE),
            c.want)
            << c.revolutionsPerDay << " rev/day";
}
