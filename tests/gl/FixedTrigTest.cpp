#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "gl/FixedReciprocal.h"
#include "gl/FixedTrig.h"

namespace {

TEST(FixedTrigTables, MatchTheirDefinitions) {
    for (int i = 0; i < 1024; ++i) {
        const double value = std::floor(std::sin(i * (M_PI / 2) / 1023) * 65535);
        EXPECT_EQ(QuarterSineTable[i], std::min(65534.0, value)) << "entry " << i;
    }
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(InvSqrtSeedTable[i], std::floor(65536 / std::sqrt(2 + i / 4.0))) << "entry " << i;
        EXPECT_EQ(ReciprocalSeedTable[i], 262144 / (8 + i)) << "entry " << i;
    }
    EXPECT_EQ(InvSqrtSeedTable[0], 46340);
}

TEST(FixedTrig, KnownValues) {
    EXPECT_EQ(FixedSin(0), 0);
    EXPECT_EQ(FixedCos(0), 65534);
    EXPECT_EQ(FixedSin(102943), 65534);
    EXPECT_EQ(FixedCos(102943), 0);
    EXPECT_EQ(FixedCos(205887), -65534);
    EXPECT_EQ(FixedSin(-102943), -65534);
    EXPECT_EQ(FixedSin(51472), 46304);
    EXPECT_EQ(FixedCos(51472), 46375);
}

// The angle is quantised down to 4096 steps per turn (0.0015 radians) and
// the quarter table spreads 1024 steps over 1023 intervals; the error stays
// below 0.0024. One table step off would pass 0.003.
constexpr double kTrigTolerance = 0.003;

TEST(FixedTrig, FollowsLibmOverSeveralTurns) {
    double worst = 0;
    for (int64_t a = -4 * 411774; a <= 4 * 411774; a += 97) {
        const double radians = a / 65536.0;
        const double sinError = std::fabs(FixedSin(static_cast<int32_t>(a)) / 65536.0 - std::sin(radians));
        const double cosError = std::fabs(FixedCos(static_cast<int32_t>(a)) / 65536.0 - std::cos(radians));
        worst = std::max({worst, sinError, cosError});
    }
    EXPECT_LT(worst, kTrigTolerance);
}

TEST(FixedTrig, NegativeAnglesWrapLikeTurnsAdded) {
    // A negative angle behaves as the angle plus whole turns: the smallest
    // int32 needs thousands of turns and must give the same result.
    const int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -411774, -411775, -1};
    for (int32_t a : extremes) {
        int64_t wrapped = a;
        while (wrapped < 0) wrapped += 411774;
        EXPECT_EQ(FixedSin(a), FixedSin(static_cast<int32_t>(wrapped))) << a;
        EXPECT_EQ(FixedCos(a), FixedCos(static_cast<int32_t>(wrapped))) << a;
    }
}

TEST(FixedRoots, KnownValues) {
    EXPECT_EQ(FixedInvSqrt(0), 0x7FFFFFFF);
    EXPECT_EQ(FixedInvSqrt(0x10000), 0x10000);
    EXPECT_EQ(FixedInvSqrt(0x40000), 32767);
    EXPECT_EQ(FixedInvSqrt(0x4000), 131072);
    EXPECT_EQ(FixedInvSqrt(0x20000), 46341);
    EXPECT_EQ(FixedSqrt(0x10000), 0x10000);
    EXPECT_EQ(FixedSqrt(0x40000), 131069);
    EXPECT_EQ(FixedSqrt(0x20000), 92682);
    EXPECT_EQ(FixedSqrt(0), 512);
}

TEST(FixedRoots, NegativeArgumentsGiveZero) {
    EXPECT_EQ(FixedInvSqrt(-1), 0);
    EXPECT_EQ(FixedInvSqrt(INT32_MIN), 0);
    EXPECT_EQ(FixedSqrt(-0x10000), 0);
    EXPECT_EQ(FixedSqrt(INT32_MIN), 0);
}

// Arguments spread over the whole positive range: every power of two and
// its neighbours, and a geometric sweep between them.
std::vector<int32_t> PositiveSweep() {
    std::vector<int32_t> values;
    for (int bit = 0; bit < 31; ++bit) {
        const int64_t p = int64_t{1} << bit;
        for (int64_t v : {p - 1, p, p + 1, p + p / 3}) {
            if (v > 0 && v <= INT32_MAX) values.push_back(static_cast<int32_t>(v));
        }
    }
    for (double v = 1; v < 2147483647.0; v *= 1.0013) values.push_back(static_cast<int32_t>(v));
    values.push_back(INT32_MAX);
    return values;
}

TEST(FixedRoots, InverseSquareRootFollowsLibm) {
    // From 8 up (three seed bits below the leading one) the three Newton
    // steps leave a relative error below 0.1 %; where the root is small the
    // truncation of the steps costs up to a few whole units.
    for (int32_t a : PositiveSweep()) {
        if (a < 8) continue;
        const double exact = 65536.0 / std::sqrt(a / 65536.0);
        EXPECT_NEAR(FixedInvSqrt(a), exact, std::max(3.0, exact * 1e-3)) << "a = " << a;
    }
}

TEST(FixedRoots, SquareRootFollowsLibmWhereSixStepsConverge) {
    // Six Heron steps from (a + 1) / 2 converge for arguments from 1/256 up
    // to 512.0; larger arguments are not yet converged after six halvings.
    for (int32_t a : PositiveSweep()) {
        if (a < 0x100 || a > 0x2000000) continue;
        const double exact = std::sqrt(a / 65536.0) * 65536.0;
        EXPECT_NEAR(FixedSqrt(a), exact, exact * 5e-4) << "a = " << a;
    }
}

TEST(FixedReciprocal, KnownValues) {
    EXPECT_EQ(FixedReciprocal(0), 0x7FFFFFFF);
    EXPECT_EQ(FixedReciprocal(0x10000), 0x10000);
    EXPECT_EQ(FixedReciprocal(0x20000), 0x8000);
    EXPECT_EQ(FixedReciprocal(0x8000), 0x20000);
    EXPECT_EQ(FixedReciprocal(0x30000), 0x5555);
    EXPECT_EQ(FixedReciprocal(-0x28000), -0x6666);
    EXPECT_EQ(FixedReciprocal(0x12345), 0xE100);
    EXPECT_EQ(FixedReciprocal(0x8001), 0x1FFFD);
    EXPECT_EQ(FixedReciprocal(0x7FFFFFFF), 2);
    EXPECT_EQ(FixedReciprocal(1), 0);
    EXPECT_EQ(FixedReciprocal(INT32_MIN), -2);
}

TEST(FixedReciprocal, FollowsLibmForMagnitudesFromEight) {
    double worst = 0;
    for (int32_t a : PositiveSweep()) {
        if (a < 8) continue;
        const double exact = 4294967296.0 / a;
        for (int sign : {1, -1}) {
            const double got = FixedReciprocal(sign * a) * double(sign);
            if (std::fabs(got - exact) > 2) worst = std::max(worst, std::fabs(got - exact) / exact);
        }
    }
    EXPECT_LT(worst, 2e-3);
}

}  // namespace
