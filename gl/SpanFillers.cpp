// The span fillers of the sixteen variants: one triangle row with
// perspective-correct varyings, recomputed through the reciprocal of the
// interpolated q at both ends of every run of 16 pixels and stepped
// linearly between them. Depth is linear in screen space.
#include <algorithm>

#include "gl/FixedPoint.h"
#include "gl/FixedReciprocal.h"
#include "gl/PixelRules.h"
#include "gl/Rasterizer.h"
#include "gl/VariantTraits.h"

namespace swr {

namespace {

// 32-bit two's-complement arithmetic, wrapping as the values do.
constexpr int32_t Add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t Sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t Times(int32_t k, int32_t a) {
    return static_cast<int32_t>(static_cast<uint32_t>(k) * static_cast<uint32_t>(a));
}
// Truncating division by 16 of a value that may be any 32-bit number.
constexpr int32_t DivideBy16(int32_t a) {
    return a / 16;
}

template <VertexFormat F, bool kDepth>
void DrawRun(const RenderContext& rc, int32_t rowStart, int32_t x, int32_t count, uint32_t z, int32_t sz,
             const int32_t* a, const int32_t* s) {
    constexpr int n = FormatVaryingCount(F);
    int32_t values[6 + 1] = {};
    for (int32_t k = 0; k < count; ++k) {
        for (int i = 0; i < n; ++i) values[i] = Add(a[i], Times(k, s[i]));
        const uint32_t depth = z + static_cast<uint32_t>(k) * static_cast<uint32_t>(sz);
        ShadePixel<F, kDepth>(rc, rowStart + x + k, depth, values);
    }
}

template <VertexFormat F, bool kDepth>
void FillSpan(const EdgeStepper& left, const EdgeStepper& right, int32_t clipX0, int32_t clipX1) {
    constexpr int n = FormatVaryingCount(F);
    const RenderContext& rc = g_renderContext;
    const int32_t rowStart = left.y * rc.pitch;
    const int32_t xEnd = std::min(right.x, clipX1);

    if constexpr (F == VertexFormat::Plain && !kDepth) {
        for (int32_t x = std::max(left.x, clipX0); x < xEnd; ++x) rc.colorBuffer[rowStart + x] = 0xFFFF;
        return;
    }

    const SpanGradients& g = *left.gradients;
    int32_t x = left.x;
    int32_t q = left.q;
    uint32_t z = left.z;
    int32_t p[6 + 1] = {};
    for (int i = 0; i < n; ++i) p[i] = left.p[i];
    if (x < clipX0) {
        const int32_t k = Sub(clipX0, x);
        q = Add(q, Times(k, g.dq));
        z += static_cast<uint32_t>(Times(k, g.dz));
        for (int i = 0; i < n; ++i) p[i] = Add(p[i], Times(k, g.dp[i]));
        x = clipX0;
    }

    int32_t a[6 + 1] = {};
    int32_t s[6 + 1] = {};
    // Full runs of 16 pixels (64-bit bound: x may lie far right of the end).
    while (int64_t{x} + 16 <= xEnd) {
        const int32_t q16 = Add(q, Times(16, g.dq));
        if constexpr (n > 0) {
            const int32_t w0 = FixedReciprocal(q);
            const int32_t w1 = FixedReciprocal(q16);
            for (int i = 0; i < n; ++i) {
                const int32_t p16 = Add(p[i], Times(16, g.dp[i]));
                a[i] = FixedMul(p[i], w0);
                s[i] = DivideBy16(Sub(FixedMul(p16, w1), a[i]));
                p[i] = p16;
            }
        }
        const int32_t sz = DivideBy16(Times(16, g.dz));
        DrawRun<F, kDepth>(rc, rowStart, x, 16, z, sz, a, s);
        q = q16;
        z += static_cast<uint32_t>(Times(16, g.dz));
        x += 16;
    }

    const int64_t rest = int64_t{xEnd} - x;
    if (rest <= 0) return;
    const int32_t count = static_cast<int32_t>(rest);  // 1 to 15
    const int32_t r = FixedReciprocal(count << 16);
    if constexpr (n > 0) {
        const int32_t w0 = FixedReciprocal(q);
        const int32_t w1 = FixedReciprocal(Add(q, Times(count, g.dq)));
        for (int i = 0; i < n; ++i) {
            a[i] = FixedMul(p[i], w0);
            const int32_t b = FixedMul(Add(p[i], Times(count, g.dp[i])), w1);
            s[i] = FixedMul(Sub(b, a[i]), r);
        }
    }
    const int32_t sz = FixedMul(Times(count, g.dz), r);
    DrawRun<F, kDepth>(rc, rowStart, x, count, z, sz, a, s);
}

}  // namespace

#define SWR_DEFINE_SPAN_FILLER(F, D)                                                                  \
    void RasterizerSubdivAffine::FillSpan_##F##_##D(const EdgeStepper& left, const EdgeStepper& right, \
                                                   int32_t clipX0, int32_t clipX1) {                  \
        FillSpan<SWR_FORMAT(F), SWR_DEPTH(D)>(left, right, clipX0, clipX1);                           \
    }
SWR_FOR_EACH_VARIANT(SWR_DEFINE_SPAN_FILLER)
#undef SWR_DEFINE_SPAN_FILLER

}  // namespace swr
