#include "predict/shadow.h"

#include <gtest/gtest.h>

// The Sun 1 au along +x: the umbra's half-angle alpha has sin(alpha) = (696000 - 6378.137) /
// 149597870.7 = 0.0046098, its apex lies 6378.137 / 0.0046098 = 1383600 km behind the Earth,
// and its radius x km behind is (1383600 - x) * tan(alpha): 6346.0 km at 7000 km, 383 km at
// 1.3e6 km (by hand). Cases on each side of those edges, before the Earth, and past the apex.
TEST(InEarthShadow, FollowsTheConicalUmbra) {
    const std::array<double, 3> sun = {149597870.7, 0, 0};
    struct Case {
        std::array<double, 3> satellite; // km
        bool dark;
    };
    const Case cases[] = {
        {{-7000, 0, 0}, true},      {{-7000, 6341, 0}, true}, {{-7000, 0, -6341}, true},
        {{-7000, 6351, 0}, false},  {{7000, 0, 0}, false},    {{0, 6400, 0}, false},
        {{-42164, 6000, 0}, true},  {{-1.3e6, 300, 0}, true}, {{-1.5e6, 0, 0}, false},
        {{-42164, 0, 6300}, false}, // the cone is 6183 km wide at the geostationary distance
    };
    for (const Case& c : cases)
        EXPECT_EQ(InEarthShadow(c.satellite, sun), c.dark)
            << c.satellite[0] << " " << c.satellite[1] << " " << c.satellite[2];
}
