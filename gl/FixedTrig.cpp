#include "gl/FixedTrig.h"

#include <bit>
#include <cstddef>

#include "gl/FixedPoint.h"
#include "gl/FixedReciprocal.h"

namespace {

// The tables are built by the compiler, so they are complete before any
// code of the program runs, whatever the order of static initialisation.

constexpr long double kPi = 3.14159265358979323846264338327950288L;

// Taylor series of the sine; the argument lies in [0, pi / 2], where the
// terms fall fast enough for full long double precision.
constexpr long double SeriesSine(long double x) {
    long double term = x;
    long double sum = x;
    for (int n = 1; n < 40; ++n) {
        term *= -x * x / ((2 * n) * (2 * n + 1));
        sum += term;
    }
    return sum;
}

constexpr std::array<uint16_t, 1024> BuildQuarterSine() {
    std::array<uint16_t, 1024> table{};
    for (int i = 0; i < 1024; ++i) {
        const long double value = SeriesSine(i * (kPi / 2) / 1023) * 65535;
        int64_t entry = static_cast<int64_t>(value);  // floor: value >= 0
        if (entry > 65534) entry = 65534;
        table[i] = static_cast<uint16_t>(entry);
    }
    return table;
}

// floor(65536 / sqrt(2 + i / 4)) = floor(131072 / sqrt(8 + i)): the largest
// y with y * y * (8 + i) <= 2^34, found exactly in integers.
constexpr std::array<uint16_t, 8> BuildInvSqrtSeeds() {
    std::array<uint16_t, 8> table{};
    for (uint64_t i = 0; i < 8; ++i) {
        uint64_t y = 0;
        for (uint64_t bit = uint64_t{1} << 17; bit != 0; bit >>= 1) {
            const uint64_t candidate = y | bit;
            if (candidate * candidate * (8 + i) <= (uint64_t{1} << 34)) y = candidate;
        }
        table[i] = static_cast<uint16_t>(y);
    }
    return table;
}

}  // namespace

constexpr std::array<uint16_t, 1024> QuarterSineTable = BuildQuarterSine();
constexpr std::array<uint16_t, 8> InvSqrtSeedTable = BuildInvSqrtSeeds();

static_assert(QuarterSineTable[0] == 0 && QuarterSineTable[1023] == 65534);
static_assert(InvSqrtSeedTable[0] == 46340);

namespace {

// The angle in 1/65536 turns, after bringing a negative angle into the
// first positive turn.
int32_t AngleToTurns(int32_t angle) {
    if (angle < 0) {
        angle %= kFixedFullTurn;
        if (angle < 0) angle += kFixedFullTurn;
    }
    return FixedFromWide(int64_t{angle} * kFixedTurnScale);
}

// Sine of p / 65536 turns from the quarter-wave table.
int32_t SineOfTurns(int32_t p) {
    const int32_t q = p >> 4;  // 1/4096 turns
    int32_t i = q & 0x3FF;
    if (q & 0x400) i = 1023 - i;
    const int32_t value = QuarterSineTable[static_cast<std::size_t>(i)];
    return (q & 0x800) ? -value : value;
}

}  // namespace

int32_t FixedSin(int32_t angle) {
    return SineOfTurns(AngleToTurns(angle));
}

int32_t FixedCos(int32_t angle) {
    return SineOfTurns(AngleToTurns(angle) + 0x4000);
}

int32_t FixedInvSqrt(int32_t a) {
    if (a == 0) return 0x7FFFFFFF;
    if (a == 0x10000) return 0x10000;
    if (a < 0) return 0;
    const uint32_t ua = static_cast<uint32_t>(a);
    const int z = std::countl_zero(ua);
    const int below = 28 - z;
    const uint32_t index = below < 0 ? 0 : (ua >> below) & 7;
    int32_t y = int32_t{InvSqrtSeedTable[index]} * 2;
    const int e = z - 16;
    if (e <= 0) {
        y >>= (-e) >> 1;
    } else {
        y <<= (e >> 1) + (e & 1);
    }
    if (e & 1) y = FixedMul(y, 46340);  // 1 / sqrt(2)
    for (int step = 0; step < 3; ++step) {
        const int32_t t = FixedMul(y, a);
        const int32_t t2 = FixedMul(y, t);
        y = FixedMul(y >> 1, LowWord(0x30000 - int64_t{t2}));
    }
    return y;
}

int32_t FixedSqrt(int32_t a) {
    if (a < 0) return 0;
    // The start value (a + 1.0) / 2, formed in 64 bits so that arguments
    // near 2^31 do not wrap.
    int32_t x = static_cast<int32_t>((int64_t{a} + 0x10000) >> 1);
    for (int step = 0; step < 6; ++step) {
        int32_t q;
        const int32_t high = x >> 24;
        if (high != 0 && high != -1) {
            q = FixedMul(a >> 8, SeededReciprocal(x >> 8));
        } else {
            q = FixedMul(a, SeededReciprocal(x));
        }
        x = LowWord((int64_t{q} + x) >> 1);
    }
    return x;
}
