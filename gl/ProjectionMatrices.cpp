/*
 * Builds orthographic, frustum and perspective projection matrices in 16.16, indexing entries row
 * by row (index = row * 4 + column), as the translations at 3, 7 and 11 and the -1 at 14 show.
 * Each builder clears or resets the matrix first and falls back to the identity where a divisor
 * would be zero.
 */
#include "gl/ProjectionMatrices.h"

#include "gl/FixedTrig.h"

namespace {

// FixedQuotient(kTwoWide, w) yields 2/w in 16.16: width 4.0 (0x40000) gives 0x8000, which is 0.5.
constexpr int64_t kTwoWide = int64_t{2} << 32;  // 2.0 with 32 fraction bits
constexpr int64_t kFixedScale = 65536;          // a left shift by 16

// The 16.16 product of 2a and b kept in 64 bits: (2 a b) >> 16 = (a b) >> 15.
constexpr int64_t DoubledProduct(int64_t a, int64_t b) {
    // Example: f = 10.0 (655360) and n = 1.0 (65536) give 1310720, which is 20.0.
    return (a * b) >> 15;
}

}  // namespace

void MakeOrthoMatrix(FixedMatrix& out, int32_t l, int32_t r, int32_t b, int32_t t, int32_t n, int32_t f) {
    const int64_t width = int64_t{r} - l;
    const int64_t height = int64_t{t} - b;
    const int64_t depth = int64_t{f} - n;
    out = FixedMatrix{};
    // A zero extent would divide by zero below.
    if (width == 0 || height == 0 || depth == 0) {
        out = IdentityMatrix();
        return;
    }
    out[0] = FixedQuotient(kTwoWide, width);
    out[3] = FixedQuotient(-(int64_t{r} + l) * kFixedScale, width);
    out[5] = FixedQuotient(kTwoWide, height);
    out[7] = FixedQuotient(-(int64_t{t} + b) * kFixedScale, height);
    out[10] = FixedQuotient(-kTwoWide, depth);
    out[11] = FixedQuotient(-(int64_t{f} + n) * kFixedScale, depth);
    out[15] = kFixedOne;
}

void MakeFrustumMatrix(FixedMatrix& out, int32_t l, int32_t r, int32_t b, int32_t t, int32_t n, int32_t f) {
    const int64_t width = int64_t{r} - l;
    const int64_t height = int64_t{t} - b;
    const int64_t depth = int64_t{f} - n;
    out = FixedMatrix{};
    if (width == 0 || height == 0 || depth == 0) {
        out = IdentityMatrix();
        return;
    }
    const int64_t twoNear = 2 * int64_t{n} * kFixedScale;
    out[0] = FixedQuotient(twoNear, width);
    out[2] = FixedQuotient((int64_t{r} + l) * kFixedScale, width);
    out[5] = FixedQuotient(twoNear, height);
    out[6] = FixedQuotient((int64_t{t} + b) * kFixedScale, height);
    out[10] = FixedQuotient(-(int64_t{f} + n) * kFixedScale, depth);
    out[11] = FixedQuotient(-DoubledProduct(f, n) * kFixedScale, depth);
    out[14] = -kFixedOne;
    out[15] = 0;
}

void MakePerspectiveMatrix(FixedMatrix& out, int32_t fovy, int32_t aspect, int32_t n, int32_t f) {
    const int32_t half = fovy / 2;
    // 1143 is π/180 scaled by 65536 (0.017453 × 65536 is about 1143.8).
    const int32_t angle = FixedFromWide(int64_t{half} * 1143);  // degrees to radians
    const int32_t sine = FixedSin(angle);
    const int64_t depth = int64_t{f} - n;
    out = IdentityMatrix();
    // out is already the identity here, so an early return leaves it; a zero sine would make the
    // cotangent below divide by zero.
    if (depth == 0 || sine == 0 || aspect == 0) return;
    const int32_t cosine = FixedCos(angle);
    const int32_t cot = FixedQuotient(int64_t{cosine} * kFixedScale, sine);
    out[0] = FixedQuotient(int64_t{cot} * kFixedScale, aspect);
    out[5] = cot;
    out[10] = FixedQuotient(-(int64_t{f} + n) * kFixedScale, depth);
    out[11] = FixedQuotient(DoubledProduct(-int64_t{n}, f) * kFixedScale, depth);
    out[14] = -kFixedOne;
    out[15] = 0;
}
