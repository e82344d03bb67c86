#include "fit/point_weights.h"

#include "orbit/vectors.h"

#include <algorithm>
#include <cmath>

namespace {

const double DEFAULT_SIGMA = 60.0 * RADIANS_PER_ARCSEC;
const double IOD_FLOOR = 2.0 * RADIANS_PER_ARCSEC;
const double UK_FLOOR = 2.0 * RADIANS_PER_ARCSEC;
const double RDE_FLOOR = 5.0 * RADIANS_PER_ARCSEC;

double FloorOf(ObservationFormat format) {
    switch (format) {
    case ObservationFormat::Uk:
        return UK_FLOOR;
    case ObservationFormat::Rde:
        return RDE_FLOOR;
    case ObservationFormat::Iod:
        break;
    }
    return IOD_FLOOR;
}

// Unit vector of a point's measured direction in its own frame (equatorial or horizon): the
// angle between two of one pass is what matters, and both lie in the same kind of frame.
Vec3 DirectionOf(const PassPoint& p) {
    return {{std::cos(p.angle2) * std::cos(p.angle1), std::cos(p.angle2) * std::sin(p.angle1),
             std::sin(p.angle2)}};
}

// Angle between the directions of two points, radians.
double AngleBetween(const PassPoint& a, const PassPoint& b) {
    const Vec3 u = DirectionOf(a), v = DirectionOf(b);
    return std::atan2(VecNorm(VecCross(u, v)), VecDot(u, v));
}

} // namespace

double AngleSigmaOf(const Measurement& m) {
    const double stated = m.angleSigma > 0 ? m.angleSigma * DEG_TO_RAD : DEFAULT_SIGMA;
    return std::max(stated, FloorOf(m.format));
}

void AddTimingUncertainty(std::vector<PassPoint>& points,
                          const std::vector<Measurement>& measurements) {
    const std::size_t n = std::min(points.size(), measurements.size());
    if (n < 2)
        return;
    std::vector<double> rates(n, 0.0); // radians per second
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t before = i == 0 ? 0 : i - 1;
        const std::size_t after = i + 1 == n ? n - 1 : i + 1;
        const double seconds = (points[after].minutes - points[before].minutes) * 60.0;
        if (seconds > 0 && points[after].kind == points[before].kind)
            rates[i] = AngleBetween(points[before], points[after]) / seconds;
    }
    for (std::size_t i = 0; i < n; ++i) {
        const double timing = rates[i] * measurements[i].timeSigma;
        points[i].sigma = std::hypot(points[i].sigma, timing);
    }
}
