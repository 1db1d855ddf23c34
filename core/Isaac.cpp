/*
 * Keeps one global generator state. IsaacSeed spreads the seed over the 256 memory words through
 * three mixing passes and then runs a first round. IsaacRound advances all 256 result words at
 * once and returns the first. RandomUpTo spends a whole round per call and uses only that first
 * result word.
 */
#include "core/Isaac.h"

#include "core/NumberConversion.h"

IsaacState g_isaacState = {};

namespace {

// Mixes eight words in place; each line is a shift and xor followed by two additions, all wrapping
// modulo 2^32.
void Mix(uint32_t w[8]) {
    uint32_t& a = w[0];
    uint32_t& b = w[1];
    uint32_t& c = w[2];
    uint32_t& d = w[3];
    uint32_t& e = w[4];
    uint32_t& f = w[5];
    uint32_t& g = w[6];
    uint32_t& h = w[7];
    a ^= b << 11; d += a; b += c;
    b ^= c >> 2;  e += b; c += d;
    c ^= d << 8;  f += c; d += e;
    d ^= e >> 16; g += d; e += f;
    e ^= f << 10; h += e; f += g;
    f ^= g >> 4;  a += f; g += h;
    g ^= h << 8;  b += g; h += a;
    h ^= a >> 9;  c += h; a += b;
}

// One step of the cycle for word i, with a already shifted into itself by
// the step's own shift.
inline void Step(IsaacState& s, int i, uint32_t& a, uint32_t& b) {
    const uint32_t x = s.memory[i];
    a += s.memory[(i + 128) & 255];
    // Uses the memory word chosen by bits 2..9 of the old value; memory[i] is rewritten before b's
    // lookup, which may read it back.
    const uint32_t y = s.memory[(x >> 2) & 255] + a + b;
    s.memory[i] = y;
    b = s.memory[(y >> 10) & 255] + x;
    s.results[i] = b;
}

}  // namespace

uint32_t IsaacRound() {
    IsaacState& s = g_isaacState;
    // cc grows by one each round and is added into b, so rounds differ even from equal memory.
    s.cc += 1;
    uint32_t a = s.aa;
    uint32_t b = s.bb + s.cc;
    // The four shifts in turn, without a test of i mod 4 at every step.
    for (int i = 0; i < 256; i += 4) {
        a ^= a << 13;
        Step(s, i, a, b);
        a ^= a >> 6;
        Step(s, i + 1, a, b);
        a ^= a << 2;
        Step(s, i + 2, a, b);
        a ^= a >> 16;
        Step(s, i + 3, a, b);
    }
    s.aa = a;
    s.bb = b;
    return s.results[0];
}

uint32_t IsaacSeed(uint32_t seed) {
    IsaacState& s = g_isaacState;
    s.aa = s.bb = s.cc = 0;
    uint32_t w[8];
    for (uint32_t& word : w) word = 0x9E3779B9u;

    // 32 blocks of eight words fill all 256 memory words; the seed is added to w[0] before each
    // block, so it enters 32 times.
    for (int k = 0; k < 32; ++k) {
        w[0] += seed;
        Mix(w);
        for (int n = 0; n < 8; ++n) s.memory[8 * k + n] = w[n];
    }
    for (int round = 0; round < 4; ++round) Mix(w);
    for (int k = 0; k < 32; ++k) {
        for (int n = 0; n < 8; ++n) w[n] += s.results[8 * k + n];
        Mix(w);
        for (int n = 0; n < 8; ++n) s.memory[8 * k + n] = w[n];
    }
    for (int k = 0; k < 32; ++k) {
        for (int n = 0; n < 8; ++n) w[n] += s.memory[8 * k + n];
        Mix(w);
        for (int n = 0; n < 8; ++n) s.memory[8 * k + n] = w[n];
    }
    uint32_t first = IsaacRound();
    s.count = 256;
    return first;
}

double RandomUpTo(double n) {
    // n at or below 0 returns 0 and leaves the generator as it is.
    if (n <= 0.0) return 0.0;
    uint32_t r = IsaacRound();
    // n of 2^32 - 1 or more makes the modulus 2^32: the whole word.
    uint64_t m = uint64_t{NumberToUnsigned(n)} + 1;
    // Example: n = 6 gives m = 7, so the result is the word modulo 7, from 0 to 6.
    return static_cast<double>(uint64_t{r} % m);
}
