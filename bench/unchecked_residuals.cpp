/*
 * Turns two trial distances, r1 and r2, into three positions, the orbit through them and two time
 * residuals. The first two positions come from slant ranges, the third from where its line of
 * sight meets their plane; angles, semi-latus rectum, eccentricity and anomaly differences follow
 * in that order. OrbitState is both output and working store: each step reads what earlier ones
 * left there, so the steps of UncheckedResiduals cannot be reordered.
 */
#include "bench/unchecked_residuals.h"

#include "orbit/vectors.h"

#include <cmath>

namespace {

const double PLANE_TEST = 1e-12;
const double SMALL_ANGLE = 1e-12;

// Zero gives 0 rather than a sign, so SineBetween returns 0 when either normal has no z component.
double Sign(double x) {
    return x > 0.0 ? 1.0 : (x < 0.0 ? -1.0 : 0.0);
}

double Dot(const Vec3& a, const Vec3& b) {
    double sum = 0.0;
    for (int i = 1; i <= 3; ++i)
        sum = sum + At(a, i) * At(b, i);
    return sum;
}

Vec3 Sub(const Vec3& a, const Vec3& b) {
    Vec3 result;
    for (int i = 1; i <= 3; ++i)
        At(result, i) = At(a, i) - At(b, i);
    return result;
}

Vec3 Cross(const Vec3& a, const Vec3& b) {
    Vec3 result;
    At(result, 1) = At(a, 2) * At(b, 3) - At(a, 3) * At(b, 2);
    At(result, 2) = At(a, 3) * At(b, 1) - At(a, 1) * At(b, 3);
    At(result, 3) = At(a, 1) * At(b, 2) - At(a, 2) * At(b, 1);
    return result;
}

Vec3 Scale(const Vec3& a, double s) {
    Vec3 result;
    for (int i = 1; i <= 3; ++i)
        At(result, i) = s * At(a, i);
    return result;
}

double Norm(const Vec3& v) {
    return std::sqrt(Dot(v, v));
}

// The arc tangent covers only the right half-plane, so the quadrant is restored by hand to give an
// angle from 0 up to a full turn: for x = -1, y = -1, atan(1) is a quarter of PI and adding PI
// gives five quarters.
double Angle(double x, double y) {
    if (x == 0.0)
        return y >= 0.0 ? HALF_PI : HALF_PI + PI;
    const double angle = std::atan(y / x);
    if (x > 0.0)
        return y < 0.0 ? angle + TWO_PI : angle;
    return angle + PI;
}

// The smaller radius times the root of the larger, so the order of the radii does not matter: 1
// and 4 give 2s either way.
double TransferTime(double ra, double rb, double s) {
    return s * (rb > ra ? ra * std::sqrt(rb) : rb * std::sqrt(ra));
}

// Larger root of rho^2 + c*rho + (siteDistance^2 - r^2) = 0. It is positive whenever r exceeds
// siteDistance: c = 0, siteDistance = 1, r = 1.25 gives sqrt(2.25) / 2 = 0.75.
double SlantRange(double c, double siteDistance, double r) {
    return (std::sqrt(c * c - 4.0 * (siteDistance * siteDistance - r * r)) - c) / 2.0;
}

struct Geometry {
    double r1 = 0, r2 = 0, r3 = 0;
    double cos21 = 0, cos32 = 0, cos31 = 0;
    double sin21 = 0, sin32 = 0, sin31 = 0;
};

// The cross product's length gives only the sine's size. Its sign comes from comparing the z
// components of this normal and the orbit's, so spans beyond half a turn come out negative.
double SineBetween(const Vec3& a, const Vec3& b, double lengthProduct, double normalSign) {
    const Vec3 cross = Cross(a, b);
    return normalSign * Sign(At(cross, 3)) / lengthProduct * Norm(cross);
}

Geometry AnglesBetween(const OrbitState& state, double r1, double r2, double r3) {
    Geometry g{r1, r2, r3};
    g.cos21 = Dot(state.rv2, state.rv1) / (r1 * r2);
    g.cos32 = Dot(state.rv3, state.rv2) / (r2 * r3);
    g.cos31 = Dot(state.rv3, state.rv1) / (r1 * r3);
    const double normalSign = Sign(At(state.w, 3));
    g.sin21 = SineBetween(state.rv1, state.rv2, r1 * r2, normalSign);
    g.sin32 = SineBetween(state.rv2, state.rv3, r2 * r3, normalSign);
    g.sin31 = SineBetween(state.rv1, state.rv3, r1 * r3, normalSign);
    return g;
}

// Two forms of one relation, chosen by divisor: sin31 when it is clearly negative, sin32
// otherwise. For a unit circle in quarter turns, sin31 = 0, so k1 = 0, k3 = 1 and p = 2 / 2 = 1,
// where the first form would divide by zero.
double SemiLatusRectum(const Geometry& g) {
    if (g.sin31 < -SMALL_ANGLE) {
        const double k1 = g.r2 / (g.sin31 * g.r1) * g.sin32;
        const double k3 = g.r2 / (g.sin31 * g.r3) * g.sin21;
        return (k1 * g.r1 + (k3 * g.r3 - g.r2)) / ((k3 - 1.0) + k1);
    }
    const double k1 = g.r1 / (g.sin32 * g.r2) * g.sin31;
    const double k3 = g.r1 / (g.sin32 * g.r3) * g.sin21;
    return ((k3 * g.r3 - k1 * g.r2) + g.r1) / ((k3 - k1) + 1.0);
}

struct AnomalyDifferences {
    double dM21 = 0;
    double dM32 = 0;
};

// Kepler's equation in difference form, with s and c as e sin E and e cos E at the second point.
// Both results run forward in time (second minus first, third minus second). It also sets state.n,
// by which the caller divides.
AnomalyDifferences EllipseAnomalies(const Geometry& g, OrbitState& state) {
    const double p = state.p;
    const double a = state.a;
    state.n = KE / std::pow(a, 1.5);
    const double s = std::sqrt(1.0 - state.eSquared) * g.r2 * state.eSinNu2 / p;
    const double c = (state.eSquared + state.eCosNu2) * g.r2 / p;
    const double rootAP = std::sqrt(a * p);
    state.sinE32 = g.r3 / rootAP * g.sin32 - g.r3 * (1.0 - g.cos32) * s / p;
    state.cosE32 = 1.0 - (1.0 - g.cos32) / (p * a) * g.r3 * g.r2;
    const double sinE21 = g.r1 / rootAP * g.sin21 + g.r1 * (1.0 - g.cos21) * s / p;
    const double cosE21 = 1.0 - (1.0 - g.cos21) / (p * a) * g.r2 * g.r1;
    state.dE32 = Angle(state.cosE32, state.sinE32);
    const double dE21 = Angle(cosE21, sinE21);
    const double half32 = std::sin(state.dE32 / 2.0);
    const double half21 = std::sin(dE21 / 2.0);
    return {dE21 - 2.0 * s * (half21 * half21) - c * sinE21,
            state.dE32 + 2.0 * s * (half32 * half32) - c * state.sinE32};
}

AnomalyDifferences HyperbolaAnomalies(const Geometry& g, OrbitState& state) {
    const double p = state.p;
    // For eSquared above 1 the caller's p / (1 - eSquared) is negative; the power and root below
    // need it positive. With p = 2 and eSquared = 1.5, -4 becomes 4, and state.a stays positive
    // afterwards.
    state.a = -state.a;
    const double a = state.a;
    state.n = KE / std::pow(a, 1.5);
    const double sh = std::sqrt(state.eSquared - 1.0) * g.r2 * state.eSinNu2 / p;
    const double ch = (state.eSquared + state.eCosNu2) * g.r2 / p;
    const double rootAP = std::sqrt(a * p);
    const double sinhF32 = g.r3 / rootAP * g.sin32 - (1.0 - g.cos32) * g.r3 * sh / p;
    const double coshF32 = std::sqrt(sinhF32 * sinhF32 + 1.0);
    const double sinhF21 = g.r1 / rootAP * g.sin21 + (1.0 - g.cos21) * g.r1 * sh / p;
    const double coshF21 = std::sqrt(sinhF21 * sinhF21 + 1.0);
    // This logarithm is the inverse hyperbolic sine, which is single-valued, so no quadrant has to
    // be found as in the ellipse.
    const double dF32 = std::log(sinhF32 + coshF32);
    const double dF21 = std::log(sinhF21 + coshF21);
    return {-dF21 - (coshF21 - 1.0) * sh + ch * sinhF21,
            -dF32 + (coshF32 - 1.0) * sh + ch * sinhF32};
}

} // namespace

Residuals UncheckedResiduals(const ReducedCase& reduced, double r1, double r2, OrbitState& state) {
    const double rho1 = SlantRange(reduced.c[0], reduced.siteDistance[0], r1);
    const double rho2 = SlantRange(reduced.c[1], reduced.siteDistance[1], r2);
    state.rv1 = Sub(Scale(reduced.los[0], rho1), reduced.siteVector[0]);
    state.rv2 = Sub(Scale(reduced.los[1], rho2), reduced.siteVector[1]);
    const double length1 = Norm(state.rv1);
    const double length2 = Norm(state.rv2);
    state.w = Cross(state.rv1, state.rv2);
    // Dividing by the two lengths leaves w as long as the sine of the angle between the positions,
    // not 1: 0.5 for 30 degrees. The factor cancels in rho3 but does scale q in the plane test.
    for (double& component : state.w.v)
        component = component / (length2 * length1);
    const double q = Dot(reduced.los[2], state.w);
    if (std::fabs(q) < PLANE_TEST)
        return {0.0, 0.0, -1};
    const double rho3 = std::fabs(Dot(reduced.siteVector[2], state.w) / q);
    state.rv3 = Sub(Scale(reduced.los[2], rho3), reduced.siteVector[2]);
    const Geometry g = AnglesBetween(state, length1, length2, Norm(state.rv3));
    state.p = SemiLatusRectum(g);
    // A negative p describes no conic, so the residuals come from TransferTime instead. Status
    // remains 0, and the eccentricity, a and n in state are left as they were.
    if (state.p < 0.0)
        return {reduced.tau1 + TransferTime(g.r1, g.r2, g.sin21),
                reduced.tau3 - TransferTime(g.r2, g.r3, g.sin32), 0};
    const double ec1 = state.p / g.r1 - 1.0;
    state.eCosNu2 = state.p / g.r2 - 1.0;
    const double ec3 = state.p / g.r3 - 1.0;
    // Expanding e cos(nu2 - angle21) = ec1 gives e sin nu2 after division by sin21. When that sine
    // nearly vanishes, the third point is used instead.
    if (std::fabs(g.sin21) > SMALL_ANGLE)
        state.eSinNu2 = (ec1 - g.cos21 * state.eCosNu2) / g.sin21;
    else
        state.eSinNu2 = (g.cos32 * state.eCosNu2 - ec3) / g.sin31;
    state.eSquared = state.eCosNu2 * state.eCosNu2 + state.eSinNu2 * state.eSinNu2;
    state.a = state.p / (1.0 - state.eSquared);
    const AnomalyDifferences dM =
        state.eSquared <= 1.0 ? EllipseAnomalies(g, state) : HyperbolaAnomalies(g, state);
    return {dM.dM21 * KE / state.n + reduced.tau1, reduced.tau3 - dM.dM32 * KE / state.n, 0};
}
