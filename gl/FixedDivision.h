// Fixed-point division helpers of the rasterizer: a reciprocal with a finer
// Newton correction and the floor division that sets up triangle edges.
#pragma once

#include <cstdint>

#include "gl/FixedPoint.h"
#include "gl/FixedReciprocal.h"

// About 2^32 / a like FixedReciprocal, with the Newton correction formed
// with 24 fraction bits (slightly more exact); 0x7FFFFFFF for 0. Inline: one
// per triangle.
constexpr int32_t FixedReciprocal824(int32_t a) {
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

// Division toward minus infinity by a positive d: *q = floor(n / d) and
// *r = n - *q * d, so 0 <= *r < d. A divisor of 0 or below gives q = r = 0.
void FloorDivMod(int32_t n, int32_t d, int32_t* q, int32_t* r);
