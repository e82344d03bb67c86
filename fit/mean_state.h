#pragma once

#include "orbit/propagation.h"
#include "sgp4/model.h"

// Mean elements in a form with no singularity at e = 0 or i = 0 (equinoctial elements), the
// parameters the mean-element fits move.
struct EquinoctialElements {
    double meanMotion = 0;    // radians per minute
    double f = 0;             // e cos(perigee + node)
    double g = 0;             // e sin(perigee + node)
    double h = 0;             // tan(i/2) sin(node)
    double k = 0;             // tan(i/2) cos(node)
    double meanLongitude = 0; // mean anomaly + perigee + node, radians
};

// The equinoctial form of `elements`.
[[nodiscard]] EquinoctialElements EquinoctialOf(const MeanElements& elements);

// `base` (its epoch, drag term and derivatives kept) with the six elements of `equinoctial`;
// angles in 0..2*PI.
[[nodiscard]] MeanElements WithEquinoctial(const MeanElements& base,
                                           const EquinoctialElements& equinoctial);

// The TEME state, km and km/s, of a state in the orbit library's units (Earth radii, Earth radii
// a minute).
[[nodiscard]] TemeState TemeStateOf(const StateVector& state);

// How the mean elements of a state were found.
struct MeanFromState {
    ModelError error = ModelError::None; // the model's refusal of the last elements tried
    bool converged = false;              // the model's state at the epoch is the given one
    int iterations = 0;                  // Newton steps taken
    double positionMiss = 0;             // km, the model's epoch state less the given one
    double velocityMiss = 0;             // km/s
    MeanElements elements;               // the mean elements found (the last tried if not)
};

// The mean elements whose SGP4/SDP4 state at their epoch is `state` (TEME), by Newton's method
// on the equinoctial elements from the osculating ones, the drag term held at `start.bstar`.
// `start` gives the epoch, drag term and, when its mean motion is positive, the first guess
// (else the osculating elements of `state` are). Converged within 1 mm and 1 mm/s.
[[nodiscard]] MeanFromState MeanElementsFromState(const TemeState& state,
                                                  const MeanElements& start);

// The osculating elliptic elements of a TEME state under the WGS-72 gravitational parameter, as
// mean elements at the epoch of `epoch` (drag term 0); mean motion 0 when the state is not on an
// ellipse.
[[nodiscard]] MeanElements OsculatingElements(const TemeState& state, const MeanElements& epoch);
