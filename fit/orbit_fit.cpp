#include "fit/orbit_fit.h"

#include "fit/levenberg_marquardt.h"
#include "orbit/checked.h"
#include "orbit/elements.h"
#include "orbit/errors.h"
#include "orbit/propagation.h"
#include "orbit/vectors.h"

#include <array>
#include <cmath>

namespace {

// Finite-difference steps, relative to the parameter's scale: about the square root of the
// double precision, so that rounding and curvature errors of the derivatives are both near 1e-8.
const double RELATIVE_STEP = 1e-7;

template <int N> using Vector = ParameterVector<N>;
template <int N> using Matrix = ParameterMatrix<N>;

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
    elements.meanAnomaly = Finite(WrapAngle(x(3) - elements.raan, TWO_PI));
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

// The model of N parameters over the elements of `epochFields`' epoch, moving by `model`.
template <int N> auto ModelOf(const ElementSet& epochFields, OrbitModel model) {
    const auto orbitOf = [&epochFields, model](const Vector<N>& x) {
        return MakeModelOrbit(ElementsOf<N>(x, epochFields), model);
    };
    const auto residualOf = [](const ModelOrbit& orbit, const PassPoint& point) {
        return ResidualAt(orbit, point);
    };
    const auto stepsOf = [](const Vector<N>& x) { return StepsOf<N>(x); };
    return FitModel{orbitOf, residualOf, stepsOf};
}

// The circular orbit of `x` given the eccentricity vector (k, h) = e (cos, sin) of the
// longitude of perigee, its mean longitude kept.
ElementSet WithEccentricity(const Vector<4>& x, const ElementSet& epochFields, double k, double h) {
    ElementSet e = ElementsOf<4>(x, epochFields);
    const double perigeeLongitude = AngleOf(k, h);
    const double meanLongitude = e.raan + e.meanAnomaly;
    e.eccentricity = std::hypot(k, h);
    e.argPerigee = perigeeLongitude - e.raan;
    e.meanAnomaly = WrapAngle(meanLongitude - perigeeLongitude, TWO_PI);
    return e;
}

// Covariance a circular fit owes to the eccentricity it holds at 0: S P S' with S = A^-1 C the
// sensitivity of the parameters to (k, h), A the normal matrix, C = J' W Jc its cross terms with
// the derivatives Jc of the residuals by (k, h) at 0, and P the considered spread of (k, h).
Matrix<4> EccentricityCovariance(std::span<const PassPoint> points, const Vector<4>& x,
                                 const ElementSet& epochFields, OrbitModel model,
                                 const Matrix<4>& inverseNormal) {
    const std::array<ModelOrbit, 2> eccentric = {
        MakeModelOrbit(WithEccentricity(x, epochFields, ECCENTRICITY_STEP, 0.0), model),
        MakeModelOrbit(WithEccentricity(x, epochFields, 0.0, ECCENTRICITY_STEP), model)};
    const double spread = ConsideredEccentricity(ElementsOf<4>(x, epochFields).meanMotion);
    return ConsideredCovariance<4, 2>(ModelOf<4>(epochFields, model), points, x, eccentric,
                                      Eigen::Vector2d(ECCENTRICITY_STEP, ECCENTRICITY_STEP),
                                      inverseNormal, spread);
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

// Whether the covariance fixes the fitted elements well enough to be of use.
template <int N> std::string UndeterminedReason(const OrbitFit& fit, const Vector<N>& x) {
    if constexpr (N == 6)
        return SixElementsUndetermined(fit);
    else
        return x(0) > 0.0 ? CircleUndetermined(fit) : "radius not determined";
}

// The uncertainties of a converged fit at `x` from its normal matrix, and whether they fix the
// elements (fit.determined, or fit.message saying what they do not fix).
template <int N>
void SetUncertainties(std::span<const PassPoint> points, const Vector<N>& x,
                      const ElementSet& epochFields, OrbitModel model, const Matrix<N>& normal,
                      OrbitFit& fit) {
    const ParameterCovariance<N> parameters = CovarianceOf<N>(normal, fit.chiSquared, 2 * fit.used);
    if (!parameters.valid) {
        fit.message = "the points do not fix the orbit";
        return;
    }
    // A circle's residuals smaller than stated are chance on so few degrees of freedom, not a
    // better orbit: the circle is only an approximation of it, its sigmas not below the stated.
    Matrix<N> covariance = N == 4 ? parameters.floored : parameters.scaled;
    if constexpr (N == 4)
        covariance += EccentricityCovariance(points, x, epochFields, model, parameters.inverse);
    fit.sigma = SigmaOf<N>(covariance, x, epochFields);
    fit.message = UndeterminedReason<N>(fit, x);
    fit.determined = fit.message.empty();
}

// Levenberg-Marquardt of the N-parameter model from `start`, and the uncertainties of its
// solution. Never raises: an arithmetic error becomes the message of a fit not converged.
template <int N>
OrbitFit Fit(std::span<const PassPoint> points, const ElementSet& start, OrbitModel model,
             int iterations = MOST_LEAST_SQUARES_STEPS) {
    OrbitFit fit;
    fit.parameters = N;
    fit.used = UsedCount(points);
    try {
        Vector<N> x = ParametersOf<N>(start);
        const LeastSquaresSolution<N> solution =
            LevenbergMarquardt<N>(ModelOf<N>(start, model), points, x, iterations);
        fit.converged = solution.converged;
        fit.iterations = solution.iterations;
        fit.chiSquared = solution.chiSquared;
        fit.elements = ElementsOf<N>(x, start);
        if (!fit.converged) {
            fit.message = "no convergence";
            return fit;
        }
        SetUncertainties<N>(points, x, start, model, solution.normal, fit);
        return fit;
    } catch (const RuntimeError& error) {
        OrbitFit failed;
        failed.parameters = N;
        failed.used = fit.used;
        failed.message = "arithmetic error " + std::to_string(error.number) + " (" +
                         ErrorText(error.number) + ")";
        return failed;
    }
}

} // namespace

OrbitFit FitElements(std::span<const PassPoint> points, const ElementSet& start, OrbitModel model) {
    return Fit<6>(points, start, model);
}

OrbitFit FitCircular(std::span<const PassPoint> points, const ElementSet& start, OrbitModel model) {
    return Fit<4>(points, start, model);
}
