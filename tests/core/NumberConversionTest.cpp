/*
 * Checks the two conversions that commands use to turn a double into a 32-bit integer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "core/NumberConversion.h"

namespace {

// The one rule every command uses to take integers from numbers.
TEST(NumberConversion, SignedTruncatesAndSaturates) {
    struct Case {
        double value;
        int32_t expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Fractions truncate toward zero, values past either end saturate to INT32_MAX or INT32_MIN
    // (infinities included), and NaN gives 0.
    for (Case c : {Case{0.0, 0}, Case{-0.0, 0}, Case{2.9, 2}, Case{-2.9, -2}, Case{0.5, 0}, Case{-0.5, 0},
                   Case{2147483646.9, 2147483646}, Case{2147483647.0, 2147483647}, Case{1e10, 2147483647},
                   Case{inf, 2147483647}, Case{-2147483648.0, INT32_MIN}, Case{-2147483648.9, INT32_MIN},
                   Case{-1e10, INT32_MIN}, Case{-inf, INT32_MIN}, Case{std::nan(""), 0}}) {
        EXPECT_EQ(NumberToInt(c.value), c.expected) << c.value;
    }
}

TEST(NumberConversion, UnsignedTruncatesAndSaturates) {
    struct Case {
        double value;
        uint32_t expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Negatives give 0 and values above 4294967295 saturate. 2147483648.5 gives 2147483648, so the
    // whole unsigned range is kept rather than capped at the signed maximum.
    for (Case c : {Case{0.0, 0}, Case{0.99, 0}, Case{-1.0, 0}, Case{-1e10, 0}, Case{-inf, 0}, Case{255.9, 255},
                   Case{2147483648.5, 2147483648u}, Case{4294967294.9, 4294967294u},
                   Case{4294967295.0, 4294967295u}, Case{4294967296.0, 4294967295u}, Case{1e20, 4294967295u},
                   Case{inf, 4294967295u}, Case{std::nan(""), 0}}) {
        EXPECT_EQ(NumberToUnsigned(c.value), c.expected) << c.value;
    }
}

}  // namespace
