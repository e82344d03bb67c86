/*
 * Checks the constants, angle helpers, transfer-time formula and vector and matrix operations of
 * orbit/vectors.h against hand-worked values. EXPECT_EQ compares doubles with ==, so a result that
 * is off by its last bit fails. Only PI, KE and the angles from AngleOf are given room for
 * rounding.
 */
#include "orbit/vectors.h"

#include <gtest/gtest.h>

TEST(Constants, MatchTheirDefinitions) {
    EXPECT_DOUBLE_EQ(PI, 3.14159265358979323846);
    EXPECT_EQ(TWO_PI, 2 * PI);
    EXPECT_EQ(HALF_PI, PI / 2);
    EXPECT_EQ(DEG_TO_RAD, PI / 180);
    EXPECT_EQ(RAD_TO_DEG, 180 / PI);
    // sqrt(398600.5) / 6378.14^1.5 * 60, a hand value to 17 digits.
    EXPECT_NEAR(KE, 0.07436680070031397, 2e-17);
}

TEST(AngleOf, ResolvesEachQuadrant) {
    struct Case {
        double x, y, want; // want in radians
    };
    // Angles count from 0 up to a full turn, so (0, -1) gives 1.5*PI and not -PI/2. With x zero
    // and y not below zero the answer is a quarter turn, negative zeros and the origin included.
    const Case cases[] = {{1, 0, 0},          {0, 1, HALF_PI},    {-1, 0, PI},
                          {0, -1, 1.5 * PI},  {0, 0, HALF_PI},    {-0.0, 0, HALF_PI},
                          {0, -0.0, HALF_PI}, {1, -1, 1.75 * PI}, {-1, -1, 1.25 * PI},
                          {2, 2, 0.25 * PI},  {1, 1, 0.25 * PI},  {-1, 1, 0.75 * PI}};
    const double tolerance = 1e-15; // radians: about one ulp near 2*PI
    for (const Case& c : cases)
        EXPECT_NEAR(AngleOf(c.x, c.y), c.want, tolerance) << "x=" << c.x << " y=" << c.y;
}

TEST(NormalizeDegrees, BringsIntoTheClosedTurn) {
    struct Case {
        double d, want; // degrees
    };
    // Positive multiples of 360 end at 360, zero and negative ones at 0. 1e6 is 2777 * 360 + 280.
    const Case cases[] = {{-30, 330}, {360, 360}, {725, 5},          {720, 360},
                          {-360, 0},  {0, 0},     {-720, 0},         {359.5, 359.5},
                          {1e6, 280}, {-1e6, 80}, {3600 * 360, 360}, {-1e9 - 0.25, 79.75}};
    for (const Case& c : cases) {
        double d = c.d;
        NormalizeDegrees(d);
        EXPECT_EQ(d, c.want) << "d=" << c.d; // whole turns of 360 come off exactly
    }
}

TEST(ApproxTransferTime, TakesTheSmallerRadiusTimesRootOfTheLarger) {
    EXPECT_EQ(ApproxTransferTime(1, 4, 0.5), 1);
    // The radii may come in either order: 1 * sqrt(4) * 0.5 = 1 both ways.
    EXPECT_EQ(ApproxTransferTime(4, 1, 0.5), 1);
    EXPECT_EQ(ApproxTransferTime(4, 4, 1), 8);
    EXPECT_EQ(ApproxTransferTime(9, 4, -1), -12); // 4 * sqrt(9)
}

TEST(VectorOperations, ComputeTheirComponents) {
    const Vec3 a{{1, 2, 3}};
    const Vec3 b{{-4, 5, 0.5}};
    EXPECT_EQ(VecDot(a, b), -4 + 10 + 1.5);
    const Vec3 difference = VecSub(a, b);
    EXPECT_EQ(difference.v, (std::array<double, 3>{5, -3, 2.5}));
    // (2*0.5 - 3*5, 3*-4 - 1*0.5, 1*5 - 2*-4)
    EXPECT_EQ(VecCross(a, b).v, (std::array<double, 3>{-14, -12.5, 13}));
    EXPECT_EQ(VecScale(a, -2).v, (std::array<double, 3>{-2, -4, -6}));
    EXPECT_EQ(VecNorm({{2, 3, 6}}), 7);
    const Vec3 parallel = VecCross(a, VecScale(a, 3));
    EXPECT_EQ(parallel.v, (std::array<double, 3>{0, 0, 0}));
    EXPECT_EQ(VecNorm(parallel), 0);
}

TEST(MatVecMul, TakesRowsTimesTheVector) {
    Mat3 m;
    // Stored row by row, with At counting from 1. The first row gives 1 - 2 + 6 = 5; the first
    // column would give 1 - 4 + 14 = 11.
    m.m = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    EXPECT_EQ(At(m, 2, 3), 6);
    EXPECT_EQ(MatVecMul(m, {{1, -1, 2}}).v, (std::array<double, 3>{5, 11, 19}));
}
