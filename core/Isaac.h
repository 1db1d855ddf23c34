// Stand-in until the real service lands.
// The ISAAC random generator.
#pragma once

#include <cstdint>

// Seeds the generator; the first result word.
uint32_t IsaacSeed(uint32_t seed);
