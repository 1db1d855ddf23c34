/*
 * Checks the degree-based math commands: trigonometry, clamped inverse trigonometry, integer
 * modulo, and plain power, root and absolute value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/MathCommands.h"

namespace {

TEST(MathCommands, TrigonometryInDegrees) {
    EXPECT_EQ(SinDegrees(90), 1.0);
    EXPECT_EQ(SinDegrees(0), 0.0);
    EXPECT_DOUBLE_EQ(SinDegrees(30), 0.5);
    EXPECT_EQ(CosDegrees(0), 1.0);
    EXPECT_EQ(CosDegrees(180), -1.0);
    EXPECT_DOUBLE_EQ(TanDegrees(45), 1.0);
    // Degrees become radians by multiplying by the double nearest pi/180, and exact equality shows
    // SinDegrees does just that.
    EXPECT_EQ(SinDegrees(90), std::sin(90 * 0.017453292519943295));
}

TEST(MathCommands, InverseTrigonometryIsClamped) {
    struct Case {
        double x, asinDegrees, acosDegrees;
    };
    // Arguments beyond -1..1 clamp to the nearest end instead of giving NaN, while NaN itself
    // stays NaN.
    for (Case c : {Case{1.5, 90, 0}, Case{1, 90, 0}, Case{-1, -90, 180}, Case{-2, -90, 180}, Case{0, 0, 90},
                   Case{0.5, 30, 60}, Case{-0.5, -30, 120}}) {
        EXPECT_DOUBLE_EQ(ASinDegrees(c.x), c.asinDegrees) << c.x;
        EXPECT_DOUBLE_EQ(ACosDegrees(c.x), c.acosDegrees) << c.x;
    }
    EXPECT_EQ(ASinDegrees(1.5), 90);
    EXPECT_EQ(ACosDegrees(-2), 180);
    EXPECT_TRUE(std::isnan(ASinDegrees(NAN)));
    // The first argument is y: (1, 0) points straight up, which is 90 degrees.
    EXPECT_DOUBLE_EQ(ATan2Degrees(1, 0), 90);
    EXPECT_DOUBLE_EQ(ATan2Degrees(-1, -1), -135);
    EXPECT_DOUBLE_EQ(ATan2Degrees(0, -1), 180);
}

TEST(MathCommands, IntegerMod) {
    struct Case {
        double a, b, result;
    };
    // Both operands act as truncated, saturated integers, and the sign follows the dividend: 7.9
    // mod 2.5 is 7 mod 2 = 1, and 1e20 acts as 2147483647, giving 1. A divisor that truncates to
    // 0, or NaN, gives 0.
    for (Case c : {Case{7, 3, 1}, Case{-7, 3, -1}, Case{7, -3, 1}, Case{-7, -3, -1}, Case{7.9, 0, 0},
                   Case{7.9, 2.5, 1}, Case{7, 0.5, 0}, Case{7, -0.5, 0}, Case{-2147483648.0, -1, 0},
                   Case{-2147483648.0, 1, 0}, Case{-2147483648.0, 3, -2}, Case{1e20, 7, 1}, Case{NAN, 3, 0},
                   Case{5, NAN, 0}}) {
        EXPECT_EQ(IntegerMod(c.a, c.b), c.result) << c.a << " mod " << c.b;
    }
}

TEST(MathCommands, AbsolutePowerAndRoot) {
    EXPECT_EQ(AbsoluteValue(-3.5), 3.5);
    EXPECT_EQ(AbsoluteValue(2), 2);
    EXPECT_EQ(PowerOf(2, 10), 1024);
    EXPECT_EQ(PowerOf(9, 0.5), 3);
    EXPECT_EQ(SquareRoot(16), 4);
    EXPECT_TRUE(std::isnan(SquareRoot(-1)));
    EXPECT_TRUE(std::isinf(PowerOf(0, -1)));
}

}  // namespace
