#include "fit/pass_point.h"
#include "forward_model.h"
#include "orbit/errors.h"
#include "orbit/reduction.h"
#include "orbit/vectors.h"
#include "tests/support/raised.h"

#include <cmath>
#include <gtest/gtest.h>
#include <tuple>

namespace {

// A point at the Earth's centre, whose horizon frame is the equatorial one (south along x,
// east along y, zenith along z), so that directions follow from the elements by hand.
PassPoint GeocentricPoint(AngleKind kind, double angle1, double angle2) {
    PassPoint point;
    point.sez.m = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    point.kind = kind;
    point.angle1 = angle1;
    point.angle2 = angle2;
    return point;
}

// A circular orbit of two Earth radii whose position at the epoch is at the argument of
// latitude `u` (degrees) in a plane of inclination `i` (degrees) with its node on the x axis.
ElementSet CircularAt(double i, double u) {
    ElementSet e;
    e.meanMotion = KE / std::pow(2.0, 1.5);
    e.inclination = i * DEG_TO_RAD;
    e.meanAnomaly = u * DEG_TO_RAD;
    return e;
}

} // namespace

// Directions known by hand. Position on the x axis: right ascension 0, declination 0, and in
// the identity horizon frame due south (azimuth 180) on the horizon; at u = 90 in the equator
// it lies on y: right ascension 90, due east (azimuth 90). A polar orbit at u = 30 sits at
// declination 30 on the meridian of x. Tolerance 1e-15 radians: rounding of the rotations.
TEST(ResidualOf, SignsWrapsAndScalesByTheCosineOfTheSecondAngle) {
    const double small = 1e-6; // radians
    const AngleKind radec = AngleKind::RightAscensionDeclination;
    const AngleKind azel = AngleKind::AzimuthElevation;
    struct Case {
        const char* name;
        ElementSet elements;
        PassPoint point;
        double d1, d2; // radians
    };
    const Case cases[] = {
        {"ra ahead", CircularAt(0, 0), GeocentricPoint(radec, small, 0), small, 0},
        {"ra behind across 0", CircularAt(0, 0), GeocentricPoint(radec, TWO_PI - small, 0), -small,
         0},
        {"ra a whole turn on", CircularAt(0, 90), GeocentricPoint(radec, HALF_PI + TWO_PI, 0), 0,
         0},
        {"dec above", CircularAt(0, 0), GeocentricPoint(radec, 0, small), 0, small},
        {"ra at dec 30", CircularAt(90, 30), GeocentricPoint(radec, small, 30 * DEG_TO_RAD),
         small * std::cos(30 * DEG_TO_RAD), 0},
        {"dec below at dec 30", CircularAt(90, 30),
         GeocentricPoint(radec, 0, 30 * DEG_TO_RAD - small), 0, -small},
        {"az south, east of it", CircularAt(0, 0), GeocentricPoint(azel, PI + small, 0), small, 0},
        {"az east, north of it", CircularAt(0, 90), GeocentricPoint(azel, HALF_PI - small, 0),
         -small, 0},
        {"el above", CircularAt(0, 0), GeocentricPoint(azel, PI, small), 0, small},
        {"az at el 30", CircularAt(90, 30), GeocentricPoint(azel, PI + small, 30 * DEG_TO_RAD),
         small * std::cos(30 * DEG_TO_RAD), 0},
    };
    for (const Case& c : cases) {
        const PointResidual r = ResidualOf(c.point, c.elements);
        EXPECT_NEAR(r.d1, c.d1, 1e-15) << c.name;
        EXPECT_NEAR(r.d2, c.d2, 1e-15) << c.name;
    }
}

TEST(ResidualOf, RaisesForASatelliteAtTheSite) {
    const ElementSet elements = CircularAt(0, 0);
    PassPoint point = GeocentricPoint(AngleKind::RightAscensionDeclination, 0, 0);
    point.siteVector = {{-2, 0, 0}}; // the site where the satellite is
    EXPECT_EQ(RaisedNumber([&] { std::ignore = ResidualOf(point, elements); }),
              ERR_DIVISION_BY_ZERO);
}

// Observations made by the test forward model, reduced as the fit reduces them, against the
// orbit they were made of. The forward model places the site by its own sidereal time, the
// reduction by the program's, whose terms are summed in another order; they differ by about
// 1e-10 radians, which the short range of a low orbit (0.1 Earth radii) magnifies up to
// tenfold (5e-10 seen). 1e-8 radians (2 mas) bounds that, far below any observer's precision.
TEST(ResidualOf, VanishesAgainstTheOrbitTheObservationsCameFrom) {
    const TrueOrbit orbits[] = {{15.5, 0.001, 51.6, 120.0, 80.0, 200.0},
                                {2.0056, 0.005, 55.0, 40.0, 30.0, 100.0},
                                {1.0027, 0.0002, 0.05, 280.0, 90.0, 45.0},
                                {2.006, 0.74, 63.4, 340.0, 270.0, 5.0}};
    const int32_t day = 2460300; // a Julian date of late 2023
    for (const TrueOrbit& orbit : orbits) {
        for (const int16_t form : {int16_t{0}, int16_t{-1}}) {
            for (int k = 0; k < 5; ++k) {
                const double minutes = -2.0 + k;
                const double fraction = 0.3 + minutes / 1440.0;
                const Observation o =
                    Observe(orbit, minutes, day, fraction, 51.5, -0.1, 40.0, form);
                const ReducedSite site = ReduceSite(o);
                PassPoint point;
                point.minutes = minutes;
                point.siteVector = site.siteVector;
                point.sez = site.sez;
                point.kind =
                    form == 0 ? AngleKind::RightAscensionDeclination : AngleKind::AzimuthElevation;
                point.angle1 = o.azimuthOrRightAscension * DEG_TO_RAD;
                point.angle2 = o.elevationOrDeclination * DEG_TO_RAD;
                const PointResidual r = ResidualOf(point, ElementsOf(orbit));
                EXPECT_NEAR(r.d1, 0.0, 1e-8) << orbit.meanMotion << " form " << form;
                EXPECT_NEAR(r.d2, 0.0, 1e-8) << orbit.meanMotion << " form " << form;
            }
        }
    }
}
