// Fixed-point division helpers of the rasterizer: a reciprocal with a finer
// Newton correction and the floor division that sets up triangle edges.
#pragma once

#include <cstdint>

// About 2^32 / a like FixedReciprocal, with the Newton correction formed
// with 24 fraction bits (slightly more exact); 0x7FFFFFFF for 0.
int32_t FixedReciprocal824(int32_t a);

// Division toward minus infinity by a positive d: *q = floor(n / d) and
// *r = n - *q * d, so 0 <= *r < d. A divisor of 0 or below gives q = r = 0.
void FloorDivMod(int32_t n, int32_t d, int32_t* q, int32_t* r);
