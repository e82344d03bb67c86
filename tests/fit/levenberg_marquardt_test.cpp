#include "fit/levenberg_marquardt.h"
#include "orbit/errors.h"

#include <cmath>
#include <gtest/gtest.h>
#include <tuple>
#include <vector>

namespace {

// A point at `minutes` whose two angles are the data, weight 1.
PassPoint DataPoint(double minutes, double first, double second) {
    PassPoint point;
    point.minutes = minutes;
    point.angle1 = first;
    point.angle2 = second;
    point.sigma = 1.0;
    return point;
}

// A model that is no orbit, linear in its parameters: the first angle a + b t, the second
// a - b t. Parameters with a below zero stand for nothing (it raises), so that the iteration
// meets a model that refuses some of its trial steps.
auto LineModel() {
    const auto orbitOf = [](const ParameterVector<2>& x) {
        if (x(0) < 0.0)
            throw RuntimeError{ERR_INVALID_ARGUMENT};
        return x;
    };
    const auto residualOf = [](const ParameterVector<2>& x, const PassPoint& p) {
        return PointResidual{p.angle1 - (x(0) + x(1) * p.minutes),
                             p.angle2 - (x(0) - x(1) * p.minutes)};
    };
    const auto stepsOf = [](const ParameterVector<2>&) { return ParameterVector<2>(1e-6, 1e-6); };
    return FitModel{orbitOf, residualOf, stepsOf};
}

// The iteration stops once a step would lower chi-squared by less than 1e-6: the parameters
// are then within about sqrt(1e-6 C_kk) of the minimum, C the inverse of the normal matrix
// (three times that allowed for the last step's damping).
double StoppingTolerance(double covariance) {
    return 3.0 * std::sqrt(CHI_SQUARED_STEP * covariance);
}

} // namespace

// Three points at t = -1, 0, 1 on the line a = 2, b = 0.5, the first angles off by 0.1, -0.2,
// 0.1: offsets orthogonal to both parameters, so that the weighted least squares by hand gives
// the line itself, chi-squared 0.06, (X'X)^-1 = diag(1/6, 1/4) and, scaled by chi-squared over
// 6 - 2 degrees of freedom, diag(0.0025, 0.00375); floored at the stated sigmas, (X'X)^-1 itself,
// and with a chi-squared 100 times as large the scaled one again. An unused point far off
// changes nothing.
TEST(LevenbergMarquardt, FindsTheWeightedLeastSquaresOfAModelAndItsCovariance) {
    std::vector<PassPoint> points = {DataPoint(-1, 1.6, 2.5), DataPoint(0, 1.8, 2.0),
                                     DataPoint(1, 2.6, 1.5), DataPoint(2, 100, -100)};
    points.back().used = false;
    ParameterVector<2> x(5.0, -3.0);
    const LeastSquaresSolution<2> solution =
        LevenbergMarquardt<2>(LineModel(), points, x, MOST_LEAST_SQUARES_STEPS);
    ASSERT_TRUE(solution.converged);
    EXPECT_NEAR(x(0), 2.0, StoppingTolerance(1.0 / 6));
    EXPECT_NEAR(x(1), 0.5, StoppingTolerance(0.25));
    EXPECT_NEAR(solution.chiSquared, 0.06, CHI_SQUARED_STEP);
    const ParameterCovariance<2> covariance =
        CovarianceOf<2>(solution.normal, solution.chiSquared, 6);
    ASSERT_TRUE(covariance.valid);
    const double want[2][2][2] = {{{1.0 / 6, 0}, {0, 0.25}}, {{0.0025, 0}, {0, 0.00375}}};
    // The normal matrix of a linear model from forward differences: rounding over the 1e-6
    // step; the scaled one also carries chi-squared's 1e-6 of 0.06.
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            EXPECT_NEAR(covariance.inverse(i, j), want[0][i][j], 1e-8) << i << j;
            EXPECT_NEAR(covariance.scaled(i, j), want[1][i][j], 1e-7) << i << j;
            EXPECT_NEAR(covariance.floored(i, j), want[0][i][j], 1e-8) << i << j;
        }
    const ParameterCovariance<2> scattered =
        CovarianceOf<2>(solution.normal, 100 * solution.chiSquared, 6);
    EXPECT_NEAR(scattered.floored(0, 0), 100 * want[1][0][0], 1e-5);
    EXPECT_NEAR(scattered.floored(1, 1), 100 * want[1][1][1], 1e-5);
}

// A start the model refuses raises its error. Trial steps it refuses are steps that failed:
// the damping grows and the same step, shortened, is tried again until one is taken, and the
// fit still ends at the solution (a = 1, b = 0.5 through both points exactly). A fit of as
// many residuals as parameters keeps the stated sigmas unscaled; a singular normal matrix gives
// no covariance.
TEST(LevenbergMarquardt, RaisesForItsStartAndDampsRefusedSteps) {
    const std::vector<PassPoint> points = {DataPoint(-1, 0.5, 1.5), DataPoint(1, 1.5, 0.5)};
    ParameterVector<2> refused(-1.0, 0.0);
    EXPECT_THROW(std::ignore =
                     LevenbergMarquardt<2>(LineModel(), points, refused, MOST_LEAST_SQUARES_STEPS),
                 RuntimeError);
    // The start's normal equations take 3 orbits (the base and one a parameter); the next 6,
    // those of the first two trial steps, are refused.
    int calls = 0;
    const auto line = LineModel();
    const auto model = FitModel{[&](const ParameterVector<2>& x) {
                                    if (++calls > 3 && calls <= 9)
                                        throw RuntimeError{ERR_OVERFLOW};
                                    return line.orbitOf(x);
                                },
                                line.residualOf, line.stepsOf};
    ParameterVector<2> x(4.0, 3.0);
    const LeastSquaresSolution<2> solution =
        LevenbergMarquardt<2>(model, points, x, MOST_LEAST_SQUARES_STEPS);
    ASSERT_TRUE(solution.converged);
    EXPECT_GE(solution.iterations, 3);
    // X'X = diag(4, 4) for these points.
    EXPECT_NEAR(x(0), 1.0, StoppingTolerance(0.25));
    EXPECT_NEAR(x(1), 0.5, StoppingTolerance(0.25));
    const ParameterCovariance<2> exact = CovarianceOf<2>(solution.normal, 1.0, 2);
    ASSERT_TRUE(exact.valid);
    EXPECT_EQ(exact.scaled(0, 0), exact.inverse(0, 0)); // no freedom: not scaled
    EXPECT_FALSE(CovarianceOf<2>(-ParameterMatrix<2>::Identity(), 1.0, 4).valid);
}

// Seven parameters: a polynomial of degree 6 in t (the first angle, the second its mirror in
// t) through eight exact points comes back coefficient for coefficient (sigmas of 1e-3, so that
// the stopping rule leaves it within 1e-4 however ill-conditioned the powers of t are).
TEST(LevenbergMarquardt, FitsSevenParameters) {
    const double truth[7] = {0.3, -1.2, 0.8, 0.05, -0.4, 0.2, 0.1};
    const auto polynomial = [](const ParameterVector<7>& x, double t) {
        double sum = 0;
        for (int k = 6; k >= 0; --k)
            sum = sum * t + x(k);
        return sum;
    };
    ParameterVector<7> want;
    for (int k = 0; k < 7; ++k)
        want(k) = truth[k];
    std::vector<PassPoint> points;
    for (int i = 0; i < 8; ++i) {
        const double t = -1.0 + 2.0 * i / 7.0;
        points.push_back(DataPoint(t, polynomial(want, t), polynomial(want, -t)));
        points.back().sigma = 1e-3;
    }
    const auto model =
        FitModel{[](const ParameterVector<7>& x) { return x; },
                 [&](const ParameterVector<7>& x, const PassPoint& p) {
                     return PointResidual{p.angle1 - polynomial(x, p.minutes),
                                          p.angle2 - polynomial(x, -p.minutes)};
                 },
                 [](const ParameterVector<7>&) { return ParameterVector<7>::Constant(1e-6); }};
    ParameterVector<7> x = ParameterVector<7>::Zero();
    const LeastSquaresSolution<7> solution =
        LevenbergMarquardt<7>(model, points, x, MOST_LEAST_SQUARES_STEPS);
    ASSERT_TRUE(solution.converged);
    EXPECT_LT(solution.chiSquared, CHI_SQUARED_STEP);
    const ParameterCovariance<7> covariance = CovarianceOf<7>(solution.normal, 1.0, 16);
    ASSERT_TRUE(covariance.valid);
    for (int k = 0; k < 7; ++k)
        EXPECT_NEAR(x(k), want(k), StoppingTolerance(covariance.inverse(k, k))) << k;
}
