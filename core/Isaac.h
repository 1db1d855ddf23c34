// The runtime's random generator: ISAAC with its own seeding.
//
// Every draw runs one whole generator cycle and uses its first result word;
// nothing is buffered.
#pragma once

#include <cstdint>

struct IsaacState {
    uint32_t count;  // 256 after seeding, not used otherwise
    uint32_t results[256];
    uint32_t memory[256];
    uint32_t aa;  // accumulator
    uint32_t bb;  // last result
    uint32_t cc;  // cycle counter
};

extern IsaacState g_isaacState;

// Seeds the generator and runs one cycle; returns that cycle's first result.
uint32_t IsaacSeed(uint32_t seed);
// Runs one cycle; returns its first result word.
uint32_t IsaacRound();
// A random whole number from 0 to n (0 without a cycle when n <= 0).
double RandomUpTo(double n);
