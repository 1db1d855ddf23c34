// 4 x 4 matrices of 16.16 values, row-major (row i, column j at 4i + j),
// translation in column 3.
#pragma once

#include <cstdint>

#include "gl/FixedPoint.h"

struct FixedMatrix {
    int32_t m[16];

    constexpr int32_t& operator[](int i) { return m[i]; }
    constexpr const int32_t& operator[](int i) const { return m[i]; }
    friend constexpr bool operator==(const FixedMatrix&, const FixedMatrix&) = default;
};

constexpr FixedMatrix IdentityMatrix() {
    FixedMatrix identity{};
    identity[0] = identity[5] = identity[10] = identity[15] = kFixedOne;
    return identity;
}

// Four products summed in 64 bits, then shifted right by 16 once. The sum is
// kept modulo 2^64, which leaves bits 16 to 47 (the result) exact.
constexpr int32_t FixedDot4(int32_t a0, int32_t b0, int32_t a1, int32_t b1, int32_t a2, int32_t b2,
                            int32_t a3, int32_t b3) {
    const uint64_t sum = static_cast<uint64_t>(int64_t{a0} * b0) + static_cast<uint64_t>(int64_t{a1} * b1) +
                         static_cast<uint64_t>(int64_t{a2} * b2) + static_cast<uint64_t>(int64_t{a3} * b3);
    return static_cast<int32_t>(static_cast<uint32_t>(sum >> 16));
}

// a x b: element (i, j) is row i of a dotted with column j of b.
FixedMatrix MultiplyFixedMatrices(const FixedMatrix& a, const FixedMatrix& b);

// The 16 floats of a matrix handed over column by column (row k, column j
// at 4j + k), each converted to 16.16.
FixedMatrix FixedMatrixFromColumns(const float* columns);
