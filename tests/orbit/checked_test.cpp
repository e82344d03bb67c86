/*
 * Pins down how the checked arithmetic, integer conversions and vector helpers fail, and which
 * borderline inputs they must let through. Failures are rows in a table whose calls ExpectErrors
 * runs one at a time, comparing the number of the raised RuntimeError. Ordinary results are
 * compared directly in the second test.
 */
#include "orbit/checked.h"
#include "orbit/errors.h"
#include "orbit/vectors.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <tuple>

namespace {

// The call is stored rather than made, so that its error is raised inside the try block of
// ExpectErrors and not while the table is being built.
struct ErrorCase {
    const char* what;
    std::function<void()> run;
    int16_t number;
};

// Each call must raise exactly the error number of its row.
void ExpectErrors(const std::vector<ErrorCase>& cases) {
    for (const ErrorCase& c : cases) {
        try {
            c.run();
            // Reached only when the call returned normally. The failure is not fatal, so the
            // remaining rows still run.
            ADD_FAILURE() << c.what << ": no error raised, wanted " << c.number;
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number, c.number) << c.what;
        }
    }
}

// The largest finite double, which overflows when doubled or divided by 0.5.
const double HUGE_VALUE = std::numeric_limits<double>::max();
const double INF = std::numeric_limits<double>::infinity();
const double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

} // namespace

TEST(CheckedArithmetic, RaisesTheNumberOfEachFailure) {
    // Number 5 marks an argument outside the function's domain, 11 a zero divisor of either sign,
    // and 6 a result or operand that is not finite or does not fit. The zero divisor takes
    // precedence, so 0 / 0 is 11 although its quotient is NaN. 1 / inf is 6 although plain
    // arithmetic would give 0.
    ExpectErrors({
        {"sqrt(-1)", [] { std::ignore = CheckedSqrt(-1.0); }, 5},
        {"sqrt(-tiny)", [] { std::ignore = CheckedSqrt(-1e-300); }, 5},
        {"log(0)", [] { std::ignore = CheckedLog(0.0); }, 5},
        {"log(-0)", [] { std::ignore = CheckedLog(-0.0); }, 5},
        {"log(-2)", [] { std::ignore = CheckedLog(-2.0); }, 5},
        {"(-8)^(1/3)", [] { std::ignore = CheckedPow(-8.0, 1.0 / 3.0); }, 5},
        {"(-2)^1.5", [] { std::ignore = CheckedPow(-2.0, 1.5); }, 5},
        {"0^-1", [] { std::ignore = CheckedPow(0.0, -1.0); }, 5},
        {"1 / 0", [] { std::ignore = CheckedDivide(1.0, 0.0); }, 11},
        {"0 / 0", [] { std::ignore = CheckedDivide(0.0, 0.0); }, 11},
        {"-1 / -0", [] { std::ignore = CheckedDivide(-1.0, -0.0); }, 11},
        {"max / 0.5", [] { std::ignore = CheckedDivide(HUGE_VALUE, 0.5); }, 6},
        {"1 / inf", [] { std::ignore = CheckedDivide(1.0, INF); }, 6},
        {"10^400", [] { std::ignore = CheckedPow(10.0, 400.0); }, 6},
        {"finite(max * 2)", [] { std::ignore = Finite(HUGE_VALUE * 2.0); }, 6},
        {"finite(NaN)", [] { std::ignore = Finite(NOT_A_NUMBER); }, 6},
        {"sqrt(inf)", [] { std::ignore = CheckedSqrt(INF); }, 6},
        {"floor 32768 to 16 bits", [] { std::ignore = FloorToInt16(32768.0); }, 6},
        {"floor -32769 to 16 bits", [] { std::ignore = FloorToInt16(-32768.5); }, 6},
        {"floor 2^31 to 32 bits", [] { std::ignore = FloorToInt32(2147483648.0); }, 6},
        {"floor NaN to 32 bits", [] { std::ignore = FloorToInt32(NOT_A_NUMBER); }, 6},
        {"2^31 to 32 bits", [] { std::ignore = ToInt32(int64_t{2147483648}); }, 6},
        {"-32769 to 16 bits", [] { std::ignore = ToInt16(-32769); }, 6},
        {"AngleOf overflow in y / x", [] { std::ignore = AngleOf(1e-300, 1e300); }, 6},
        {"ApproxTransferTime negative radius", [] { std::ignore = ApproxTransferTime(-1, -2, 1); },
         5},
        {"VecDot overflow",
         [] {
             // Each component is finite, but the product 1e400 lies beyond the double range of
             // about 1.8e308.
             std::ignore = VecDot({{1e200, 0, 0}}, {{1e200, 0, 0}});
         },
         6},
        {"VecNorm overflow",
         [] {
             // The norm itself, about 1.4e200, would fit; the squares of 1e400 on the way to it do
             // not.
             std::ignore = VecNorm({{1e200, 1e200, 0}});
         },
         6},
        {"VecCross overflow",
         [] {
             // The first component is 1e200 * 1e200, so a single overflowing component is enough
             // to raise.
             std::ignore = VecCross({{0, 1e200, 0}}, {{0, 0, 1e200}});
         },
         6},
        {"VecScale overflow",
         [] {
             std::ignore = VecScale({{0, 1e200, 0}}, 1e200);
         },
         6},
        {"NormalizeDegrees infinity",
         [] {
             double d = INF;
             NormalizeDegrees(d);
         },
         6},
    });
}

// Exact comparison works here because every expected value is exactly representable in binary.
TEST(CheckedArithmetic, PassesTheOrdinaryResults) {
    EXPECT_EQ(CheckedSqrt(0.0), 0.0);
    EXPECT_EQ(CheckedSqrt(6.25), 2.5);
    EXPECT_EQ(CheckedLog(1.0), 0.0);
    EXPECT_EQ(CheckedDivide(1.0, 4.0), 0.25);
    EXPECT_EQ(CheckedDivide(1e-300, 1e300), 0.0); // underflow gives zero without an error
    EXPECT_EQ(CheckedPow(0.0, 0.0), 1.0);
    // Zero to a positive power is fine even when the exponent is fractional; only the negative
    // exponent in the table above raises.
    EXPECT_EQ(CheckedPow(0.0, 2.5), 0.0);
    EXPECT_EQ(CheckedPow(-3.0, 2.0), 9.0); // a negative base squared the ordinary way
    EXPECT_EQ(CheckedPow(-2.0, 3.0), -8.0);
    EXPECT_EQ(CheckedPow(4.0, 1.5), 8.0);
    // Rounds towards minus infinity, where a plain cast would give 0.
    EXPECT_EQ(FloorToInt16(-0.5), -1);
    // The range applies after flooring: 32767.9 fits because it becomes 32767, while -32768.5
    // above becomes -32769 and raises.
    EXPECT_EQ(FloorToInt16(32767.9), 32767);
    EXPECT_EQ(FloorToInt32(-2147483648.0), std::numeric_limits<int32_t>::min());
}
