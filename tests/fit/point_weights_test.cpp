#include "fit/point_weights.h"
#include "orbit/vectors.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

const double ARCSEC = PI / 648000.0;

} // namespace

// The stated uncertainty when there is one and it is above the format's floor; the floor when
// it is below; 60 arcsec when none is stated. Tolerance: rounding of a degree-to-radian product.
TEST(AngleSigmaOf, TakesTheStatedValueWithinTheFormatsDefaultAndFloor) {
    struct Case {
        ObservationFormat format;
        double statedArcsec; // 0: none stated
        double wantArcsec;
    };
    const Case cases[] = {
        {ObservationFormat::Iod, 18, 18}, {ObservationFormat::Iod, 0.5, 2},
        {ObservationFormat::Iod, 0, 60},  {ObservationFormat::Uk, 1, 2},
        {ObservationFormat::Uk, 0, 60},   {ObservationFormat::Rde, 120, 120},
        {ObservationFormat::Rde, 1, 5},   {ObservationFormat::Rde, 0, 60},
    };
    for (const Case& c : cases) {
        Measurement m;
        m.format = c.format;
        m.angleSigma = c.statedArcsec / 3600.0;
        EXPECT_NEAR(AngleSigmaOf(m) / ARCSEC, c.wantArcsec, 1e-9)
            << static_cast<int>(c.format) << " " << c.statedArcsec;
    }
}

// Three points a degree apart along the equator, 10 s apart: 0.1 degree a second. A stated
// time uncertainty of 0.1 s adds 0.01 degree (36 arcsec) in quadrature to a sigma of 27 arcsec:
// 45 arcsec. A point whose time is exact keeps its sigma.
TEST(AddTimingUncertainty, AddsTheTimingErrorAtTheAngularRateInQuadrature) {
    std::vector<PassPoint> points(3);
    std::vector<Measurement> measurements(3);
    for (std::size_t k = 0; k < 3; ++k) {
        points[k].minutes = (static_cast<double>(k) - 1) * 10.0 / 60.0;
        points[k].angle1 = static_cast<double>(k) * DEG_TO_RAD;
        points[k].sigma = 27 * ARCSEC;
        measurements[k].timeSigma = k == 2 ? 0.0 : 0.1;
    }
    AddTimingUncertainty(points, measurements);
    // 1e-6 arcsec: the angle between the directions comes from an arctangent of rounded sums.
    EXPECT_NEAR(points[0].sigma / ARCSEC, 45.0, 1e-6);
    EXPECT_NEAR(points[1].sigma / ARCSEC, 45.0, 1e-6);
    EXPECT_NEAR(points[2].sigma / ARCSEC, 27.0, 1e-6);
}
