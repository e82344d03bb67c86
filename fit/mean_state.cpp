/*
 * Converts between position and velocity at an epoch and the SGP4/SDP4 mean elements whose model
 * state there matches them. Mean elements pass through an equinoctial form, in which circular and
 * equatorial orbits have no undefined angles, and states are scaled to Earth radii and minutes.
 * The inverse has no closed form here, so a damped Newton iteration runs the model at time zero,
 * compares the scaled states and corrects the six numbers. Epoch and drag term are not solved for;
 * each trial takes them from the caller's start.
 */
#include "fit/mean_state.h"

#include "orbit/errors.h"
#include "orbit/propagation.h"
#include "orbit/units.h"
#include "orbit/vectors.h"

#include <Eigen/Dense>
#include <cmath>

namespace {

const int MAX_NEWTON_STEPS = 30;
// A millimetre here and a micrometre per second below; both must hold for convergence.
const double POSITION_TOLERANCE_KM = 1e-6;
const double VELOCITY_TOLERANCE_KM_S = 1e-9;
// Finite-difference step of each equinoctial element, relative to its scale.
const double DIFFERENCE_STEP = 1e-7;

using Vector6 = Eigen::Matrix<double, 6, 1>;
using Matrix6 = Eigen::Matrix<double, 6, 6>;

// The order here must match EquinoctialFrom and StepsOf: mean motion at index 0, mean longitude at
// 5.
Vector6 VectorOf(const EquinoctialElements& q) {
    Vector6 v;
    v << q.meanMotion, q.f, q.g, q.h, q.k, q.meanLongitude;
    return v;
}

EquinoctialElements EquinoctialFrom(const Vector6& v) {
    return {v(0), v(1), v(2), v(3), v(4), v(5)};
}

// The state as six numbers of like size: position in Earth radii, velocity in Earth radii per
// minute.
Vector6 Scaled(const TemeState& s) {
    Vector6 v;
    const double velocityUnit = EARTH_RADIUS_KM / SECONDS_PER_MINUTE;
    for (int i = 0; i < 3; ++i) {
        v(i) = s.position[static_cast<std::size_t>(i)] / EARTH_RADIUS_KM;
        v(i + 3) = s.velocity[static_cast<std::size_t>(i)] / velocityUnit;
    }
    return v;
}

// The model's state at the epoch of `elements`, scaled; the error when it refuses them.
ModelError EpochState(const MeanElements& elements, Vector6& scaled) {
    // On an error `scaled` is left unwritten, so callers must check the result before reading it.
    ModelRecord record;
    ModelError error = PrepareModel(elements, record);
    if (error != ModelError::None)
        return error;
    TemeState state;
    error = Propagate(record, 0.0, state);
    if (error == ModelError::None)
        scaled = Scaled(state);
    return error;
}

// Mean motion gets a relative step, 6e-9 for 0.06 radians per minute; the others get a fixed one,
// so an element that is zero still moves and the division by h(j) stays defined.
Vector6 StepsOf(const Vector6& x) {
    Vector6 h;
    h << DIFFERENCE_STEP * x(0), DIFFERENCE_STEP, DIFFERENCE_STEP, DIFFERENCE_STEP, DIFFERENCE_STEP,
        DIFFERENCE_STEP;
    return h;
}

} // namespace

TemeState TemeStateOf(const StateVector& state) {
    TemeState s;
    const double velocityUnit = EARTH_RADIUS_KM / SECONDS_PER_MINUTE;
    for (int i = 1; i <= 3; ++i) {
        s.position[static_cast<std::size_t>(i - 1)] = At(state.position, i) * EARTH_RADIUS_KM;
        s.velocity[static_cast<std::size_t>(i - 1)] = At(state.velocity, i) * velocityUnit;
    }
    return s;
}

EquinoctialElements EquinoctialOf(const MeanElements& e) {
    const double perigeeLongitude = e.argPerigee + e.raan;
    const double t = std::tan(0.5 * e.inclination);
    // The mean longitude is left unwrapped, so small changes of the elements cause no jump of a
    // full turn between Newton steps.
    return {e.meanMotion,
            e.eccentricity * std::cos(perigeeLongitude),
            e.eccentricity * std::sin(perigeeLongitude),
            t * std::sin(e.raan),
            t * std::cos(e.raan),
            e.meanAnomaly + perigeeLongitude};
}

MeanElements WithEquinoctial(const MeanElements& base, const EquinoctialElements& q) {
    MeanElements e = base;
    e.meanMotion = q.meanMotion;
    e.eccentricity = std::hypot(q.f, q.g);
    e.inclination = 2.0 * std::atan(std::hypot(q.h, q.k));
    e.raan = WrapAngle(std::atan2(q.h, q.k), TWO_PI);
    // A circular orbit has its perigee at the node: the mean anomaly is the argument of latitude.
    const double perigeeLongitude = e.eccentricity > 0.0 ? std::atan2(q.g, q.f) : e.raan;
    // The wraps undo whole turns lost in atan2: a node of 6.0 and perigee argument of 1.0 sum to
    // 7.0, atan2 returns 0.717, and 0.717 - 6.0 = -5.283 wraps back to 1.0.
    e.argPerigee = WrapAngle(perigeeLongitude - e.raan, TWO_PI);
    e.meanAnomaly = WrapAngle(q.meanLongitude - perigeeLongitude, TWO_PI);
    return e;
}

MeanElements OsculatingElements(const TemeState& state, const MeanElements& epoch) {
    MeanElements e = epoch;
    e.bstar = 0;
    // Zero marks failure: MeanElementsFromState tests for a positive mean motion before it uses
    // these elements.
    e.meanMotion = 0;
    const Vector6 s = Scaled(state);
    const StateVector orbitState{{{s(0), s(1), s(2)}}, {{s(3), s(4), s(5)}}};
    try {
        const ElementSet osculating = ElementsFromState(orbitState);
        e.meanMotion = osculating.meanMotion;
        e.eccentricity = osculating.eccentricity;
        e.inclination = osculating.inclination;
        e.raan = osculating.raan;
        e.argPerigee = WrapAngle(osculating.argPerigee, TWO_PI);
        e.meanAnomaly = osculating.meanAnomaly;
    } catch (const RuntimeError&) {
        e.meanMotion = 0; // not on an ellipse
    }
    return e;
}

namespace {

// The misses of `result.elements` at the epoch, and whether they are within the tolerances.
bool Within(const Vector6& miss, MeanFromState& result) {
    result.positionMiss = miss.head<3>().norm() * EARTH_RADIUS_KM;
    result.velocityMiss = miss.tail<3>().norm() * EARTH_RADIUS_KM / SECONDS_PER_MINUTE;
    return result.positionMiss < POSITION_TOLERANCE_KM &&
           result.velocityMiss < VELOCITY_TOLERANCE_KM_S;
}

} // namespace

MeanFromState MeanElementsFromState(const TemeState& state, const MeanElements& start) {
    MeanFromState result;
    const MeanElements first = start.meanMotion > 0.0 ? start : OsculatingElements(state, start);
    result.elements = first;
    // Written as a negation so that a NaN mean motion is refused too.
    if (!(first.meanMotion > 0.0)) {
        result.error = ModelError::MeanMotionNotPositive;
        return result;
    }
    const Vector6 target = Scaled(state);
    Vector6 x = VectorOf(EquinoctialOf(first));
    Vector6 base;
    result.error = EpochState(first, base);
    if (result.error != ModelError::None)
        return result;
    for (result.iterations = 0; result.iterations < MAX_NEWTON_STEPS; ++result.iterations) {
        const Vector6 miss = base - target;
        if (Within(miss, result)) {
            result.converged = true;
            return result;
        }
        // Newton's step from the derivatives of the epoch state by the elements.
        const Vector6 h = StepsOf(x);
        Matrix6 jacobian;
        for (int j = 0; j < 6; ++j) {
            Vector6 xj = x;
            xj(j) += h(j);
            Vector6 moved;
            // Leaves with `converged` false and `error` still None; `elements` holds the last
            // accepted set, so callers must test `converged`.
            if (EpochState(WithEquinoctial(start, EquinoctialFrom(xj)), moved) != ModelError::None)
                return result;
            // Forward difference: `base` is already the state at x, so a Jacobian costs six model
            // runs.
            jacobian.col(j) = (moved - base) / h(j);
        }
        Vector6 step = jacobian.partialPivLu().solve(miss);
        if (!step.allFinite())
            return result;
        // Halved while it leaves the model's range or misses by more: far from the solution the
        // model's periodic terms bend the map.
        bool taken = false;
        // Twelve tries take the step from its full length down to 1/2048 of it.
        for (int halving = 0; halving < 12 && !taken; ++halving, step *= 0.5) {
            const Vector6 next = x - step;
            const MeanElements trial = WithEquinoctial(start, EquinoctialFrom(next));
            Vector6 moved;
            if (EpochState(trial, moved) != ModelError::None ||
                !((moved - target).norm() < miss.norm()))
                continue;
            // x, `base` and `result.elements` must change together, since the next pass measures
            // its miss and derivatives from `base` as the state at x.
            x = next;
            base = moved;
            result.elements = trial;
            taken = true;
        }
        if (!taken)
            return result;
    }
    return result;
}
