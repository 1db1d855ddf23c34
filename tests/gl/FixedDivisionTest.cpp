/*
 * Checks FloorDivMod against exact 64-bit floored division and FixedReciprocal824 against 2^32 /
 * a. For a positive divisor, FloorDivMod must give the floored quotient and a remainder of n - q ×
 * d, and zero for both outputs when the divisor is zero or negative. Cases cover small ranges, the
 * ends of int32 and pseudo-random spreads of values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <vector>

#include "gl/FixedDivision.h"

namespace {

// floor(n / d) and n - q * d in exact 64-bit arithmetic.
void ExactFloorDivMod(int64_t n, int64_t d, int64_t* q, int64_t* r) {
    // C++ division truncates toward zero, so a negative n that leaves a remainder moves the
    // quotient one lower. Example: -17 / 5 truncates to -3 and becomes -4, which leaves r = -17 +
    // 20 = 3. This holds only for d > 0, the only divisors passed here.
    int64_t quotient = n / d;
    if ((n % d != 0) && (n < 0)) --quotient;
    *q = quotient;
    *r = n - quotient * d;
}

void ExpectFloorDivMod(int32_t n, int32_t d) {
    // Both outputs start at 12345, so a call that leaves one of them unwritten fails the
    // comparison.
    int32_t q = 12345;
    int32_t r = 12345;
    FloorDivMod(n, d, &q, &r);
    int64_t eq = 0;
    int64_t er = 0;
    // The int32 inputs widen to int64, so the reference cannot overflow, even for INT32_MIN.
    ExactFloorDivMod(n, d, &eq, &er);
    EXPECT_EQ(q, eq) << n << " / " << d;
    EXPECT_EQ(r, er) << n << " % " << d;
}

TEST(FloorDivMod, ExampleValues) {
    struct Case {
        int32_t n, d, q, r;
    };
    for (const Case& c : {Case{17, 5, 3, 2}, Case{-17, 5, -4, 3}, Case{-15, 5, -3, 0}, Case{-1, 16, -1, 15},
                          Case{100, 16, 6, 4}, Case{0, 7, 0, 0}}) {
        int32_t q = 0;
        int32_t r = 0;
        FloorDivMod(c.n, c.d, &q, &r);
        EXPECT_EQ(q, c.q) << c.n << " / " << c.d;
        EXPECT_EQ(r, c.r) << c.n << " % " << c.d;
    }
}

TEST(FloorDivMod, MatchesExactDivisionOverRangesAndEdges) {
    for (int32_t d = 1; d <= 40; ++d)
        for (int32_t n = -300; n <= 300; ++n) ExpectFloorDivMod(n, d);

    const int32_t big = std::numeric_limits<int32_t>::max();
    const int32_t small = std::numeric_limits<int32_t>::min();
    const std::vector<int32_t> numerators = {small, small + 1, -0x40000000, -0x10001, -65536, -17, -1, 0, 1,
                                             16, 65535, 0x40000000, 0x7FFFFFF0, big - 1, big};
    const std::vector<int32_t> divisors = {1, 2, 3, 7, 16, 255, 0x10000, 0x12345, 0x3FFFFFFF, 0x40000000,
                                           0x40000001, 0x7FFFFFFE, big};
    for (int32_t n : numerators)
        for (int32_t d : divisors) ExpectFloorDivMod(n, d);

    // A spread of values over the whole range.
    uint32_t state = 1;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1664525u + 1013904223u;
        const int32_t n = static_cast<int32_t>(state);
        state = state * 1664525u + 1013904223u;
        // The low five bits choose a shift so that divisors spread over every magnitude; the mask
        // keeps the value non-negative, and the or with 1 makes it odd and never zero.
        const int32_t d = static_cast<int32_t>((state >> (state & 31)) & 0x7FFFFFFF) | 1;
        ExpectFloorDivMod(n, d);
    }
}

TEST(FloorDivMod, DivisorOutsideTheContractGivesZeros) {
    // Zero and every negative divisor, including INT32_MIN, must write 0 to both outputs.
    for (int32_t d : {0, -1, -5, std::numeric_limits<int32_t>::min()}) {
        int32_t q = 9;
        int32_t r = 9;
        FloorDivMod(17, d, &q, &r);
        EXPECT_EQ(q, 0);
        EXPECT_EQ(r, 0);
    }
}

TEST(FixedReciprocal824, ExampleValues) {
    // Zero saturates to INT32_MAX, and a = 1 gives 0; both lie below the range the accuracy test
    // covers.
    EXPECT_EQ(FixedReciprocal824(0), 0x7FFFFFFF);
    EXPECT_EQ(FixedReciprocal824(0x10000), 0x10000);
    EXPECT_EQ(FixedReciprocal824(0x20000), 0x8000);
    // 2^32 / 0x8001 is exactly 131068 with remainder 4, and 0x1FFFC is 131068.
    EXPECT_EQ(FixedReciprocal824(0x8001), 0x1FFFC);
    EXPECT_EQ(FixedReciprocal824(-0x10000), -0x10000);
    EXPECT_EQ(FixedReciprocal824(1), 0);
}

// Within 1/4096 of 2^32 / a (plus 4 units of truncation) for every a of magnitude 8 or
// more, and odd in a.
TEST(FixedReciprocal824, CloseToExactQuotientOverTheRange) {
    std::vector<int32_t> values;
    for (int32_t a = 8; a < 4096; ++a) values.push_back(a);
    for (int shift = 3; shift < 31; ++shift)
        for (int32_t delta = -3; delta <= 3; ++delta)
            if ((int32_t{1} << shift) + delta >= 8) values.push_back((int32_t{1} << shift) + delta);
    uint32_t state = 7;
    for (int i = 0; i < 20000; ++i) {
        state = state * 1664525u + 1013904223u;
        // The low four bits choose a shift of up to 15 to spread the magnitudes; values below 8
        // are skipped.
        const int32_t a = static_cast<int32_t>((state >> (state & 15)) & 0x7FFFFFFF);
        if (a >= 8) values.push_back(a);
    }
    values.push_back(std::numeric_limits<int32_t>::max());
    for (int32_t a : values) {
        const int64_t exact = (int64_t{1} << 32) / a;
        const int64_t got = FixedReciprocal824(a);
        // The tolerance is 1/4096 of the exact value plus 4. For a = 0x10000 the exact value is
        // 65536, so the result may be off by 16 + 4 = 20.
        const int64_t tolerance = exact / 4096 + 4;
        EXPECT_LE(std::llabs(got - exact), tolerance) << "a = " << a;
        EXPECT_EQ(FixedReciprocal824(-a), -got) << "a = " << a;
    }
}

}  // namespace
