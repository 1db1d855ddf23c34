/*
 * Divides the magnitude by binary long division, then corrects the quotient and remainder for a
 * negative dividend so that both follow floor rounding.
 */
#include "gl/FixedDivision.h"

void FloorDivMod(int32_t n, int32_t d, int32_t* q, int32_t* r) {
    if (d <= 0) {
        *q = 0;
        *r = 0;
        return;
    }
    // Shift-and-subtract division of |n| by d.
    const uint32_t dividend = n < 0 ? 0u - static_cast<uint32_t>(n) : static_cast<uint32_t>(n);
    uint32_t divisor = static_cast<uint32_t>(d);
    uint32_t bit = 1;
    // Shifts the divisor up until it reaches the dividend or its top bit; bit tracks the quotient
    // bit that the shifted divisor stands for.
    while (divisor < dividend && (divisor & 0x80000000u) == 0) {
        divisor <<= 1;
        bit <<= 1;
    }
    uint32_t quotient = 0;
    uint32_t rest = dividend;
    while (bit != 0) {
        if (rest >= divisor) {
            rest -= divisor;
            quotient |= bit;
        }
        divisor >>= 1;
        bit >>= 1;
    }
    // For n = -7 and d = 3, the magnitude gives quotient 2 and rest 1, so q = -3 and r = 3 - 1 =
    // 2.
    if (n >= 0) {
        *q = static_cast<int32_t>(quotient);
        *r = static_cast<int32_t>(rest);
    } else if (rest == 0) {
        *q = static_cast<int32_t>(0u - quotient);
        *r = 0;
    } else {
        *q = static_cast<int32_t>(0u - quotient - 1u);
        *r = static_cast<int32_t>(static_cast<uint32_t>(d) - rest);
    }
}
