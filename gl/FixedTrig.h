// Fixed-point sine, cosine and roots for the GL front end: table lookups and
// Newton steps, no division and no floating point.
//
// Angles are 16.16 radians, results 16.16 values. Sine and cosine quantise
// the angle to 4096 steps per turn and peak at 65534.
#pragma once

#include <array>
#include <cstdint>

constexpr int32_t kFixedFullTurn = 411774;  // 2 pi in 16.16, truncated
constexpr int32_t kFixedTurnScale = 10430;  // 65536 / (2 pi), truncated

// min(65534, floor(sin(i * (pi / 2) / 1023) * 65535)) for i = 0 .. 1023.
extern const std::array<uint16_t, 1024> QuarterSineTable;
// floor(65536 / sqrt(2 + i / 4)) for i = 0 .. 7.
extern const std::array<uint16_t, 8> InvSqrtSeedTable;

int32_t FixedSin(int32_t angle);
int32_t FixedCos(int32_t angle);

// 1 / sqrt(a) for 0 <= a < 2^31; 0x7FFFFFFF for 0. A negative argument (no
// real root) gives 0.
int32_t FixedInvSqrt(int32_t a);

// sqrt(a) for a >= 0 (0 gives 512, the start value halved six times). A
// negative argument gives 0.
int32_t FixedSqrt(int32_t a);
