/*
 * Checks the 16.16 fixed-point helpers. FloatToFixed truncates toward zero, saturates out-of-range
 * values to the int32 ends and maps NaN to 0. FixedMul and FixedDot4 keep bits 16 to 47 of the
 * 64-bit product or sum, and FixedQuotient divides a 64-bit numerator by a 16.16 divisor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "gl/FixedMatrix.h"
#include "gl/FixedPoint.h"

namespace {

struct ConversionCase {
    float value;
    int32_t fixed;
};

TEST(FloatToFixed, TruncatesAndSaturates) {
    const float inf = std::numeric_limits<float>::infinity();
    // The largest float below 32768 is 32768 - 2^-9, which scales to 2^31 - 2^7 = 0x7FFFFF80.
    // 32768.0 scales to exactly 2^31 and already saturates, while -32768.0 scales to INT32_MIN,
    // which fits.
    const ConversionCase cases[] = {
        {0.0f, 0},
        {-0.0f, 0},
        {1.0f, 0x10000},
        {1.5f, 0x18000},
        {-1.5f, -0x18000},
        {1.0f / 65536, 1},
        {0.9f / 65536, 0},     // truncated toward zero
        {-0.9f / 65536, 0},    // not toward minus infinity
        {-1.9f / 65536, -1},
        {32767.998046875f, 0x7FFFFF80},  // the largest float below 32768
        {32768.0f, INT32_MAX},
        {40000.0f, INT32_MAX},
        {1e30f, INT32_MAX},
        {inf, INT32_MAX},
        {-32768.0f, INT32_MIN},  // exactly -2^31 after scaling
        {-32767.998046875f, -0x7FFFFF80},
        {-32768.00390625f, INT32_MIN},
        {-1e30f, INT32_MIN},
        {-inf, INT32_MIN},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {-std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const ConversionCase& c : cases) {
        EXPECT_EQ(FloatToFixed(c.value), c.fixed) << "value " << c.value;
    }
}

TEST(FixedArithmetic, ProductsTakeBits16To47) {
    EXPECT_EQ(FixedMul(0x10000, 0x10000), 0x10000);
    EXPECT_EQ(FixedMul(0x18000, -0x20000), -0x30000);
    EXPECT_EQ(FixedMul(-1, 1), -1);  // arithmetic shift: floor
    // Bits above 47 of the product are dropped, so the expected value is the low word of the
    // shifted 64-bit product.
    EXPECT_EQ(FixedMul(INT32_MAX, INT32_MAX), LowWord((int64_t{INT32_MAX} * INT32_MAX) >> 16));
    EXPECT_EQ(IntToFixed(320), 320 << 16);
    EXPECT_EQ(IntToFixed(-1), -0x10000);
    // 2^33 / (320 × 2^16) = 2^17 / 320 = 409.6, which gives 409. For -240 the quotient is -546.13
    // and gives -546, so the result truncates toward zero rather than flooring.
    EXPECT_EQ(FixedQuotient(int64_t{2} << 32, 320 << 16), 409);
    EXPECT_EQ(FixedQuotient(int64_t{2} << 32, -(240 << 16)), -546);
}

TEST(FixedArithmetic, DotOfFourKeepsTheLowWordWhenTheSumPassesSixtyFourBits) {
    // Four products of 2^62 sum to 2^64: bits 16 to 47 of the sum are 0.
    EXPECT_EQ(FixedDot4(INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN), 0);
    // Each 1.0 factor times an integer gives back that integer, so the sum is 3 + 4 + 0 - 2 = 5.
    EXPECT_EQ(FixedDot4(0x10000, 3, 0x10000, 4, 0, 0, -0x10000, 2), 5);
    // A sum that fits: plain arithmetic shift of the 64-bit sum.
    const int64_t sum = int64_t{123456789} * 987654 + int64_t{-5555} * 77777 + int64_t{1} * -3 + int64_t{42} * 42;
    EXPECT_EQ(FixedDot4(123456789, 987654, -5555, 77777, 1, -3, 42, 42), LowWord(sum >> 16));
}

}  // namespace
