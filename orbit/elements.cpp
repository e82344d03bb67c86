#include "orbit/elements.h"

#include "orbit/checked.h"
#include "orbit/errors.h"
#include "orbit/vectors.h"

#include <cmath>

ElementSet ComputeElements(const OrbitState& state, const ReducedCase& reduced,
                           const SolveResult& result) {
    // Below one Earth radius the orbit would pass through the Earth.
    if (state.n > KE)
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    // A hyperbola has no elements of this set: its anomalies were never computed.
    if (state.eSquared > 1.0)
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    ElementSet elements;
    elements.eccentricity = CheckedSqrt(state.eSquared);
    const double r2 = result.r2;
    const double a = state.a;
    // Lagrange coefficients from observation 2 to observation 3, then the velocity at 2.
    const double f = Finite(1.0 - CheckedDivide(Finite((1.0 - state.cosE32) * a), r2));
    const double g = Finite(reduced.tau3 - CheckedPow(a, 1.5) * Finite(state.dE32 - state.sinE32));
    const Vec3 vel2 = VecScale(VecSub(state.rv3, VecScale(state.rv2, f)), CheckedDivide(1.0, g));
    const Vec3& w = state.w;
    elements.inclination = AngleOf(
        At(w, 3), CheckedSqrt(Finite(CheckedPow(At(w, 1), 2.0) + CheckedPow(At(w, 2), 2.0))));
    elements.raan = AngleOf(-At(w, 2), At(w, 1));
    const Vec3 u2 = VecScale(state.rv2, CheckedDivide(1.0, r2));
    const double rdot = CheckedDivide(VecDot(state.rv2, vel2), r2);
    // Unit vector along the motion, at right angles to the radius, in the orbit plane.
    const Vec3 t2 = VecScale(VecSub(VecScale(vel2, r2), VecScale(state.rv2, rdot)),
                             CheckedDivide(1.0, CheckedSqrt(state.p)));
    const double u = AngleOf(At(t2, 3), At(u2, 3)); // argument of latitude
    const double nu2 = AngleOf(state.eCosNu2, state.eSinNu2);
    elements.argPerigee = u - nu2;
    const double e2 = AngleOf(Finite(1.0 - CheckedDivide(r2, a)),
                              Finite(CheckedDivide(r2, CheckedSqrt(a)) * rdot));
    elements.meanAnomaly = Finite(e2 - elements.eccentricity * std::sin(e2));
    elements.meanMotion = state.n;
    return elements;
}
