#include "fit/least_squares.h"

#include "orbit/checked.h"
#include "orbit/errors.h"
#include "orbit/propagation.h"
#include "orbit/vectors.h"

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Second zonal harmonic of the Earth's field (EGM-96), for the secular drift of the joined fit;
// lengths in the orbit library's Earth radius.
const double J2 = 1.0826267e-3;

// Levenberg-Marquardt: the damping starts small (near Gauss-Newton from a good start, yet damped
// enough for a start revolutions away in a joined fit); after a step that lowers chi-squared it
// shrinks as far as the step kept its linear model's promise (by up to 3, Nielsen's rule), after
// one that does not it grows by 2, 4, 8 ... . The iterations are many for a curved valley (a
// short track's circle far from its start).
const int MAX_ITERATIONS = 100;
const double START_DAMPING = 1e-4;
const double SMALLEST_DAMPING = 1e-12;
// A damping this large means no step of any useful length lowers chi-squared: at the minimum.
const double LARGEST_DAMPING = 1e10;
// Converged when the step moves chi-squared by less than this: the residuals by a thousandth
// of their sigma.
const double CHI_SQUARED_STEP = 1e-6;
// Finite-difference steps, relative to the parameter's scale: about the square root of the
// double precision, so that rounding and curvature errors of the derivatives are both near 1e-8.
const double RELATIVE_STEP = 1e-7;

// An element is undetermined when its 1-sigma says the fit cannot tell it: an eccentricity
// uncertain by more than 0.01 (a perigee height of a low orbit uncertain by 70 km; twice the
// eccentricity a circular fit allows for, which then says more), a mean motion by more than
// 5 % (the period of a low orbit by five minutes).
const double UNDETERMINED_ECCENTRICITY = 0.01;
const double UNDETERMINED_MEAN_MOTION = 0.05; // relative
// A circular orbit is undetermined when its radius is uncertain by more than half or its plane
// (inclination) by more than 10 degrees: no use for finding the object again.
const double UNDETERMINED_RADIUS = 0.5; // relative
const double UNDETERMINED_PLANE = 10.0 * PI / 180.0;

const double OUTLIER_SIGMAS = 3.0;

// A circular fit holds e at 0, which real orbits only approach: its uncertainties include what
// an eccentricity vector of this 1-sigma in each component would move it by (that of typical
// near-circular orbits in low orbit, whose perigee and apogee heights differ by tens of km).
const double CONSIDERED_ECCENTRICITY = 0.005;
// Finite-difference step of each component of the eccentricity vector: the derivatives at
// e = 0 are linear in it.
const double ECCENTRICITY_STEP = 1e-6;

template <int N> using Vector = Eigen::Matrix<double, N, 1>;
template <int N> using Matrix = Eigen::Matrix<double, N, N>;

// The orbit of one set of parameters, ready for many points.
struct ModelOrbit {
    ElementSet elements;
    KeplerOrbit kepler;     // used when nothing drifts
    bool drifts = false;    // the J2 model
    double nodeRate = 0;    // radians per minute
    double perigeeRate = 0; // radians per minute
    double anomalyRate = 0; // radians per minute, beyond the mean motion
};

// Secular rates of node, perigee and mean anomaly under J2 (first order in J2):
// dRAAN/dt = -3/2 n J2 / p^2 cos i, dw/dt = 3/4 n J2 / p^2 (5 cos^2 i - 1),
// dM/dt - n = 3/4 n J2 / p^2 sqrt(1 - e^2) (3 cos^2 i - 1), p in Earth radii.
ModelOrbit MakeModelOrbit(const ElementSet& elements, OrbitModel model) {
    ModelOrbit orbit;
    orbit.elements = elements;
    orbit.kepler = PrepareKeplerOrbit(elements);
    if (model == OrbitModel::TwoBodyWithJ2) {
        const double e = elements.eccentricity;
        const double p = orbit.kepler.semiMajorAxis * (1.0 - e * e);
        const double k = 1.5 * J2 * elements.meanMotion / (p * p);
        const double c = std::cos(elements.inclination);
        orbit.drifts = true;
        orbit.nodeRate = -k * c;
        orbit.perigeeRate = 0.5 * k * (5.0 * c * c - 1.0);
        orbit.anomalyRate = 0.5 * k * orbit.kepler.root * (3.0 * c * c - 1.0);
    }
    return orbit;
}

PointResidual ResidualAt(const ModelOrbit& orbit, const PassPoint& point) {
    if (!orbit.drifts)
        return ResidualOf(point, orbit.kepler);
    ElementSet moved = orbit.elements;
    moved.raan += orbit.nodeRate * point.minutes;
    moved.argPerigee += orbit.perigeeRate * point.minutes;
    moved.meanAnomaly += orbit.anomalyRate * point.minutes;
    return ResidualOf(point, moved);
}

// Raises 11 for a point without a sigma: it has no weight to give.
double WeightOf(const PassPoint& point) {
    return CheckedDivide(1.0, point.sigma * point.sigma);
}

// The parameters of a fit and the elements they stand for.
// Six: position (Earth radii) and velocity (Earth radii per minute) at the epoch.
// Four (circular): radius, tan(i/2) sin(node), tan(i/2) cos(node), node + argument of latitude.
template <int N> ElementSet ElementsOf(const Vector<N>& x, const ElementSet& epochFields);

template <> ElementSet ElementsOf<6>(const Vector<6>& x, const ElementSet& epochFields) {
    const StateVector state{{{x(0), x(1), x(2)}}, {{x(3), x(4), x(5)}}};
    ElementSet elements = ElementsFromState(state);
    elements.epochYear = epochFields.epochYear;
    elements.epochDay = epochFields.epochDay;
    return elements;
}

template <> ElementSet ElementsOf<4>(const Vector<4>& x, const ElementSet& epochFields) {
    if (!(x(0) > 0.0))
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    ElementSet elements = epochFields;
    elements.meanMotion = CheckedDivide(KE, x(0) * std::sqrt(x(0))); // radius x(0) > 0
    elements.eccentricity = 0.0;
    const double t = std::hypot(x(1), x(2)); // tan(i/2)
    elements.inclination = 2.0 * std::atan(t);
    elements.raan = t > 0.0 ? AngleOf(x(2), x(1)) : 0.0;
    elements.argPerigee = 0.0;
    elements.meanAnomaly = Finite(std::remainder(x(3) - elements.raan, TWO_PI));
    if (elements.meanAnomaly < 0.0)
        elements.meanAnomaly += TWO_PI;
    return elements;
}

template <int N> Vector<N> ParametersOf(const ElementSet& start);

template <> Vector<6> ParametersOf<6>(const ElementSet& start) {
    const StateVector s = PropagateTwoBody(start, 0.0);
    Vector<6> x;
    x << At(s.position, 1), At(s.position, 2), At(s.position, 3), At(s.velocity, 1),
        At(s.velocity, 2), At(s.velocity, 3);
    return x;
}

template <> Vector<4> ParametersOf<4>(const ElementSet& start) {
    // The circle through the start's position at the epoch, in its plane.
    const StateVector s = PropagateTwoBody(start, 0.0);
    const ElementSet here = ElementsFromState(s);
    const double t = std::tan(0.5 * here.inclination);
    // Argument of latitude: the perigee plus the true anomaly, from the position itself.
    const double u = AngleOf(
        At(s.position, 1) * std::cos(here.raan) + At(s.position, 2) * std::sin(here.raan),
        (At(s.position, 2) * std::cos(here.raan) - At(s.position, 1) * std::sin(here.raan)) *
                std::cos(here.inclination) +
            At(s.position, 3) * std::sin(here.inclination));
    Vector<4> x;
    x << VecNorm(s.position), t * std::sin(here.raan), t * std::cos(here.raan), here.raan + u;
    return x;
}

// Finite-difference step of each parameter.
template <int N> Vector<N> StepsOf(const Vector<N>& x) {
    Vector<N> h;
    if constexpr (N == 6) {
        const double position = x.template head<3>().norm();
        const double velocity = x.template tail<3>().norm();
        h << Vector<3>::Constant(RELATIVE_STEP * position),
            Vector<3>::Constant(RELATIVE_STEP * velocity);
    } else {
        h << RELATIVE_STEP * x(0), RELATIVE_STEP, RELATIVE_STEP, RELATIVE_STEP;
    }
    return h;
}

// The orbits of `x` with each parameter in turn moved by its finite-difference step `h`.
template <int N>
std::array<ModelOrbit, N> MovedOrbits(const Vector<N>& x, const Vector<N>& h,
                                      const ElementSet& epochFields, OrbitModel model) {
    std::array<ModelOrbit, N> moved;
    for (int j = 0; j < N; ++j) {
        Vector<N> xj = x;
        xj(j) += h(j);
        moved[static_cast<std::size_t>(j)] = MakeModelOrbit(ElementsOf<N>(xj, epochFields), model);
    }
    return moved;
}

// Derivatives of the residuals of `point` by each parameter, forward differences from `r`, the
// residual at `base`.
template <int M>
Eigen::Matrix<double, 2, M> PointJacobian(const PassPoint& point, const PointResidual& r,
                                          const std::array<ModelOrbit, M>& moved,
                                          const Vector<M>& h) {
    Eigen::Matrix<double, 2, M> jacobian;
    for (int j = 0; j < M; ++j) {
        const PointResidual rj = ResidualAt(moved[static_cast<std::size_t>(j)], point);
        jacobian(0, j) = (rj.d1 - r.d1) / h(j);
        jacobian(1, j) = (rj.d2 - r.d2) / h(j);
    }
    return jacobian;
}

// The normal equations at `x`: normal = J' W J and gradient = J' W r with J the derivatives of
// the residuals by the parameters. Returns chi-squared. Raises the propagation's errors.
template <int N>
double NormalEquations(std::span<const PassPoint> points, const Vector<N>& x,
                       const ElementSet& epochFields, OrbitModel model, Matrix<N>& normal,
                       Vector<N>& gradient) {
    const ModelOrbit base = MakeModelOrbit(ElementsOf<N>(x, epochFields), model);
    const Vector<N> h = StepsOf<N>(x);
    const std::array<ModelOrbit, N> moved = MovedOrbits<N>(x, h, epochFields, model);
    normal.setZero();
    gradient.setZero();
    double chiSquared = 0;
    for (const PassPoint& point : points) {
        if (!point.used)
            continue;
        const PointResidual r = ResidualAt(base, point);
        const Eigen::Matrix<double, 2, N> jacobian = PointJacobian<N>(point, r, moved, h);
        const double w = WeightOf(point);
        const Eigen::Vector2d residual(r.d1, r.d2);
        normal.noalias() += w * jacobian.transpose() * jacobian;
        gradient.noalias() += w * jacobian.transpose() * residual;
        chiSquared += w * residual.squaredNorm();
    }
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
            RequireFinite(normal(i, j));
    return Finite(chiSquared);
}

// The circular orbit of `x` given the eccentricity vector (k, h) = e (cos, sin) of the
// longitude of perigee, its mean longitude kept.
ElementSet WithEccentricity(const Vector<4>& x, const ElementSet& epochFields, double k, double h) {
    ElementSet e = ElementsOf<4>(x, epochFields);
    const double perigeeLongitude = AngleOf(k, h);
    const double meanLongitude = e.raan + e.meanAnomaly;
    e.eccentricity = std::hypot(k, h);
    e.argPerigee = perigeeLongitude - e.raan;
    e.meanAnomaly = std::remainder(meanLongitude - perigeeLongitude, TWO_PI);
    if (e.meanAnomaly < 0.0)
        e.meanAnomaly += TWO_PI;
    return e;
}

// Covariance a circular fit owes to the eccentricity it holds at 0: S P S' with S = A^-1 C the
// sensitivity of the parameters to (k, h), A the normal matrix, C = J' W Jc its cross terms with
// the derivatives Jc of the residuals by (k, h) at 0, and P the considered spread of (k, h).
Matrix<4> EccentricityCovariance(std::span<const PassPoint> points, const Vector<4>& x,
                                 const ElementSet& epochFields, OrbitModel model,
                                 const Matrix<4>& inverseNormal) {
    const ModelOrbit base = MakeModelOrbit(ElementsOf<4>(x, epochFields), model);
    const Vector<4> h = StepsOf<4>(x);
    const std::array<ModelOrbit, 4> moved = MovedOrbits<4>(x, h, epochFields, model);
    const Eigen::Vector2d eccentricityStep(ECCENTRICITY_STEP, ECCENTRICITY_STEP);
    const std::array<ModelOrbit, 2> eccentric = {
        MakeModelOrbit(WithEccentricity(x, epochFields, ECCENTRICITY_STEP, 0.0), model),
        MakeModelOrbit(WithEccentricity(x, epochFields, 0.0, ECCENTRICITY_STEP), model)};
    Eigen::Matrix<double, 4, 2> cross = Eigen::Matrix<double, 4, 2>::Zero();
    for (const PassPoint& point : points) {
        if (!point.used)
            continue;
        const PointResidual r = ResidualAt(base, point);
        cross.noalias() += WeightOf(point) * PointJacobian<4>(point, r, moved, h).transpose() *
                           PointJacobian<2>(point, r, eccentric, eccentricityStep);
    }
    const Eigen::Matrix<double, 4, 2> sensitivity = inverseNormal * cross;
    return CONSIDERED_ECCENTRICITY * CONSIDERED_ECCENTRICITY * sensitivity *
           sensitivity.transpose();
}

// The elements (n, e, i, node, perigee, M) of `x` as a vector; for a circular orbit
// (n, i, node, argument of latitude).
template <int N> Vector<N> ElementVector(const ElementSet& e) {
    Vector<N> v;
    if constexpr (N == 6)
        v << e.meanMotion, e.eccentricity, e.inclination, e.raan, e.argPerigee, e.meanAnomaly;
    else
        v << e.meanMotion, e.inclination, e.raan, e.meanAnomaly;
    return v;
}

// Covariance of the elements from that of the parameters: G C G' with G their derivatives by
// the parameters (forward differences, angle differences taken the short way round).
template <int N>
ElementSigma SigmaOf(const Matrix<N>& covariance, const Vector<N>& x,
                     const ElementSet& epochFields) {
    const Vector<N> base = ElementVector<N>(ElementsOf<N>(x, epochFields));
    const Vector<N> h = StepsOf<N>(x);
    Matrix<N> g;
    for (int j = 0; j < N; ++j) {
        Vector<N> xj = x;
        xj(j) += h(j);
        const Vector<N> moved = ElementVector<N>(ElementsOf<N>(xj, epochFields));
        for (int i = 0; i < N; ++i) {
            const bool angle = N == 6 ? i >= 2 : i >= 1;
            const double d = moved(i) - base(i);
            g(i, j) = (angle ? std::remainder(d, TWO_PI) : d) / h(j);
        }
    }
    const Matrix<N> elements = g * covariance * g.transpose();
    Vector<N> sigma;
    for (int i = 0; i < N; ++i)
        sigma(i) = CheckedSqrt(std::max(elements(i, i), 0.0));
    ElementSigma s;
    s.meanMotion = sigma(0);
    if constexpr (N == 6) {
        s.eccentricity = sigma(1);
        s.inclination = sigma(2);
        s.raan = sigma(3);
        s.argPerigee = sigma(4);
        s.meanAnomaly = sigma(5);
    } else {
        s.inclination = sigma(1);
        s.raan = sigma(2);
        s.meanAnomaly = sigma(3);
    }
    return s;
}

int UsedCount(std::span<const PassPoint> points) {
    return static_cast<int>(
        std::count_if(points.begin(), points.end(), [](const PassPoint& p) { return p.used; }));
}

// Whether the covariance fixes the fitted elements well enough to be of use.
template <int N> std::string UndeterminedReason(const OrbitFit& fit, const Vector<N>& x) {
    if constexpr (N == 6) {
        if (fit.sigma.eccentricity > UNDETERMINED_ECCENTRICITY)
            return "eccentricity not determined";
        if (fit.sigma.meanMotion > UNDETERMINED_MEAN_MOTION * fit.elements.meanMotion)
            return "mean motion not determined";
    } else {
        // The radius is the semi-major axis: dr / r = -2/3 dn / n.
        if (2.0 / 3.0 * fit.sigma.meanMotion > UNDETERMINED_RADIUS * fit.elements.meanMotion ||
            !(x(0) > 0.0))
            return "radius not determined";
        if (fit.sigma.inclination > UNDETERMINED_PLANE)
            return "orbit plane not determined";
    }
    return "";
}

// The uncertainties of a converged fit at `x` from its normal matrix, and whether they fix the
// elements (fit.determined, or fit.message saying what they do not fix).
template <int N>
void SetUncertainties(std::span<const PassPoint> points, const Vector<N>& x,
                      const ElementSet& epochFields, OrbitModel model, const Matrix<N>& normal,
                      OrbitFit& fit) {
    // Covariance of the parameters, scaled by the reduced chi-squared when the points outnumber
    // what the parameters take up; the stated sigmas alone when they do not.
    const Eigen::LDLT<Matrix<N>> solver(normal);
    const Matrix<N> inverse = solver.solve(Matrix<N>::Identity());
    if (solver.info() != Eigen::Success || !solver.isPositive() || !inverse.allFinite()) {
        fit.message = "the points do not fix the orbit";
        return;
    }
    const int freedom = 2 * fit.used - N;
    const double scale = freedom > 0 ? fit.chiSquared / freedom : 1.0;
    Matrix<N> covariance = inverse * scale;
    if constexpr (N == 4)
        covariance += EccentricityCovariance(points, x, epochFields, model, inverse);
    fit.sigma = SigmaOf<N>(covariance, x, epochFields);
    fit.message = UndeterminedReason<N>(fit, x);
    fit.determined = fit.message.empty();
}

// Levenberg-Marquardt from `x` (changed to the solution). Raises the propagation's errors for
// the start itself; a trial step that raises is a step that failed.
template <int N>
OrbitFit Iterate(std::span<const PassPoint> points, Vector<N>& x, const ElementSet& epochFields,
                 OrbitModel model, int iterations) {
    OrbitFit fit;
    fit.parameters = N;
    fit.used = UsedCount(points);
    Matrix<N> normal, trialNormal;
    Vector<N> gradient, trialGradient;
    double chiSquared = NormalEquations<N>(points, x, epochFields, model, normal, gradient);
    double damping = START_DAMPING;
    double growth = 2.0;             // of the damping after a failed step, doubled while they fail
    fit.converged = iterations == 0; // the covariance at the start is all that is asked
    while (fit.iterations < iterations) {
        ++fit.iterations;
        Matrix<N> damped = normal;
        damped.diagonal() += damping * normal.diagonal().cwiseMax(1e-30);
        const Eigen::LDLT<Matrix<N>> solver(damped);
        const Vector<N> step = -solver.solve(gradient);
        // What the linearised residuals say the step would gain: when that is below the
        // threshold, x is the minimum already and the step need not be tried.
        const double gain = -(2.0 * gradient.dot(step) + step.dot(normal * step));
        if (solver.info() == Eigen::Success && step.allFinite() && gain >= 0.0 &&
            gain < CHI_SQUARED_STEP) {
            fit.converged = true;
            break;
        }
        // The normal equations at the trial serve the next step when it is taken.
        bool lower = false;
        double trial = 0;
        const Vector<N> next = x + step;
        if (solver.info() == Eigen::Success && step.allFinite()) {
            try {
                trial = NormalEquations<N>(points, next, epochFields, model, trialNormal,
                                           trialGradient);
                lower = trial < chiSquared;
            } catch (const RuntimeError&) {
                lower = false; // the step left the ellipses: damp it
            }
        }
        if (lower) {
            const double predicted = step.dot(normal * step);
            const double previous = chiSquared;
            x = next;
            chiSquared = trial;
            normal = trialNormal;
            gradient = trialGradient;
            // Nielsen's rule: damp less as the step gains what its linear model promised.
            const double rho = gain > 0.0 ? (previous - trial) / gain : 1.0;
            damping = std::max(damping * std::max(1.0 / 3.0, 1.0 - std::pow(2.0 * rho - 1.0, 3)),
                               SMALLEST_DAMPING);
            growth = 2.0;
            if (predicted < CHI_SQUARED_STEP) {
                fit.converged = true;
                break;
            }
        } else {
            damping *= growth;
            growth *= 2.0;
            if (damping > LARGEST_DAMPING) {
                fit.converged = true;
                break;
            }
        }
    }
    fit.chiSquared = chiSquared;
    fit.elements = ElementsOf<N>(x, epochFields);
    if (!fit.converged) {
        fit.message = "no convergence";
        return fit;
    }
    SetUncertainties<N>(points, x, epochFields, model, normal, fit);
    return fit;
}

template <int N>
OrbitFit Fit(std::span<const PassPoint> points, const ElementSet& start, OrbitModel model,
             int iterations = MAX_ITERATIONS) {
    try {
        Vector<N> x = ParametersOf<N>(start);
        return Iterate<N>(points, x, start, model, iterations);
    } catch (const RuntimeError& error) {
        OrbitFit fit;
        fit.parameters = N;
        fit.used = UsedCount(points);
        fit.message = "arithmetic error " + std::to_string(error.number) + " (" +
                      ErrorText(error.number) + ")";
        return fit;
    }
}

} // namespace

ElementSet MoveElements(const ElementSet& elements, double minutes, OrbitModel model) {
    const ModelOrbit orbit = MakeModelOrbit(elements, model);
    ElementSet moved = elements;
    const auto turn = [](double angle) {
        const double a = std::remainder(Finite(angle), TWO_PI);
        return a < 0.0 ? a + TWO_PI : a;
    };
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

OrbitFit FitElements(std::span<const PassPoint> points, const ElementSet& start, OrbitModel model) {
    return Fit<6>(points, start, model);
}

OrbitFit FitCircular(std::span<const PassPoint> points, const ElementSet& start, OrbitModel model) {
    return Fit<4>(points, start, model);
}

namespace {

// Radii searched for circular starts, Earth radii: from 60 km above the surface to twice the
// geostationary radius, in equal ratios.
const double LOWEST_RADIUS = 1.01;
const double HIGHEST_RADIUS = 13.2;
const int RADIUS_STEPS = 120;
const int BISECTIONS = 50;

// Unit line of sight of a point's measured angles, equatorial.
Vec3 LineOfSightOf(const PassPoint& point) {
    const double c1 = std::cos(point.angle1), s1 = std::sin(point.angle1);
    const double c2 = std::cos(point.angle2), s2 = std::sin(point.angle2);
    if (point.kind == AngleKind::RightAscensionDeclination)
        return {{c2 * c1, c2 * s1, s2}};
    // Azimuth from north through east in the horizon frame south, east, zenith.
    return MatVecMul(point.sez, {{-c1 * c2, s1 * c2, s2}});
}

// Where the line of sight from the site meets the sphere of `radius`, Earth radii: the far
// root, the satellite being above the site. Raises 5 when it does not meet it.
Vec3 OnSphere(const PassPoint& point, const Vec3& los, double radius) {
    const Vec3 site = VecScale(point.siteVector, -1.0);
    const double b = VecDot(site, los);
    const double range = -b + CheckedSqrt(b * b - VecDot(site, site) + radius * radius);
    return {{At(site, 1) + range * At(los, 1), At(site, 2) + range * At(los, 2),
             At(site, 3) + range * At(los, 3)}};
}

// Angle swept between the two sightings at `radius` less what a circular orbit of that radius
// sweeps in the time between them, radians. Raises 5 when a sight line misses the sphere.
double SweepMismatch(const PassPoint& first, const Vec3& los1, const PassPoint& last,
                     const Vec3& los3, double radius) {
    const Vec3 p1 = OnSphere(first, los1, radius), p3 = OnSphere(last, los3, radius);
    const double swept = std::atan2(VecNorm(VecCross(p1, p3)), VecDot(p1, p3));
    return swept - KE / std::pow(radius, 1.5) * (last.minutes - first.minutes);
}

// The circular orbit of `radius` through the two sightings, at minutes = 0.
ElementSet CircleThrough(const PassPoint& first, const Vec3& los1, const PassPoint& last,
                         const Vec3& los3, double radius) {
    const Vec3 p1 = OnSphere(first, los1, radius), p3 = OnSphere(last, los3, radius);
    const Vec3 w = VecScale(VecCross(p1, p3), CheckedDivide(1.0, VecNorm(VecCross(p1, p3))));
    ElementSet e;
    e.meanMotion = KE / std::pow(radius, 1.5);
    e.inclination = AngleOf(At(w, 3), std::hypot(At(w, 1), At(w, 2)));
    e.raan = AngleOf(-At(w, 2), At(w, 1));
    const Vec3 node{{std::cos(e.raan), std::sin(e.raan), 0.0}};
    const double u1 = AngleOf(VecDot(p1, node), VecDot(p1, VecCross(w, node)));
    e.meanAnomaly = std::remainder(u1 - e.meanMotion * first.minutes, TWO_PI);
    if (e.meanAnomaly < 0.0)
        e.meanAnomaly += TWO_PI;
    return e;
}

} // namespace

int CircularStarts(std::span<const PassPoint> points, std::span<ElementSet> starts) {
    const PassPoint* first = nullptr;
    const PassPoint* last = nullptr;
    for (const PassPoint& p : points) {
        if (!p.used)
            continue;
        if (first == nullptr || p.minutes < first->minutes)
            first = &p;
        if (last == nullptr || p.minutes > last->minutes)
            last = &p;
    }
    if (first == nullptr || !(last->minutes > first->minutes))
        return 0;
    const Vec3 los1 = LineOfSightOf(*first), los3 = LineOfSightOf(*last);
    int found = 0;
    const double ratio = std::pow(HIGHEST_RADIUS / LOWEST_RADIUS, 1.0 / RADIUS_STEPS);
    double low = LOWEST_RADIUS;
    bool lowValid = false;
    double lowMismatch = 0;
    for (int k = 0; k <= RADIUS_STEPS && found < static_cast<int>(starts.size()); ++k) {
        const double high = LOWEST_RADIUS * std::pow(ratio, k);
        try {
            const double mismatch = SweepMismatch(*first, los1, *last, los3, high);
            if (lowValid && (mismatch > 0.0) != (lowMismatch > 0.0)) {
                // Bisection between the radii whose mismatches differ in sign.
                double a = low, b = high, fa = lowMismatch;
                for (int i = 0; i < BISECTIONS; ++i) {
                    const double mid = 0.5 * (a + b);
                    const double fm = SweepMismatch(*first, los1, *last, los3, mid);
                    if ((fm > 0.0) == (fa > 0.0)) {
                        a = mid;
                        fa = fm;
                    } else {
                        b = mid;
                    }
                }
                starts[static_cast<std::size_t>(found++)] =
                    CircleThrough(*first, los1, *last, los3, 0.5 * (a + b));
            }
            low = high;
            lowMismatch = mismatch;
            lowValid = true;
        } catch (const RuntimeError&) {
            lowValid = false; // this radius is below the site's sight lines
        }
    }
    return found;
}

namespace {

using Fitter = OrbitFit (*)(std::span<const PassPoint>, const ElementSet&, OrbitModel);

// The fit with the smaller chi-squared of two, a converged one before any other.
bool Better(const OrbitFit& a, const OrbitFit& b) {
    if (a.converged != b.converged)
        return a.converged;
    return a.chiSquared < b.chiSquared;
}

// Drops outliers one at a time from the points of `fit`: the point whose larger residual
// component is furthest beyond 3 sigma, sigma being the point's stated one times the scatter of
// the fit without that point (the square root of its reduced chi-squared, at least a tenth:
// stated uncertainties are hints, but a residual below a tenth of one is no outlier); at most a
// third of the points. Refits after each and returns the last fit.
OrbitFit DropOutliers(std::span<PassPoint> points, OrbitFit fit, Fitter fitter, OrbitModel model,
                      int& dropped) {
    const int limit = static_cast<int>(points.size()) / 3;
    while (fit.converged && dropped < limit) {
        PassPoint* worst = nullptr;
        double worstScore = 0;
        double worstChi = 0;
        try {
            for (PassPoint& p : points) {
                if (!p.used)
                    continue;
                const PointResidual r = ModelResidualOf(p, fit.elements, model);
                const double score =
                    CheckedDivide(std::max(std::fabs(r.d1), std::fabs(r.d2)), p.sigma);
                if (score > worstScore) {
                    worstScore = score;
                    worstChi = (r.d1 * r.d1 + r.d2 * r.d2) * WeightOf(p);
                    worst = &p;
                }
            }
        } catch (const RuntimeError&) {
            break;
        }
        const int freedom = 2 * (fit.used - 1) - fit.parameters;
        if (worst == nullptr || freedom <= 0)
            break;
        const double scale = std::sqrt(std::max((fit.chiSquared - worstChi) / freedom, 0.01));
        if (worstScore <= OUTLIER_SIGMAS * scale)
            break;
        worst->used = false;
        ++dropped;
        const OrbitFit again = fitter(points, fit.elements, model);
        if (!again.converged) {
            worst->used = true; // keep the point rather than lose the fit
            --dropped;
            break;
        }
        fit = again;
    }
    return fit;
}

// The best fit of `fitter` over `starts`, then its outliers dropped.
OrbitFit BestFit(std::span<PassPoint> points, std::span<const ElementSet> starts, Fitter fitter,
                 OrbitModel model, int& dropped) {
    for (PassPoint& p : points)
        p.used = true;
    dropped = 0;
    OrbitFit best;
    best.message = "no starting orbit";
    bool any = false;
    for (const ElementSet& start : starts) {
        const OrbitFit fit = fitter(points, start, model);
        if (!any || Better(fit, best))
            best = fit;
        any = true;
    }
    return DropOutliers(points, best, fitter, model, dropped);
}

Eigen::Vector3d Eigen3(const Vec3& v) {
    return {At(v, 1), At(v, 2), At(v, 3)};
}

// Derivatives of the angles' residuals d1, d2 of `point` by the geocentric position of the
// satellite `r` (Earth radii): those of the computed angles, with the opposite sign, d1's
// scaled as d1 is. Raises 11 for a satellite at the site.
Eigen::Matrix<double, 2, 3> AngleDerivatives(const PassPoint& point, const Eigen::Vector3d& r) {
    Eigen::Vector3d rho = r + Eigen3(point.siteVector);
    Eigen::Matrix3d sez;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            sez(i, j) = At(point.sez, i + 1, j + 1);
    const bool horizon = point.kind == AngleKind::AzimuthElevation;
    if (horizon)
        rho = sez.transpose() * rho;
    const double across = rho(0) * rho(0) + rho(1) * rho(1);
    const double length = rho.squaredNorm();
    const double flat = std::sqrt(across);
    if (!(flat > 0.0))
        throw RuntimeError{ERR_DIVISION_BY_ZERO};
    // Right ascension atan2(y, x); azimuth atan2(east, -south), the same with x = -south.
    Eigen::Vector3d first(-rho(1) / across, rho(0) / across, 0.0);
    if (horizon)
        first = Eigen::Vector3d(rho(1) / across, -rho(0) / across, 0.0);
    const Eigen::Vector3d second(-rho(0) * rho(2) / (length * flat),
                                 -rho(1) * rho(2) / (length * flat), flat / length);
    Eigen::Matrix<double, 2, 3> d;
    d.row(0) = -std::cos(point.angle2) * (horizon ? sez * first : first).transpose();
    d.row(1) = -(horizon ? sez * second : second).transpose();
    return d;
}

// Derivatives of the geocentric position `minutes` after the epoch by the elements n, e, i,
// node, perigee and M of `kepler` (whose node is at `raan`), on the Kepler ellipse: M moves
// the point along it (dE/dM = 1 / (1 - e cos E)); n also scales it (a ~ n^(-2/3)) and moves
// it by the time; e reshapes it at fixed M; i, node and perigee turn it about the line of
// nodes, the pole and the orbit's normal.
Eigen::Matrix<double, 3, 6> PositionDerivatives(const KeplerOrbit& kepler, double raan,
                                                double minutes) {
    const double e = kepler.eccentricity, a = kepler.semiMajorAxis, root = kepler.root;
    const double anomaly = SolveKepler(Finite(kepler.meanAnomaly + kepler.meanMotion * minutes), e);
    const double c = std::cos(anomaly), s = std::sin(anomaly);
    const double rate = 1.0 / (1.0 - e * c); // dE/dM, and dE/de = sin E dE/dM
    const Eigen::Vector3d p = Eigen3(kepler.toPerigee), q = Eigen3(kepler.alongMotion);
    const Eigen::Vector3d r = a * (c - e) * p + a * root * s * q;
    const Eigen::Vector3d alongM = (-a * s * p + a * root * c * q) * rate;
    Eigen::Matrix<double, 3, 6> d;
    d.col(0) = -2.0 / (3.0 * kepler.meanMotion) * r + minutes * alongM;
    d.col(1) = a * (-s * s * rate - 1.0) * p + a * (-e / root * s + root * c * s * rate) * q;
    d.col(2) = Eigen::Vector3d(std::cos(raan), std::sin(raan), 0.0).cross(r);
    d.col(3) = Eigen::Vector3d::UnitZ().cross(r);
    d.col(4) = p.cross(q).cross(r);
    d.col(5) = alongM;
    return d;
}

// The orbit of three points, which fix its six elements exactly, with the covariance of the
// elements from the points' sigmas: (J' W J)^-1 with J the derivatives of the residuals by the
// elements themselves, analytic (no scatter to scale it by). Sigmas NOT_FITTED when J is
// singular. Under J2 the drift's own dependence on the elements is left out.
OrbitFit ExactFit(std::span<const PassPoint> points, const ElementSet& elements, OrbitModel model) {
    OrbitFit fit;
    fit.converged = true;
    fit.parameters = 6;
    fit.used = UsedCount(points);
    fit.elements = elements;
    try {
        const ModelOrbit base = MakeModelOrbit(elements, model);
        Matrix<6> normal = Matrix<6>::Zero();
        for (const PassPoint& point : points) {
            const PointResidual r = ResidualAt(base, point);
            ElementSet there = elements;
            there.raan += base.nodeRate * point.minutes;
            there.argPerigee += base.perigeeRate * point.minutes;
            there.meanAnomaly += base.anomalyRate * point.minutes;
            const KeplerOrbit kepler = base.drifts ? PrepareKeplerOrbit(there) : base.kepler;
            const Eigen::Matrix<double, 3, 6> position =
                PositionDerivatives(kepler, there.raan, point.minutes);
            const Eigen::Vector3d satellite = Eigen3(PositionOnOrbit(kepler, point.minutes));
            const Eigen::Matrix<double, 2, 6> jacobian =
                AngleDerivatives(point, satellite) * position;
            normal.noalias() += WeightOf(point) * jacobian.transpose() * jacobian;
            fit.chiSquared += WeightOf(point) * (r.d1 * r.d1 + r.d2 * r.d2);
        }
        const Eigen::LDLT<Matrix<6>> solver(normal);
        const Matrix<6> covariance = solver.solve(Matrix<6>::Identity());
        if (solver.info() != Eigen::Success || !solver.isPositive() || !covariance.allFinite())
            return fit;
        const auto sigma = [&](int i) { return std::sqrt(std::max(covariance(i, i), 0.0)); };
        fit.sigma = {sigma(0), sigma(1), sigma(2), sigma(3), sigma(4), sigma(5)};
        fit.determined = true;
    } catch (const RuntimeError&) {
        // Elements the points cannot be propagated with near these: no uncertainties.
    }
    return fit;
}

const std::size_t MOST_CIRCULAR_STARTS = 8;
const std::size_t MOST_STARTS = 64;

} // namespace

PassOrbit FitPassOrbit(std::span<PassPoint> points, std::span<const ElementSet> starts,
                       OrbitModel model, bool threePointStarts) {
    PassOrbit result;
    for (PassPoint& p : points)
        p.used = true;
    std::array<ElementSet, MOST_STARTS> candidates;
    std::size_t count = 0;
    for (const ElementSet& s : starts)
        if (count < MOST_STARTS - MOST_CIRCULAR_STARTS - 1)
            candidates[count++] = s;
    // The circular orbits through the pass, found when needed: the start of the full fit when
    // there is no other, and starts of the circular fit.
    std::array<ElementSet, MOST_CIRCULAR_STARTS> circles;
    int circleCount = -1;
    const auto findCircles = [&] {
        if (circleCount < 0)
            circleCount = CircularStarts(points, circles);
        return std::span<const ElementSet>(circles.data(), static_cast<std::size_t>(circleCount));
    };
    // Three points fix the six elements exactly: the three-point orbit stands as it is, with
    // the uncertainties its points' sigmas give it.
    if (threePointStarts && points.size() == 3 && count > 0) {
        result.fit = ExactFit(points, candidates[0], model);
        result.solved = true;
        result.method = FitMethod::ThreePoint;
        return result;
    }
    int dropped = 0;
    if (count == 0) {
        const OrbitFit circle = BestFit(points, findCircles(), FitCircular, model, dropped);
        if (circle.converged)
            candidates[count++] = circle.elements;
    }
    const OrbitFit full =
        BestFit(points, std::span(candidates.data(), count), FitElements, model, dropped);
    if (full.determined) {
        result.solved = true;
        result.method =
            points.size() == 3 && !starts.empty() ? FitMethod::ThreePoint : FitMethod::LeastSquares;
        result.fit = full;
        result.dropped = dropped;
        return result;
    }
    // The circle: from the full fit, each start and each circle through the pass.
    if (full.converged)
        candidates[count++] = full.elements;
    for (const ElementSet& circle : findCircles())
        candidates[count++] = circle;
    const OrbitFit circle =
        BestFit(points, std::span(candidates.data(), count), FitCircular, model, dropped);
    result.fit = circle;
    result.dropped = dropped;
    result.method = FitMethod::Circular;
    if (circle.determined) {
        result.solved = true;
        result.message = CIRCULAR_MESSAGE;
        return result;
    }
    result.message =
        "no orbit determined: " + (full.message.empty() ? std::string("no start") : full.message) +
        "; circular orbit: " + circle.message;
    return result;
}
