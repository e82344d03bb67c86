#include "orbit/solver.h"

#include "orbit/checked.h"
#include "orbit/errors.h"
#include "orbit/vectors.h"

#include <cmath>
#include <tuple>

namespace {

// Single-precision values of 1e-6 and 0.04, widened.
const double TOLERANCE = static_cast<double>(1e-6f);     // Earth radii
const double RELATIVE_STEP = static_cast<double>(0.04f); // of r1 or r2
const double PLANE_TEST = 1e-12;
const double SMALL_ANGLE = 1e-12;
// Residuals (canonical time units) below which a guess may be the solution: its evaluation's
// state is kept for it. Any value gives the same results; this one keeps few states in vain.
const double NEAR_SOLUTION = 1e-4;

double Sign(double x) {
    return x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0);
}

// Distance along a line of sight, Earth radii, at which the satellite is r from the Earth's
// centre, into `rho`; returns the status: 5 when the line never comes that close (the root's
// argument is negative), 6 on overflow, else 0. Returned, not raised: the guesses of an
// iteration often fall short of a line, and raising costs many evaluations' time.
int16_t SlantRange(double c, double siteDistance, double r, double& rho) {
    const double square = c * c - 4.0 * (siteDistance * siteDistance - r * r);
    if (!std::isfinite(square))
        return ERR_OVERFLOW;
    if (square < 0.0)
        return ERR_INVALID_ARGUMENT;
    rho = (std::sqrt(square) - c) / 2.0;
    return std::isfinite(rho) ? 0 : ERR_OVERFLOW;
}

// Sine of the angle from a to b given their cross product a x b: positive when a x b and the
// orbit normal point to the same side of the equator.
double SineOfCross(const Vec3& cross, double lengthProduct, double normalSign) {
    return Finite(CheckedDivide(normalSign * Sign(At(cross, 3)), lengthProduct) * VecNorm(cross));
}

double SineBetween(const Vec3& a, const Vec3& b, double lengthProduct, double normalSign) {
    return SineOfCross(VecCross(a, b), lengthProduct, normalSign);
}

// `cross12` is rv1 x rv2, which the orbit normal was made from.
PositionAngles AnglesBetween(const OrbitState& state, const Vec3& cross12, double r1, double r2,
                             double r3) {
    PositionAngles g{r1, r2, r3};
    g.cos21 = CheckedDivide(VecDot(state.rv2, state.rv1), Finite(r1 * r2));
    g.cos32 = CheckedDivide(VecDot(state.rv3, state.rv2), Finite(r2 * r3));
    g.cos31 = CheckedDivide(VecDot(state.rv3, state.rv1), Finite(r1 * r3));
    const double normalSign = Sign(At(state.w, 3));
    g.sin21 = SineOfCross(cross12, Finite(r1 * r2), normalSign);
    g.sin32 = SineBetween(state.rv2, state.rv3, Finite(r2 * r3), normalSign);
    g.sin31 = SineBetween(state.rv1, state.rv3, Finite(r1 * r3), normalSign);
    return g;
}

// Semi-latus rectum of the conic through the three positions (a Gibbs-type relation), in the
// form that avoids dividing by a vanishing sine: the first when the arc from 1 to 3 exceeds
// half a revolution.
double SemiLatusRectum(const PositionAngles& g) {
    if (g.sin31 < -SMALL_ANGLE) {
        const double k1 = Finite(CheckedDivide(g.r2, Finite(g.sin31 * g.r1)) * g.sin32);
        const double k3 = Finite(CheckedDivide(g.r2, Finite(g.sin31 * g.r3)) * g.sin21);
        return CheckedDivide(Finite(k1 * g.r1 + (k3 * g.r3 - g.r2)), Finite((k3 - 1.0) + k1));
    }
    const double k1 = Finite(CheckedDivide(g.r1, Finite(g.sin32 * g.r2)) * g.sin31);
    const double k3 = Finite(CheckedDivide(g.r1, Finite(g.sin32 * g.r3)) * g.sin21);
    return CheckedDivide(Finite((k3 * g.r3 - k1 * g.r2) + g.r1), Finite((k3 - k1) + 1.0));
}

// Mean-anomaly differences from observation 2 back to 1 and on to 3, radians.
struct AnomalyDifferences {
    double dM21 = 0;
    double dM32 = 0;
};

// Kepler's equation on the ellipse; stores n, dE32, sinE32 and cosE32.
AnomalyDifferences EllipseAnomalies(const PositionAngles& g, OrbitState& state) {
    const double p = state.p;
    const double a = state.a;
    state.n = CheckedDivide(KE, CheckedPow(a, 1.5));
    const double s = CheckedDivide(Finite(CheckedSqrt(1.0 - state.eSquared) * g.r2 * state.eSinNu2),
                                   p);                                                  // e sin E2
    const double c = CheckedDivide(Finite((state.eSquared + state.eCosNu2) * g.r2), p); // e cos E2
    const double rootAP = CheckedSqrt(Finite(a * p));
    state.sinE32 = Finite(CheckedDivide(g.r3, rootAP) * g.sin32 -
                          CheckedDivide(Finite(g.r3 * (1.0 - g.cos32) * s), p));
    state.cosE32 = Finite(1.0 - CheckedDivide(1.0 - g.cos32, Finite(p * a)) * g.r3 * g.r2);
    const double sinE21 = Finite(CheckedDivide(g.r1, rootAP) * g.sin21 +
                                 CheckedDivide(Finite(g.r1 * (1.0 - g.cos21) * s), p));
    const double cosE21 = Finite(1.0 - CheckedDivide(1.0 - g.cos21, Finite(p * a)) * g.r2 * g.r1);
    state.dE32 = AngleOf(state.cosE32, state.sinE32);
    const double dE21 = AngleOf(cosE21, sinE21);
    const double half32 = std::sin(state.dE32 / 2.0);
    const double half21 = std::sin(dE21 / 2.0);
    return {Finite(dE21 - 2.0 * s * (half21 * half21) - c * sinE21),
            Finite(state.dE32 + 2.0 * s * (half32 * half32) - c * state.sinE32)};
}

// Kepler's equation on the hyperbola; makes a positive and stores a and n.
AnomalyDifferences HyperbolaAnomalies(const PositionAngles& g, OrbitState& state) {
    const double p = state.p;
    state.a = -state.a;
    const double a = state.a;
    state.n = CheckedDivide(KE, CheckedPow(a, 1.5));
    const double sh = CheckedDivide(
        Finite(CheckedSqrt(state.eSquared - 1.0) * g.r2 * state.eSinNu2), p); // e sinh F2
    const double ch = CheckedDivide(Finite((state.eSquared + state.eCosNu2) * g.r2), p);
    const double rootAP = CheckedSqrt(Finite(a * p));
    const double sinhF32 = Finite(CheckedDivide(g.r3, rootAP) * g.sin32 -
                                  CheckedDivide(Finite((1.0 - g.cos32) * g.r3 * sh), p));
    const double coshF32 = CheckedSqrt(Finite(sinhF32 * sinhF32 + 1.0));
    const double sinhF21 = Finite(CheckedDivide(g.r1, rootAP) * g.sin21 +
                                  CheckedDivide(Finite((1.0 - g.cos21) * g.r1 * sh), p));
    const double coshF21 = CheckedSqrt(Finite(sinhF21 * sinhF21 + 1.0));
    const double dF32 = CheckedLog(Finite(sinhF32 + coshF32));
    const double dF21 = CheckedLog(Finite(sinhF21 + coshF21));
    return {Finite(-dF21 - (coshF21 - 1.0) * sh + ch * sinhF21),
            Finite(-dF32 + (coshF32 - 1.0) * sh + ch * sinhF32)};
}

// A satellite position on one of the first two lines of sight, and its distance from the
// Earth's centre (Earth radii).
struct SightPosition {
    Vec3 position;
    double length = 0;
};

// The position at slant range `rho` on line of sight `i`.
SightPosition OnSight(const ReducedCase& reduced, std::size_t i, double rho) {
    SightPosition p;
    p.position = VecSub(VecScale(reduced.los[i], rho), reduced.siteVector[i]);
    p.length = VecNorm(p.position);
    return p;
}

// How an evaluation ended: on the ellipse it writes every field of the state.
enum class EvaluationPath { Ellipse, Other };

struct Evaluation {
    Residuals residuals;
    EvaluationPath path = EvaluationPath::Other;
};

// The evaluation from the positions at observations 1 and 2; raises the arithmetic errors that
// EvaluateResiduals turns into its status. Fields of `state` are written as their steps compute
// them.
Evaluation EvaluateFrom(const ReducedCase& reduced, const SightPosition& p1,
                        const SightPosition& p2, OrbitState& state) {
    state.rv1 = p1.position;
    state.rv2 = p2.position;
    const double length1 = p1.length;
    const double length2 = p2.length;
    // Orbit plane through the first two positions; w has length sin(nu2 - nu1).
    const Vec3 cross12 = VecCross(state.rv1, state.rv2);
    state.w = cross12;
    for (double& component : state.w.v)
        component = CheckedDivide(component, Finite(length2 * length1));
    const double q = VecDot(reduced.los[2], state.w);
    if (std::fabs(q) < PLANE_TEST)
        return {{0.0, 0.0, STATUS_IN_PLANE}};
    // The third position: where the third line of sight meets that plane.
    const double rho3 = std::fabs(CheckedDivide(VecDot(reduced.siteVector[2], state.w), q));
    state.rv3 = VecSub(VecScale(reduced.los[2], rho3), reduced.siteVector[2]);
    const PositionAngles g = AnglesBetween(state, cross12, length1, length2, VecNorm(state.rv3));
    state.p = SemiLatusRectum(g);
    if (state.p < 0.0) {
        // No conic with this orientation: a circular-orbit estimate of the times of flight.
        return {{Finite(reduced.tau1 + ApproxTransferTime(g.r1, g.r2, g.sin21)),
                 Finite(reduced.tau3 - ApproxTransferTime(g.r2, g.r3, g.sin32)), 0}};
    }
    const double ec1 = Finite(CheckedDivide(state.p, g.r1) - 1.0);
    state.eCosNu2 = Finite(CheckedDivide(state.p, g.r2) - 1.0);
    const double ec3 = Finite(CheckedDivide(state.p, g.r3) - 1.0);
    state.eSinNu2 = EccentricitySineAt2(g, ec1, state.eCosNu2, ec3);
    state.eSquared = Finite(state.eCosNu2 * state.eCosNu2 + state.eSinNu2 * state.eSinNu2);
    state.a = CheckedDivide(state.p, 1.0 - state.eSquared);
    const bool ellipse = state.eSquared <= 1.0;
    const AnomalyDifferences dM =
        ellipse ? EllipseAnomalies(g, state) : HyperbolaAnomalies(g, state);
    // dM / n is the conic's time of flight in minutes; times KE it is in canonical units.
    return {{Finite(CheckedDivide(dM.dM21 * KE, state.n) + reduced.tau1),
             Finite(reduced.tau3 - CheckedDivide(dM.dM32 * KE, state.n)), 0},
            ellipse ? EvaluationPath::Ellipse : EvaluationPath::Other};
}

// The slant ranges at r1 and r2 first, then the positions, as one evaluation takes them: an
// error is raised by the same step either way.
Evaluation Evaluate(const ReducedCase& reduced, double r1, double r2, SightPosition& p1,
                    SightPosition& p2, OrbitState& state) {
    double rho1 = 0, rho2 = 0;
    if (const int16_t status = SlantRange(reduced.c[0], reduced.siteDistance[0], r1, rho1))
        return {{0.0, 0.0, status}};
    if (const int16_t status = SlantRange(reduced.c[1], reduced.siteDistance[1], r2, rho2))
        return {{0.0, 0.0, status}};
    p1 = OnSight(reduced, 0, rho1);
    p2 = OnSight(reduced, 1, rho2);
    return EvaluateFrom(reduced, p1, p2, state);
}

// An evaluation whose arithmetic error becomes its status.
template <class Steps> Evaluation Guarded(const Steps& steps) {
    try {
        return steps();
    } catch (const RuntimeError& error) {
        return {{0.0, 0.0, error.number}};
    }
}

// The evaluation with the distance at observation `i` (0 or 1) moved to `r` (`moved` its new
// position) and the position `kept` at the other observation.
template <std::size_t i>
Evaluation EvaluateMoved(const ReducedCase& reduced, double r, const SightPosition& kept,
                         SightPosition& moved, OrbitState& state) {
    double rho = 0;
    if (const int16_t status = SlantRange(reduced.c[i], reduced.siteDistance[i], r, rho))
        return {{0.0, 0.0, status}};
    return Guarded([&] {
        moved = OnSight(reduced, i, rho);
        if constexpr (i == 0)
            return EvaluateFrom(reduced, moved, kept, state);
        else
            return EvaluateFrom(reduced, kept, moved, state);
    });
}

// Index in `known` of the first solution within `near` of (r1, r2) in both distances, else -1.
int NearSolution(std::span<const SolvedDistances> known, double near, double r1, double r2) {
    for (std::size_t i = 0; i < known.size(); ++i)
        if (std::fabs(r1 - known[i].r1) <= near && std::fabs(r2 - known[i].r2) <= near)
            return static_cast<int>(i);
    return -1;
}

// Records the status of an evaluation in `result`; true when it ends the iteration.
bool Failed(const Residuals& residuals, SolveResult& result) {
    result.status = residuals.status;
    if (residuals.status == 0)
        return false;
    result.outcome = SolveOutcome::StatusFailure;
    return true;
}

} // namespace

double EccentricitySineAt2(const PositionAngles& g, double ec1, double eCosNu2, double ec3) {
    if (std::fabs(g.sin21) > SMALL_ANGLE)
        return CheckedDivide(Finite(ec1 - g.cos21 * eCosNu2), g.sin21);
    // Positions 1 and 2 on one line through the centre: position 3 fixes the sine, through the
    // angle from 2 to 3. (The angle from 1 to 3 equals it only while 1 and 2 coincide; half a
    // revolution apart its sine has the opposite sign.)
    return CheckedDivide(Finite(g.cos32 * eCosNu2 - ec3), g.sin32);
}

Residuals EvaluateResiduals(const ReducedCase& reduced, double r1, double r2, OrbitState& state) {
    SightPosition p1, p2;
    return Guarded([&] { return Evaluate(reduced, r1, r2, p1, p2, state); }).residuals;
}

SolveResult SolveOrbit(const ReducedCase& reduced, OrbitState& state, const SolveLimits& limits) {
    SolveResult result{SolveOutcome::NotConverged, 0, reduced.r1Start, reduced.r2Start, 0};
    int inside = 0; // passes in a row whose next guess lies inside the Earth
    OrbitState atSolution;
    while (true) {
        ++result.passes;
        const double r1 = result.r1;
        const double r2 = result.r2;
        // The derivatives' evaluations move one distance each: the position at the other
        // observation is the one this evaluation finds.
        SightPosition p1, p2, moved;
        const Evaluation atGuess =
            Guarded([&] { return Evaluate(reduced, r1, r2, p1, p2, state); });
        const Residuals& f = atGuess.residuals;
        if (Failed(f, result))
            return result;
        // What this evaluation leaves in the state, every field of it on the ellipse: the
        // state of a solution found at this guess, kept where one may be near.
        const bool keep = atGuess.path == EvaluationPath::Ellipse &&
                          std::fabs(f.f1) + std::fabs(f.f2) < NEAR_SOLUTION;
        if (keep)
            atSolution = state;
        // Finite-difference derivatives; errors here are raised, not a status.
        const double d1 = Finite(r1 * RELATIVE_STEP);
        const Residuals g = EvaluateMoved<0>(reduced, Finite(r1 + d1), p2, moved, state).residuals;
        if (Failed(g, result))
            return result;
        const double a11 = CheckedDivide(Finite(g.f1 - f.f1), d1);
        const double a21 = CheckedDivide(Finite(g.f2 - f.f2), d1);
        const double d2 = Finite(r2 * RELATIVE_STEP);
        const Residuals h = EvaluateMoved<1>(reduced, Finite(r2 + d2), p1, moved, state).residuals;
        if (Failed(h, result))
            return result;
        const double a12 = CheckedDivide(Finite(h.f1 - f.f1), d2);
        const double a22 = CheckedDivide(Finite(h.f2 - f.f2), d2);
        const double d = Finite(a11 * a22 - a21 * a12);
        const double dr1 = -CheckedDivide(Finite(a22 * f.f1 - a12 * f.f2), d);
        const double dr2 = -CheckedDivide(Finite(a11 * f.f2 - a21 * f.f1), d);
        if (std::fabs(dr1) < TOLERANCE && std::fabs(dr2) < TOLERANCE) {
            result.outcome = SolveOutcome::Converged;
            // Leave the state describing exactly this solution: as the evaluation of this
            // pass left it, or that evaluation repeated over what the derivatives left where
            // it wrote only some fields (its status is already known to be 0).
            if (keep)
                state = atSolution;
            else
                std::ignore = EvaluateResiduals(reduced, r1, r2, state);
            return result;
        }
        result.r1 = Finite(r1 + dr1);
        result.r2 = Finite(r2 + dr2);
        if (result.passes == limits.passes)
            return result;
        inside = std::fabs(result.r1) < 1.0 || std::fabs(result.r2) < 1.0 ? inside + 1 : 0;
        if (limits.insideEarth > 0 && inside == limits.insideEarth) {
            result.outcome = SolveOutcome::Stopped;
            return result;
        }
        result.known = NearSolution(limits.known, limits.nearKnown, result.r1, result.r2);
        if (result.known >= 0) {
            result.outcome = SolveOutcome::NearKnown;
            return result;
        }
    }
}
