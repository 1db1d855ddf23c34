// The 16.16 reciprocal by a table-seeded Newton iteration: the division of
// the pipeline, the span fillers, the triangle shaders and the square root.
// Inline: the pipeline takes one per vertex and the span fillers one per
// run of pixels.
#pragma once

#include <array>
#include <bit>
#include <cstdint>

#include "gl/FixedPoint.h"

namespace reciprocal_detail {

constexpr std::array<uint16_t, 8> BuildReciprocalSeeds() {
    std::array<uint16_t, 8> table{};
    for (uint32_t i = 0; i < 8; ++i) table[i] = static_cast<uint16_t>((1u << 18) / (8 + i));
    return table;
}

}  // namespace reciprocal_detail

// floor(2^18 / (8 + i)): the seed for a number whose three bits below the
// leading one bit are i.
inline constexpr std::array<uint16_t, 8> ReciprocalSeedTable = reciprocal_detail::BuildReciprocalSeeds();
static_assert(ReciprocalSeedTable[0] == 0x8000 && ReciprocalSeedTable[7] == 0x4444);

// The magnitude of a as an unsigned number (-2^31 keeps its size).
constexpr uint32_t ReciprocalMagnitude(int32_t a) {
    return a < 0 ? 0u - static_cast<uint32_t>(a) : static_cast<uint32_t>(a);
}

// The Newton iteration's start value for a magnitude: the seed of its three
// bits below the leading one bit, scaled to the magnitude's size.
constexpr uint32_t ReciprocalSeed(uint32_t m) {
    const int lz = std::countl_zero(m);  // 32 for 0
    const int below = 28 - lz;
    const uint32_t index = below < 0 ? 0 : (m >> below) & 7;
    const uint32_t x = uint32_t{ReciprocalSeedTable[index]} * 4;
    // lz is at most 32, so the shifts stay below 32.
    return lz > 16 ? x << (lz - 16) : x >> (16 - lz);
}

// The same computation as FixedReciprocal without the test for zero (0
// gives 0); the square root uses it inline.
constexpr int32_t SeededReciprocal(int32_t a) {
    const uint32_t m = ReciprocalMagnitude(a);
    int32_t y = static_cast<int32_t>(ReciprocalSeed(m));
    const int64_t magnitude = m;
    for (int step = 0; step < 2; ++step) {
        const int32_t t = FixedFromWide(magnitude * y);
        y = FixedFromWide(int64_t{y} * LowWord(0x20000 - int64_t{t}));
    }
    return a < 0 ? LowWord(-int64_t{y}) : y;
}

// About 2^32 / a, the 16.16 reciprocal of the 16.16 value a; 0x7FFFFFFF for
// 0. Valid for |a| of at least 8 (smaller magnitudes overflow the seed:
// 1 gives 0).
constexpr int32_t FixedReciprocal(int32_t a) {
    return a == 0 ? 0x7FFFFFFF : SeededReciprocal(a);
}
