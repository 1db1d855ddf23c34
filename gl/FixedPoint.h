// Signed 16.16 fixed point: the number format of the GL front end, the
// geometry pipeline and the rasterizer (1.0 = 0x10000).
//
// Products are formed in 64 bits and shifted right by 16 once; the result is
// the low word of the shifted value (bits 16 to 47 of the product).
#pragma once

#include <cstdint>

constexpr int32_t kFixedOne = 0x10000;

// The low 32 bits of a 64-bit value, as a signed number.
constexpr int32_t LowWord(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value)));
}

// Bits 16 to 47 of a 64-bit value: (value >> 16), low word.
constexpr int32_t FixedFromWide(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value) >> 16));
}

// (a * b) >> 16 with a 64-bit product.
constexpr int32_t FixedMul(int32_t a, int32_t b) {
    return FixedFromWide(int64_t{a} * b);
}

// A whole number shifted left by 16 (the low word is kept).
constexpr int32_t IntToFixed(int32_t n) {
    return static_cast<int32_t>(static_cast<uint32_t>(n) << 16);
}

// A float as 16.16: f * 65536 in single precision, truncated toward zero.
// Values beyond the 16.16 range saturate at 0x7FFFFFFF and -0x80000000; a
// NaN gives 0.
constexpr int32_t FloatToFixed(float f) {
    if (!(f == f)) return 0;
    const float scaled = f * 65536.0f;
    if (scaled >= 2147483648.0f) return INT32_MAX;
    if (scaled <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(scaled);
}

// A signed 64-bit division truncated toward zero; the low word of the
// quotient. The caller guarantees a non-zero denominator.
constexpr int32_t FixedQuotient(int64_t numerator, int64_t denominator) {
    return LowWord(numerator / denominator);
}
