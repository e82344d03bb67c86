#include "fit/orbit_model.h"

#include "orbit/checked.h"
#include "orbit/vectors.h"

#include <cmath>

namespace {

// Second zonal harmonic of the Earth's field (EGM-96), for the secular drift of the joined fit;
// lengths in the orbit library's Earth radius.
const double J2 = 1.0826267e-3;

} // namespace

// Secular rates of node, perigee and mean anomaly under J2 (first order in J2):
// dRAAN/dt = -3/2 n J2 / p^2 cos i, dw/dt = 3/4 n J2 / p^2 (5 cos^2 i - 1),
// dM/dt - n = 3/4 n J2 / p^2 sqrt(1 - e^2) (3 cos^2 i - 1), p in Earth radii.
ModelOrbit MakeModelOrbit(const ElementSet& elements, OrbitModel model) {
    ModelOrbit orbit;
    orbit.elements = elements;
    if (model != OrbitModel::TwoBodyWithJ2) {
        orbit.kepler = PrepareKeplerOrbit(elements);
        return orbit;
    }
    // ResidualAt turns the orbit to each point's node and perigee: the epoch's orientation
    // would go unused.
    orbit.kepler = PrepareKeplerShape(elements);
    const double e = elements.eccentricity;
    const double p = orbit.kepler.semiMajorAxis * (1.0 - e * e);
    const double k = 1.5 * J2 * elements.meanMotion / (p * p);
    const double c = orbit.kepler.cosInclination; // the cosine of elements.inclination
    orbit.drifts = true;
    orbit.nodeRate = -k * c;
    orbit.perigeeRate = 0.5 * k * (5.0 * c * c - 1.0);
    orbit.anomalyRate = 0.5 * k * orbit.kepler.root * (3.0 * c * c - 1.0);
    return orbit;
}

PointResidual ResidualAt(const ModelOrbit& orbit, const PassPoint& point) {
    if (!orbit.drifts)
        return ResidualOf(point, orbit.kepler);
    // Only the three angles drift: the axis, shape and plane's tilt are the epoch's.
    const ElementSet& e = orbit.elements;
    const OrbitAngles moved{e.raan + orbit.nodeRate * point.minutes,
                            e.argPerigee + orbit.perigeeRate * point.minutes,
                            e.meanAnomaly + orbit.anomalyRate * point.minutes};
    return ResidualOf(point, TurnedKeplerOrbit(orbit.kepler, moved));
}

ElementSet MoveElements(const ElementSet& elements, double minutes, OrbitModel model) {
    const ModelOrbit orbit = MakeModelOrbit(elements, model);
    ElementSet moved = elements;
    const auto turn = [](double angle) { return WrapAngle(Finite(angle), TWO_PI); };
    moved.raan = turn(elements.raan + orbit.nodeRate * minutes);
    moved.argPerigee = turn(elements.argPerigee + orbit.perigeeRate * minutes);
    moved.meanAnomaly =
        turn(elements.meanAnomaly + (elements.meanMotion + orbit.anomalyRate) * minutes);
    return moved;
}

PointResidual ModelResidualOf(const PassPoint& point, const ElementSet& elements,
                              OrbitModel model) {
    return ResidualAt(MakeModelOrbit(elements, model), point);
}
