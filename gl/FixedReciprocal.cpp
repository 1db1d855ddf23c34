/*
 * Builds the reciprocal from a seed and two Newton steps. The seed is taken from the three bits
 * below the magnitude's leading one and scaled by its leading-zero count. Each step computes y(2 -
 * m * y) in 16.16, and the sign is restored last.
 */
#include "gl/FixedReciprocal.h"

#include <bit>

#include "gl/FixedPoint.h"

namespace {

constexpr std::array<uint16_t, 8> BuildReciprocalSeeds() {
    std::array<uint16_t, 8> table{};
    // With i = 0 this gives 262144 / 8 = 0x8000, and with i = 7 it gives 262144 / 15 = 0x4444.
    for (uint32_t i = 0; i < 8; ++i) table[i] = static_cast<uint16_t>((1u << 18) / (8 + i));
    return table;
}

}  // namespace

constexpr std::array<uint16_t, 8> ReciprocalSeedTable = BuildReciprocalSeeds();
static_assert(ReciprocalSeedTable[0] == 0x8000 && ReciprocalSeedTable[7] == 0x4444);

uint32_t ReciprocalMagnitude(int32_t a) {
    // As an unsigned number, so that -2^31 keeps its size.
    return a < 0 ? 0u - static_cast<uint32_t>(a) : static_cast<uint32_t>(a);
}

uint32_t ReciprocalSeed(uint32_t m) {
    const int lz = std::countl_zero(m);  // 32 for 0
    const int below = 28 - lz;
    // Magnitudes below 8 use entry 0. For example, m = 0x30000 (3.0) has lz = 14 and index
    // (0x30000 >> 14) & 7 = 4. The seed 21845 times 4, shifted right by 2, gives 21845, about 1/3.
    const uint32_t index = below < 0 ? 0 : (m >> below) & 7;
    uint32_t x = uint32_t{ReciprocalSeedTable[index]} * 4;
    if (lz > 16) {
        const int shift = lz - 16;
        // A shift of 32 or more is undefined in C++, so it yields 0 instead; m = 0 (lz 32) reaches
        // that case.
        x = shift >= 32 ? 0 : x << shift;
    } else {
        x >>= 16 - lz;
    }
    return x;
}

int32_t SeededReciprocal(int32_t a) {
    const uint32_t m = ReciprocalMagnitude(a);
    int32_t y = static_cast<int32_t>(ReciprocalSeed(m));
    const int64_t magnitude = m;
    for (int step = 0; step < 2; ++step) {
        const int32_t t = FixedFromWide(magnitude * y);
        // 0x20000 is 2.0, so this is y * (2 - m * y).
        y = FixedFromWide(int64_t{y} * LowWord(0x20000 - int64_t{t}));
    }
    return a < 0 ? LowWord(-int64_t{y}) : y;
}

int32_t FixedReciprocal(int32_t a) {
    // Zero skips the seed path and returns the largest positive value.
    if (a == 0) return 0x7FFFFFFF;
    return SeededReciprocal(a);
}
