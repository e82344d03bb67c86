#pragma once

#include "fit/pass_point.h"
#include "orbit/propagation.h"
#include "orbit/records.h"

// How the orbit of a fit moves from its epoch to each point.
enum class OrbitModel {
    TwoBody,      // Kepler's equation from the epoch
    TwoBodyWithJ2 // the same, the node, perigee and mean anomaly drifting at the secular rates
                  // the Earth's oblateness (J2) gives them
};

// The orbit of one set of elements under a model, ready for many points.
struct ModelOrbit {
    ElementSet elements;
    KeplerOrbit kepler;     // used when nothing drifts; else its shape alone (no orientation)
    bool drifts = false;    // the J2 model
    double nodeRate = 0;    // radians per minute
    double perigeeRate = 0; // radians per minute
    double anomalyRate = 0; // radians per minute, beyond the mean motion
};

// `elements` (epoch at minutes = 0) made ready under `model`: for TwoBodyWithJ2 the secular
// rates of node, perigee and mean anomaly, first order in J2. Raises 5, 6 or 11 as
// PrepareKeplerOrbit does.
[[nodiscard]] ModelOrbit MakeModelOrbit(const ElementSet& elements, OrbitModel model);

// Residual of `point` against `orbit`: as ResidualOf, the drifting angles moved to the point's
// time first. Raises the arithmetic errors 5, 6 and 11 of the propagation.
[[nodiscard]] PointResidual ResidualAt(const ModelOrbit& orbit, const PassPoint& point);

// `elements` moved `minutes` on under `model` (epoch fields kept): the mean anomaly by the mean
// motion and, for TwoBodyWithJ2, node, perigee and mean anomaly by their J2 drift; angles
// brought into 0..2*PI. Raises 5, 6 or 11 as the propagation does.
[[nodiscard]] ElementSet MoveElements(const ElementSet& elements, double minutes, OrbitModel model);

// Residual of `point` against `elements` moved by `model`: as ResidualOf for TwoBody.
// Raises the arithmetic errors 5, 6 and 11 of the propagation.
[[nodiscard]] PointResidual ModelResidualOf(const PassPoint& point, const ElementSet& elements,
                                            OrbitModel model);
