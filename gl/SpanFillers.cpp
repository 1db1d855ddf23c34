// The span fillers of the sixteen variants: one triangle row with
// perspective-correct varyings, recomputed through the reciprocal of the
// interpolated 1/w at both ends of every run of 16 pixels and stepped
// linearly between them. Depth is linear in screen space.
#include <algorithm>

#include "gl/FixedPoint.h"
#include "gl/FixedReciprocal.h"
#include "gl/PixelRules.h"
#include "gl/Rasterizer.h"
#include "gl/VariantTraits.h"
#include "gl/WrappingMath.h"

namespace swr {

namespace {

constexpr int kRunLength = 16;

// The reciprocal is valid from 8 on; an interpolated 1/w that rounding
// brought below (or a w beyond 8192.0) is taken as 8.
int32_t WFromReciprocal(int32_t reciprocalW) {
    return FixedReciprocal(std::max(reciprocalW, 8));
}

// count pixels from index on: values start at `start` and grow by `step`
// each pixel (32-bit, wrapping), depth likewise.
template <VertexFormat F, bool kDepth>
void DrawRun(const ShadeTarget& target, int32_t index, int32_t count, uint32_t z, uint32_t zStep, const int32_t* start,
             const int32_t* step) {
    constexpr int n = FormatVaryingCount(F);
    int32_t values[n + 1];
    for (int i = 0; i < n; ++i) values[i] = start[i];
    for (int32_t k = 0; k < count; ++k) {
        ShadePixel<F, kDepth>(target, index + k, z, values);
        z += zStep;
        for (int i = 0; i < n; ++i) values[i] = WrapAdd(values[i], step[i]);
    }
}

// Where the span has got to: column x and the values there, 1/w (q), z and
// each varying times 1/w, all linear along the row.
template <int n>
struct SpanCursor {
    SpanCursor(const EdgeStepper& left, int32_t clipX0) : gradient(left.gradients) {
        x = left.x;
        q = left.values[kSlotReciprocalW];
        z = static_cast<uint32_t>(left.values[kSlotDepth]);
        for (int i = 0; i < n; ++i) p[i] = left.values[kSlotFirstVarying + i];
        if (x < clipX0) {
            Advance(WrapSub(clipX0, x));
            x = clipX0;
        }
    }
    // count columns on (x stays: the caller moves it).
    void Advance(int32_t count) {
        q = WrapAdd(q, WrapMul(count, gradient[kSlotReciprocalW]));
        z += static_cast<uint32_t>(WrapMul(count, gradient[kSlotDepth]));
        for (int i = 0; i < n; ++i) p[i] = WrapAdd(p[i], WrapMul(count, gradient[kSlotFirstVarying + i]));
    }
    // The varyings themselves, through the reciprocal of 1/w.
    void Varyings(int32_t* out) const {
        if constexpr (n > 0) {
            const int32_t w = WFromReciprocal(q);
            for (int i = 0; i < n; ++i) out[i] = FixedMul(p[i], w);
        }
    }

    const int32_t* gradient;
    int32_t x;
    int32_t q;
    uint32_t z;
    int32_t p[n + 1];
};

template <VertexFormat F, bool kDepth>
void FillSpan(const EdgeStepper& left, const EdgeStepper& right, int32_t clipX0, int32_t clipX1) {
    constexpr int n = FormatVaryingCount(F);
    const ShadeTarget target(g_renderContext);
    const int32_t rowStart = left.y * g_renderContext.pitch;
    const int32_t xEnd = std::min(right.x, clipX1);
    if constexpr (F == VertexFormat::Plain && !kDepth) {
        for (int32_t x = std::max(left.x, clipX0); x < xEnd; ++x) target.color[rowStart + x] = 0xFFFF;
        return;
    }

    SpanCursor<n> cursor(left, clipX0);
    if (cursor.x >= xEnd) return;
    const int32_t dz = kDepth ? left.gradients[kSlotDepth] : 0;
    // start: the varyings at the start of the run, end: at its end, step:
    // their change a pixel.
    int32_t start[n + 1] = {}, end[n + 1] = {}, step[n + 1] = {};
    cursor.Varyings(start);
    // Full runs of 16 pixels (64-bit bound: x may lie far right of the end).
    const uint32_t zStep = static_cast<uint32_t>(WrapMul(kRunLength, dz) / kRunLength);
    while (int64_t{cursor.x} + kRunLength <= xEnd) {
        const uint32_t z = cursor.z;
        cursor.Advance(kRunLength);
        cursor.Varyings(end);
        for (int i = 0; i < n; ++i) step[i] = WrapSub(end[i], start[i]) / kRunLength;
        DrawRun<F, kDepth>(target, rowStart + cursor.x, kRunLength, z, zStep, start, step);
        for (int i = 0; i < n; ++i) start[i] = end[i];
        cursor.x += kRunLength;
    }

    // The last, shorter run: its steps scaled by the reciprocal of its length.
    const int64_t rest = int64_t{xEnd} - cursor.x;
    if (rest <= 0) return;
    const int32_t count = static_cast<int32_t>(rest);  // 1 to 15
    const int32_t inverse = FixedReciprocal(count << 16);
    SpanCursor<n> last = cursor;
    last.Advance(count);
    last.Varyings(end);
    for (int i = 0; i < n; ++i) step[i] = FixedMul(WrapSub(end[i], start[i]), inverse);
    const uint32_t zLastStep = static_cast<uint32_t>(FixedMul(WrapMul(count, dz), inverse));
    DrawRun<F, kDepth>(target, rowStart + cursor.x, count, cursor.z, zLastStep, start, step);
}

}  // namespace

#define SWR_DEFINE_SPAN_FILLER(F, D)                                                                                   \
    void RasterizerSubdivAffine::FillSpan_##F##_##D(const EdgeStepper& left, const EdgeStepper& right, int32_t clipX0, \
                                                    int32_t clipX1) {                                                  \
        FillSpan<SWR_FORMAT(F), SWR_DEPTH(D)>(left, right, clipX0, clipX1);                                            \
    }
SWR_FOR_EACH_VARIANT(SWR_DEFINE_SPAN_FILLER)
#undef SWR_DEFINE_SPAN_FILLER

}  // namespace swr
