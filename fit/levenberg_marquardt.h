#pragma once

#include "fit/pass_point.h"
#include "orbit/checked.h"
#include "orbit/errors.h"

#include <Eigen/Dense>
#include <algorithm>
#include <array>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

// The weighted Levenberg-Marquardt fit of N parameters to the angles of the used points of a
// pass, and the covariance of its solution, for any model of the orbit: the model says what
// orbit a vector of parameters stands for and what residual a point has against it; the
// derivatives are forward differences, every size is fixed at compile time (no heap).

template <int N> using ParameterVector = Eigen::Matrix<double, N, 1>;
template <int N> using ParameterMatrix = Eigen::Matrix<double, N, N>;

// A model of the orbit, the three callables a fit asks of it:
//   orbitOf(x)            the orbit of parameters x (a ParameterVector<N>), of any
//                         default-constructible type, made ready for many points; raises
//                         RuntimeError for parameters that stand for no orbit
//   residualOf(orbit, p)  the residual of PassPoint p against such an orbit, radians; raises
//                         RuntimeError when the orbit cannot be taken to the point
//   stepsOf(x)            the forward-difference step of each parameter at x
template <class OrbitOf, class ResidualOf, class StepsOf> struct FitModel {
    OrbitOf orbitOf;
    ResidualOf residualOf;
    StepsOf stepsOf;
};

// The orbit type of a model.
template <class Model, int N>
using OrbitOfModel = std::decay_t<decltype(std::declval<const Model&>().orbitOf(
    std::declval<const ParameterVector<N>&>()))>;

// Whether Model is a FitModel of N parameters.
template <class Model, int N>
concept ModelOfParameters = std::default_initializable<OrbitOfModel<Model, N>> &&
    requires(const Model& model, const ParameterVector<N>& x, const OrbitOfModel<Model, N>& orbit,
             const PassPoint& point) {
    { model.residualOf(orbit, point) } -> std::convertible_to<PointResidual>;
    { model.stepsOf(x) } -> std::convertible_to<ParameterVector<N>>;
};

// The damping starts small (near Gauss-Newton from a good start, yet damped enough for a start
// revolutions away in a joined fit); after a step that lowers chi-squared it shrinks as far as
// the step kept its linear model's promise (by up to 3, Nielsen's rule), after one that does
// not it grows by 2, 4, 8 ... . The steps are many for a curved valley (a short track's circle
// far from its start).
inline constexpr int MOST_LEAST_SQUARES_STEPS = 100;
inline constexpr double START_DAMPING = 1e-4;
inline constexpr double SMALLEST_DAMPING = 1e-12;
// A damping this large means no step of any useful length lowers chi-squared: at the minimum.
inline constexpr double LARGEST_DAMPING = 1e10;
// Converged when the step moves chi-squared by less than this: the residuals by a thousandth
// of their sigma.
inline constexpr double CHI_SQUARED_STEP = 1e-6;

// What is known of the parameters before the points: each is near `center` with the weight
// 1 / sigma^2 `weight` (0 for one the points alone fix). It adds (x - center)' W (x - center)
// to chi-squared, as that many more residuals would.
template <int N> struct ParameterPrior {
    ParameterVector<N> center = ParameterVector<N>::Zero();
    ParameterVector<N> weight = ParameterVector<N>::Zero();
};

// The count of parameters a prior holds (those of weight above 0), each one residual more.
template <int N> int PriorResiduals(const ParameterPrior<N>* prior) {
    return prior == nullptr ? 0 : static_cast<int>((prior->weight.array() > 0.0).count());
}

// The orbits of `x` with each parameter in turn moved by its step `h`. Raises as orbitOf does.
template <int N, ModelOfParameters<N> Model>
std::array<OrbitOfModel<Model, N>, N> MovedOrbits(const Model& model, const ParameterVector<N>& x,
                                                  const ParameterVector<N>& h) {
    std::array<OrbitOfModel<Model, N>, N> moved;
    for (int j = 0; j < N; ++j) {
        ParameterVector<N> xj = x;
        xj(j) += h(j);
        moved[static_cast<std::size_t>(j)] = model.orbitOf(xj);
    }
    return moved;
}

// Derivatives of the residual of `point` by each of M parameters, forward differences from
// `r`, its residual at the base, to its residuals against `moved` (the orbits of the base with
// each parameter moved by its step in `h`). Raises as residualOf does.
template <int M, class Model, class Orbit>
Eigen::Matrix<double, 2, M> PointJacobian(const Model& model, const PassPoint& point,
                                          const PointResidual& r, const std::array<Orbit, M>& moved,
                                          const ParameterVector<M>& h) {
    Eigen::Matrix<double, 2, M> jacobian;
    for (int j = 0; j < M; ++j) {
        const PointResidual rj = model.residualOf(moved[static_cast<std::size_t>(j)], point);
        jacobian(0, j) = (rj.d1 - r.d1) / h(j);
        jacobian(1, j) = (rj.d2 - r.d2) / h(j);
    }
    return jacobian;
}

// Adds the terms of one point, of weight `w`, residual `r` and derivatives `jacobian`, to the
// normal equations.
template <int N>
void AddToNormal(const Eigen::Matrix<double, 2, N>& jacobian, double w, const PointResidual& r,
                 ParameterMatrix<N>& normal, ParameterVector<N>& gradient) {
    const Eigen::Vector2d residual(r.d1, r.d2);
    normal.noalias() += w * jacobian.transpose() * jacobian;
    gradient.noalias() += w * jacobian.transpose() * residual;
}

// The weighted square of one point's residual, as chi-squared sums it.
inline double WeightedSquare(double w, const PointResidual& r) {
    const Eigen::Vector2d residual(r.d1, r.d2);
    return w * residual.squaredNorm();
}

// Adds the terms of `prior` at `x` to the normal equations; returns its part of chi-squared.
template <int N>
double AddPrior(const ParameterPrior<N>& prior, const ParameterVector<N>& x,
                ParameterMatrix<N>& normal, ParameterVector<N>& gradient) {
    const ParameterVector<N> offset = x - prior.center;
    normal.diagonal() += prior.weight;
    gradient += prior.weight.cwiseProduct(offset);
    return prior.weight.dot(offset.cwiseProduct(offset));
}

// Raises 6 unless every element of `normal` is finite.
template <int N> void RequireFiniteNormal(const ParameterMatrix<N>& normal) {
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < N; ++j)
            RequireFinite(normal(i, j));
}

// The normal equations at `x` over the used points: normal = J' W J and gradient = J' W r with
// J the derivatives of the residuals by the parameters and W the points' weights, and the
// prior's terms when there is one. Returns chi-squared. Raises the model's errors, and 6 for a
// matrix or sum that is not finite.
template <int N, ModelOfParameters<N> Model>
double NormalEquations(const Model& model, std::span<const PassPoint> points,
                       const ParameterVector<N>& x, ParameterMatrix<N>& normal,
                       ParameterVector<N>& gradient, const ParameterPrior<N>* prior = nullptr) {
    const OrbitOfModel<Model, N> base = model.orbitOf(x);
    const ParameterVector<N> h = model.stepsOf(x);
    const std::array<OrbitOfModel<Model, N>, N> moved = MovedOrbits<N>(model, x, h);
    normal.setZero();
    gradient.setZero();
    double chiSquared = 0;
    for (const PassPoint& point : points) {
        if (!point.used)
            continue;
        const PointResidual r = model.residualOf(base, point);
        const double w = WeightOf(point);
        AddToNormal<N>(PointJacobian<N>(model, point, r, moved, h), w, r, normal, gradient);
        chiSquared += WeightedSquare(w, r);
    }
    if (prior != nullptr)
        chiSquared += AddPrior<N>(*prior, x, normal, gradient);
    RequireFiniteNormal<N>(normal);
    return Finite(chiSquared);
}

// Chi-squared at the trial parameters `x`, and the normal equations there only when it is below
// `limit`: a step that does not lower chi-squared is not taken, and its derivatives would go
// unused. `residuals` holds each used point's residual at `x` between the two. Returns whether
// chi-squared is below the limit (`chiSquared` set either way; `normal` and `gradient` only
// then), with the sums of NormalEquations to the bit. Raises as NormalEquations does, though
// not always the same error first: a trial's error only refuses the step.
template <int N, ModelOfParameters<N> Model>
bool TrialLowers(const Model& model, std::span<const PassPoint> points, const ParameterVector<N>& x,
                 double limit, double& chiSquared, ParameterMatrix<N>& normal,
                 ParameterVector<N>& gradient, std::vector<PointResidual>& residuals,
                 const ParameterPrior<N>* prior = nullptr) {
    const OrbitOfModel<Model, N> base = model.orbitOf(x);
    residuals.clear();
    double sum = 0;
    for (const PassPoint& point : points) {
        if (!point.used)
            continue;
        residuals.push_back(model.residualOf(base, point));
        sum += WeightedSquare(WeightOf(point), residuals.back());
    }
    ParameterVector<N> priorGradient = ParameterVector<N>::Zero();
    ParameterMatrix<N> priorNormal = ParameterMatrix<N>::Zero();
    if (prior != nullptr)
        sum += AddPrior<N>(*prior, x, priorNormal, priorGradient);
    chiSquared = Finite(sum);
    if (!(chiSquared < limit))
        return false;
    const ParameterVector<N> h = model.stepsOf(x);
    const std::array<OrbitOfModel<Model, N>, N> moved = MovedOrbits<N>(model, x, h);
    normal.setZero();
    gradient.setZero();
    std::size_t k = 0;
    for (const PassPoint& point : points) {
        if (!point.used)
            continue;
        const PointResidual& r = residuals[k++];
        AddToNormal<N>(PointJacobian<N>(model, point, r, moved, h), WeightOf(point), r, normal,
                       gradient);
    }
    if (prior != nullptr) {
        normal += priorNormal;
        gradient += priorGradient;
    }
    RequireFiniteNormal<N>(normal);
    return true;
}

// Where a Levenberg-Marquardt iteration ended.
template <int N> struct LeastSquaresSolution {
    bool converged = false;    // at a minimum within the step limit
    int iterations = 0;        // steps tried
    double chiSquared = 0;     // sum over the used points of (d1^2 + d2^2) / sigma^2 at the end
    ParameterMatrix<N> normal; // J' W J there, for the covariance
};

// Levenberg-Marquardt from `x` (changed to the solution), at most `iterations` steps; with 0
// steps the normal equations at the start are all that is asked. With a `prior`, its terms are
// part of chi-squared and of the normal matrix. Raises the model's errors for the start itself;
// a trial step that raises is a step that failed.
template <int N, ModelOfParameters<N> Model>
LeastSquaresSolution<N> LevenbergMarquardt(const Model& model, std::span<const PassPoint> points,
                                           ParameterVector<N>& x, int iterations,
                                           const ParameterPrior<N>* prior = nullptr) {
    LeastSquaresSolution<N> solution;
    ParameterMatrix<N>& normal = solution.normal;
    ParameterMatrix<N> trialNormal;
    ParameterVector<N> gradient, trialGradient;
    std::vector<PointResidual> trialResiduals;
    trialResiduals.reserve(points.size());
    double chiSquared = NormalEquations<N>(model, points, x, normal, gradient, prior);
    double damping = START_DAMPING;
    double growth = 2.0; // of the damping after a failed step, doubled while they fail
    solution.converged = iterations == 0;
    while (solution.iterations < iterations) {
        ++solution.iterations;
        ParameterMatrix<N> damped = normal;
        damped.diagonal() += damping * normal.diagonal().cwiseMax(1e-30);
        const Eigen::LDLT<ParameterMatrix<N>> solver(damped);
        const ParameterVector<N> step = -solver.solve(gradient);
        // What the linearised residuals say the step would gain: when that is below the
        // threshold, x is the minimum already and the step need not be tried.
        const double gain = -(2.0 * gradient.dot(step) + step.dot(normal * step));
        if (solver.info() == Eigen::Success && step.allFinite() && gain >= 0.0 &&
            gain < CHI_SQUARED_STEP) {
            solution.converged = true;
            break;
        }
        // The normal equations at the trial serve the next step when it is taken.
        bool lower = false;
        double trial = 0;
        const ParameterVector<N> next = x + step;
        if (solver.info() == Eigen::Success && step.allFinite()) {
            try {
                lower = TrialLowers<N>(model, points, next, chiSquared, trial, trialNormal,
                                       trialGradient, trialResiduals, prior);
            } catch (const RuntimeError&) {
                lower = false; // the step left the orbits the model has: damp it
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
                solution.converged = true;
                break;
            }
        } else {
            damping *= growth;
            growth *= 2.0;
            if (damping > LARGEST_DAMPING) {
                solution.converged = true;
                break;
            }
        }
    }
    solution.chiSquared = chiSquared;
    return solution;
}

// The covariance of the parameters of a solution.
template <int N> struct ParameterCovariance {
    bool valid = false;         // the normal matrix is positive definite, its inverse finite
    ParameterMatrix<N> inverse; // (J' W J)^-1: the covariance the stated sigmas alone give
    ParameterMatrix<N> scaled;  // the same scaled by the reduced chi-squared
    ParameterMatrix<N> floored; // the scaled one, never below what the stated sigmas give
};

// The covariance from the normal matrix `normal` of a fit of `residuals` residual components
// (two a point) whose chi-squared is `chiSquared`: its inverse, scaled by the reduced
// chi-squared when the residuals outnumber the parameters, else as the stated sigmas give it.
template <int N>
ParameterCovariance<N> CovarianceOf(const ParameterMatrix<N>& normal, double chiSquared,
                                    int residuals) {
    ParameterCovariance<N> covariance;
    const Eigen::LDLT<ParameterMatrix<N>> solver(normal);
    covariance.inverse = solver.solve(ParameterMatrix<N>::Identity());
    if (solver.info() != Eigen::Success || !solver.isPositive() || !covariance.inverse.allFinite())
        return covariance;
    const int freedom = residuals - N;
    const double scale = freedom > 0 ? chiSquared / freedom : 1.0;
    covariance.scaled = covariance.inverse * scale;
    covariance.floored = covariance.inverse * std::max(scale, 1.0);
    covariance.valid = true;
    return covariance;
}

// Covariance that M quantities the fit holds fixed owe its N parameters at `x`: S P S' with
// S = A^-1 C the sensitivity of the parameters to the held ones, A^-1 `inverseNormal`, C = J' W Jh
// the cross terms of the residuals' derivatives J by the parameters and Jh by the held
// quantities, and P their considered spread, `spread` (1-sigma) each. `held` are the orbits of
// `x` with each held quantity moved by its step in `heldSteps`. Raises as the model does.
template <int N, int M, ModelOfParameters<N> Model>
ParameterMatrix<N> ConsideredCovariance(const Model& model, std::span<const PassPoint> points,
                                        const ParameterVector<N>& x,
                                        const std::array<OrbitOfModel<Model, N>, M>& held,
                                        const ParameterVector<M>& heldSteps,
                                        const ParameterMatrix<N>& inverseNormal, double spread) {
    const OrbitOfModel<Model, N> base = model.orbitOf(x);
    const ParameterVector<N> h = model.stepsOf(x);
    const std::array<OrbitOfModel<Model, N>, N> moved = MovedOrbits<N>(model, x, h);
    Eigen::Matrix<double, N, M> cross = Eigen::Matrix<double, N, M>::Zero();
    for (const PassPoint& point : points) {
        if (!point.used)
            continue;
        const PointResidual r = model.residualOf(base, point);
        cross.noalias() += WeightOf(point) *
                           PointJacobian<N>(model, point, r, moved, h).transpose() *
                           PointJacobian<M>(model, point, r, held, heldSteps);
    }
    const Eigen::Matrix<double, N, M> sensitivity = inverseNormal * cross;
    return spread * spread * sensitivity * sensitivity.transpose();
}
