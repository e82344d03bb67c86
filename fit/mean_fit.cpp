#include "fit/mean_fit.h"

#include "fit/levenberg_marquardt.h"
#include "fit/mean_state.h"
#include "fit/orbit_fit.h"
#include "orbit/errors.h"
#include "orbit/units.h"
#include "orbit/vectors.h"

#include <algorithm>
#include <cmath>

namespace {

// Forward-difference steps: about the square root of the double precision relative to each
// parameter's scale (the mean motion's own size, unit for the equinoctial elements and the mean
// longitude), and for B* a step small beside typical drag terms (1e-5 to 1e-3 per Earth radius).
const double RELATIVE_STEP = 1e-7;
const double DRAG_STEP = 1e-7;

// How far a known set's elements are taken to be from the truth (1-sigma), from the catalogue's
// histories: consecutive sets of one object days apart differ in mean motion by about 2e-5
// rev/day in the median (geostationary 2e-5 of its 1 rev/day, low orbits 1e-6 of their 15),
// growing slowly with the days between them; the plane and the eccentricity are known far
// better than one pass fixes them. The phase along the orbit is left free: it is what an old
// set knows least.
const double KNOWN_MEAN_MOTION = 2e-5 / REVOLUTIONS_PER_DAY_PER_RADIAN_PER_MINUTE; // rad/min
const double KNOWN_MEAN_MOTION_PER_DAY = 2e-6 / REVOLUTIONS_PER_DAY_PER_RADIAN_PER_MINUTE;
const double KNOWN_PLANE = 2e-4; // of tan(i/2) sin and cos of the node
const double KNOWN_PLANE_PER_DAY = 2e-5;
const double KNOWN_ECCENTRICITY = 1e-3; // of each component
const double KNOWN_BSTAR = 1e-4;        // per Earth radius, beyond the set's own value

// The parameters: mean motion, the equinoctial f and g (held at the start's with four
// parameters), h, k, the mean longitude, and B* when fitted.
template <int N> constexpr bool CIRCULAR = N == 4;
template <int N> constexpr bool DRAG = N == 7;

template <int N> MeanElements ElementsOf(const ParameterVector<N>& x, const MeanElements& start) {
    EquinoctialElements q = EquinoctialOf(start);
    q.meanMotion = x(0);
    int i = 1;
    if constexpr (!CIRCULAR<N>) {
        q.f = x(i++);
        q.g = x(i++);
    }
    q.h = x(i++);
    q.k = x(i++);
    q.meanLongitude = x(i++);
    MeanElements e = WithEquinoctial(start, q);
    if constexpr (DRAG<N>)
        e.bstar = x(i);
    return e;
}

template <int N> ParameterVector<N> ParametersOf(const MeanElements& start) {
    const EquinoctialElements q = EquinoctialOf(start);
    ParameterVector<N> x;
    if constexpr (CIRCULAR<N>)
        x << q.meanMotion, q.h, q.k, q.meanLongitude;
    else if constexpr (DRAG<N>)
        x << q.meanMotion, q.f, q.g, q.h, q.k, q.meanLongitude, start.bstar;
    else
        x << q.meanMotion, q.f, q.g, q.h, q.k, q.meanLongitude;
    return x;
}

template <int N> ParameterVector<N> StepsOf(const ParameterVector<N>& x) {
    ParameterVector<N> h = ParameterVector<N>::Constant(RELATIVE_STEP);
    h(0) = RELATIVE_STEP * x(0);
    if constexpr (DRAG<N>)
        h(N - 1) = DRAG_STEP;
    return h;
}

// The model's record of `elements`; raises 5 when the model refuses them.
ModelRecord RecordOf(const MeanElements& elements) {
    ModelRecord record;
    if (PrepareModel(elements, record) != ModelError::None)
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    return record;
}

template <int N> auto SgpModel(const MeanElements& start) {
    return FitModel{
        [start](const ParameterVector<N>& x) { return RecordOf(ElementsOf<N>(x, start)); },
        [](const ModelRecord& record, const PassPoint& point) {
            return ModelRecordResidual(point, record);
        },
        [](const ParameterVector<N>& x) { return StepsOf<N>(x); }};
}

// The elements (n, e, i, node, perigee, M and B*) as a vector, for their covariance.
Eigen::Matrix<double, 7, 1> ElementVector(const MeanElements& e) {
    Eigen::Matrix<double, 7, 1> v;
    v << e.meanMotion, e.eccentricity, e.inclination, e.raan, e.argPerigee, e.meanAnomaly, e.bstar;
    return v;
}

// The TEME state at the epoch as a vector, km and km/s; raises 5 when the model refuses it.
Eigen::Matrix<double, 6, 1> StateVectorOf(const MeanElements& elements) {
    TemeState state;
    if (Propagate(RecordOf(elements), 0.0, state) != ModelError::None)
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    Eigen::Matrix<double, 6, 1> v;
    v << state.position[0], state.position[1], state.position[2], state.velocity[0],
        state.velocity[1], state.velocity[2];
    return v;
}

// The 1-sigma of the elements and the covariance of the epoch state from the covariance of
// the parameters: G C G' with G their derivatives by the parameters (forward differences,
// angle differences taken the short way round).
template <int N>
void SetUncertainties(const ParameterMatrix<N>& covariance, const ParameterVector<N>& x,
                      const MeanElements& start, MeanFit& fit) {
    const Eigen::Matrix<double, 7, 1> base = ElementVector(ElementsOf<N>(x, start));
    const Eigen::Matrix<double, 6, 1> state = StateVectorOf(ElementsOf<N>(x, start));
    const ParameterVector<N> h = StepsOf<N>(x);
    Eigen::Matrix<double, 7, N> g;
    Eigen::Matrix<double, 6, N> s;
    for (int j = 0; j < N; ++j) {
        ParameterVector<N> xj = x;
        xj(j) += h(j);
        const MeanElements moved = ElementsOf<N>(xj, start);
        const Eigen::Matrix<double, 7, 1> d = ElementVector(moved) - base;
        for (int i = 0; i < 7; ++i)
            g(i, j) = (i >= 2 && i <= 5 ? std::remainder(d(i), TWO_PI) : d(i)) / h(j);
        s.col(j) = (StateVectorOf(moved) - state) / h(j);
    }
    const Eigen::Matrix<double, 7, 7> elements = g * covariance * g.transpose();
    const auto sigma = [&](int i) { return std::sqrt(std::max(elements(i, i), 0.0)); };
    fit.sigma.meanMotion = sigma(0);
    fit.sigma.inclination = sigma(2);
    fit.sigma.raan = sigma(3);
    fit.sigma.meanAnomaly = sigma(5);
    if constexpr (!CIRCULAR<N>) {
        fit.sigma.eccentricity = sigma(1);
        fit.sigma.argPerigee = sigma(4);
    }
    if constexpr (DRAG<N>)
        fit.sigma.bstar = sigma(6);
    const Eigen::Matrix<double, 6, 6> stateCovariance = s * covariance * s.transpose();
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            fit.stateCovariance[static_cast<std::size_t>(6 * i + j)] = stateCovariance(i, j);
    fit.covarianceKnown = stateCovariance.allFinite();
}

// `start` with its eccentricity vector (f, g) moved by (df, dg).
MeanElements WithEccentricityMoved(const MeanElements& start, double df, double dg) {
    EquinoctialElements q = EquinoctialOf(start);
    q.f += df;
    q.g += dg;
    return WithEquinoctial(start, q);
}

// Covariance the held eccentricity vector owes the four parameters, as for the two-body circle:
// S P S' with S = A^-1 C the sensitivity of the parameters to (f, g), A the normal matrix, C its
// cross terms with the residuals' derivatives by (f, g), and P the considered spread of each:
// a known set's error when the vector is held at that set's (`known`), else the spread of the
// circle's band of mean motion.
ParameterMatrix<4> HeldEccentricityCovariance(std::span<const PassPoint> points,
                                              const ParameterVector<4>& x,
                                              const MeanElements& start, bool known,
                                              const ParameterMatrix<4>& inverseNormal) {
    const std::array<ModelRecord, 2> eccentric = {
        SgpModel<4>(WithEccentricityMoved(start, ECCENTRICITY_STEP, 0.0)).orbitOf(x),
        SgpModel<4>(WithEccentricityMoved(start, 0.0, ECCENTRICITY_STEP)).orbitOf(x)};
    const double spread =
        known ? KNOWN_ECCENTRICITY : ConsideredEccentricity(ElementsOf<4>(x, start).meanMotion);
    return ConsideredCovariance<4, 2>(SgpModel<4>(start), points, x, eccentric,
                                      ParameterVector<2>(ECCENTRICITY_STEP, ECCENTRICITY_STEP),
                                      inverseNormal, spread);
}

// The prior of the N parameters that `known` gives.
template <int N> ParameterPrior<N> PriorOf(const KnownMeanElements& known) {
    const auto weight = [](double sigma) { return 1.0 / (sigma * sigma); };
    const double age = std::max(known.ageDays, 0.0);
    const double plane = weight(KNOWN_PLANE + KNOWN_PLANE_PER_DAY * age);
    ParameterPrior<N> prior;
    prior.center = ParametersOf<N>(known.elements);
    prior.weight(0) =
        weight((KNOWN_MEAN_MOTION + KNOWN_MEAN_MOTION_PER_DAY * age) * known.elements.meanMotion);
    int i = 1;
    if constexpr (!CIRCULAR<N>) {
        prior.weight(i++) = weight(KNOWN_ECCENTRICITY);
        prior.weight(i++) = weight(KNOWN_ECCENTRICITY);
    }
    prior.weight(i++) = plane;
    prior.weight(i++) = plane;
    prior.weight(i++) = 0.0; // the mean longitude: the points' alone
    if constexpr (DRAG<N>)
        prior.weight(i) = weight(KNOWN_BSTAR + std::abs(known.elements.bstar));
    return prior;
}

// Why the covariance of a converged fit does not fix its elements well enough, or "": as the
// two-body fit judges its elements, a circle (e held) by its radius and plane.
template <int N> std::string UndeterminedReason(const MeanFit& fit) {
    const std::string reason = CIRCULAR<N> ? CircleUndetermined(fit) : SixElementsUndetermined(fit);
    return reason.empty() ? reason : "mean elements: " + reason;
}

// Every point's residual against the fitted elements, the RMS over the used ones.
void SetResiduals(std::span<const PassPoint> points, const ModelRecord& record, MeanFit& fit) {
    double sum = 0;
    fit.residuals.clear();
    for (const PassPoint& point : points) {
        const PointResidual r = ModelRecordResidual(point, record);
        fit.residuals.push_back(r);
        if (point.used)
            sum += r.d1 * r.d1 + r.d2 * r.d2;
    }
    fit.rmsArcsec = fit.used > 0 ? std::sqrt(sum / fit.used) * ARCSEC_PER_RADIAN : 0.0;
}

template <int N>
MeanFit Fit(std::span<const PassPoint> points, const MeanElements& start,
            const MeanFitFreedom& freedom, int iterations, const KnownMeanElements* known) {
    MeanFit fit;
    fit.freedom = freedom;
    fit.used = UsedCount(points);
    fit.elements = start;
    try {
        const auto model = SgpModel<N>(start);
        ParameterVector<N> x = ParametersOf<N>(start);
        ParameterPrior<N> prior;
        if (known != nullptr)
            prior = PriorOf<N>(*known);
        const ParameterPrior<N>* held = known != nullptr ? &prior : nullptr;
        const LeastSquaresSolution<N> solution =
            LevenbergMarquardt<N>(model, points, x, iterations, held);
        fit.chiSquared = solution.chiSquared;
        fit.elements = ElementsOf<N>(x, start);
        if (!solution.converged) {
            fit.message = "mean elements: no convergence";
            return fit;
        }
        const ModelRecord record = RecordOf(fit.elements);
        fit.deepSpace = IsDeepSpace(record);
        if (Propagate(record, 0.0, fit.state) != ModelError::None)
            throw RuntimeError{ERR_INVALID_ARGUMENT};
        SetResiduals(points, record, fit);
        const ParameterCovariance<N> covariance = CovarianceOf<N>(
            solution.normal, solution.chiSquared, 2 * fit.used + PriorResiduals<N>(held));
        if (!covariance.valid) {
            fit.message = "mean elements: the points do not fix the orbit";
            return fit;
        }
        // As for the two-body circle: its sigmas not below what the stated uncertainties give.
        ParameterMatrix<N> total = CIRCULAR<N> ? covariance.floored : covariance.scaled;
        if constexpr (CIRCULAR<N>)
            total +=
                HeldEccentricityCovariance(points, x, start, known != nullptr, covariance.inverse);
        SetUncertainties<N>(total, x, start, fit);
        fit.converged = true;
        fit.message = UndeterminedReason<N>(fit);
        fit.solved = fit.message.empty();
    } catch (const RuntimeError& error) {
        fit.solved = false;
        fit.message = "mean elements: arithmetic error " + std::to_string(error.number) + " (" +
                      ErrorText(error.number) + ")";
    }
    return fit;
}

} // namespace

PointResidual ModelRecordResidual(const PassPoint& point, const ModelRecord& record) {
    TemeState state;
    const ModelError error = Propagate(record, point.minutes, state);
    if (error != ModelError::None)
        throw RuntimeError{ERR_INVALID_ARGUMENT};
    const Vec3 position{{state.position[0] / EARTH_RADIUS_KM, state.position[1] / EARTH_RADIUS_KM,
                         state.position[2] / EARTH_RADIUS_KM}};
    return ResidualOfPosition(point, position);
}

MeanFit FitMeanElements(std::span<const PassPoint> points, const MeanElements& start,
                        const MeanFitFreedom& freedom, int iterations,
                        const KnownMeanElements* known) {
    if (!freedom.eccentricity)
        return Fit<4>(points, start, {false, false}, iterations, known);
    if (freedom.drag)
        return Fit<7>(points, start, freedom, iterations, known);
    return Fit<6>(points, start, freedom, iterations, known);
}
