// The 16.16 reciprocal by a table-seeded Newton iteration: the division of
// the pipeline, the span fillers, the triangle shaders and the square root.
#pragma once

#include <array>
#include <cstdint>

// floor(2^18 / (8 + i)): the seed for a number whose three bits below the
// leading one bit are i.
extern const std::array<uint16_t, 8> ReciprocalSeedTable;

// The magnitude of a as an unsigned number (-2^31 keeps its size).
uint32_t ReciprocalMagnitude(int32_t a);
// The Newton iteration's start value for a magnitude: the seed of its three
// bits below the leading one bit, scaled to the magnitude's size.
uint32_t ReciprocalSeed(uint32_t magnitude);

// About 2^32 / a, the 16.16 reciprocal of the 16.16 value a; 0x7FFFFFFF for
// 0. Valid for |a| of at least 8 (smaller magnitudes overflow the seed:
// 1 gives 0).
int32_t FixedReciprocal(int32_t a);

// The same computation without the test for zero (0 gives 0); the square
// root uses it inline.
int32_t SeededReciprocal(int32_t a);
