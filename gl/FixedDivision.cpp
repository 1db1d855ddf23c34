#include "gl/FixedDivision.h"

#include "gl/FixedPoint.h"
#include "gl/FixedReciprocal.h"

int32_t FixedReciprocal824(int32_t a) {
    if (a == 0) return 0x7FFFFFFF;
    const uint32_t m = ReciprocalMagnitude(a);
    int32_t y = static_cast<int32_t>(ReciprocalSeed(m));
    const int64_t magnitude = m;
    for (int step = 0; step < 2; ++step) {
        // The correction 2 - m * x with 24 fraction bits.
        const int32_t t = LowWord((magnitude * y) >> 8);
        y = LowWord((int64_t{y} * LowWord(0x2000000 - int64_t{t})) >> 24);
    }
    return a < 0 ? LowWord(-int64_t{y}) : y;
}

void FloorDivMod(int32_t n, int32_t d, int32_t* q, int32_t* r) {
    if (d <= 0) {
        *q = 0;
        *r = 0;
        return;
    }
    // Shift-and-subtract division of |n| by d.
    const uint32_t dividend = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    uint32_t divisor = static_cast<uint32_t>(d);
    uint32_t bit = 1;
    while (divisor < dividend && (divisor & 0x80000000u) == 0) {
        divisor <<= 1;
        bit <<= 1;
    }
    uint32_t quotient = 0;
    uint32_t rest = dividend;
    while (bit != 0) {
        if (rest >= divisor) {
            rest -= divisor;
            quotient |= bit;
        }
        divisor >>= 1;
        bit >>= 1;
    }
    if (n >= 0) {
        *q = static_cast<int32_t>(quotient);
        *r = static_cast<int32_t>(rest);
    } else if (rest == 0) {
        *q = static_cast<int32_t>(0u - quotient);
        *r = 0;
    } else {
        *q = static_cast<int32_t>(0u - quotient - 1u);
        *r = static_cast<int32_t>(static_cast<uint32_t>(d) - rest);
    }
}
