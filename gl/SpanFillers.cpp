// The span fillers of the sixteen variants: one triangle row with
// perspective-correct varyings, recomputed through the reciprocal of the
// interpolated 1/w at both ends of every run of 16 pixels and stepped
// linearly between them. Depth is linear in screen space.
#include <algorithm>
#include <array>

#include "gl/FixedPoint.h"
#include "gl/FixedReciprocal.h"
#include "gl/PixelRules.h"
#include "gl/Rasterizer.h"
#include "gl/SpanDepthTest.h"
#include "gl/Unrolled.h"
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

// The varyings at pixel k of a run: start plus k steps (wrapping).
template <int n>
struct StepsFrom {
    const int32_t* start;
    const int32_t* step;
    void operator()(int32_t k, int32_t* v) const {
        Unrolled<n>([&](int i) { v[i] = WrapAdd(start[i], WrapMul(k, step[i])); });
    }
};

// The depth step a pixel of a full run: its 16-pixel change divided by 16.
uint32_t RunDepthStep(int32_t dz) {
    return static_cast<uint32_t>(WrapMul(kRunLength, dz) / kRunLength);
}

// FixedReciprocal(count << 16) for the lengths of a last, shorter run.
constexpr std::array<int32_t, kRunLength> BuildRunInverses() {
    std::array<int32_t, kRunLength> inverses{};
    for (int32_t count = 1; count < kRunLength; ++count) inverses[count] = FixedReciprocal(count << 16);
    return inverses;
}
constexpr std::array<int32_t, kRunLength> kRunInverse = BuildRunInverses();

// The depth step a pixel of the last run of count pixels: its change times
// `inverse`, the reciprocal of count.
uint32_t LastRunDepthStep(int32_t count, int32_t dz, int32_t inverse) {
    return static_cast<uint32_t>(FixedMul(WrapMul(count, dz), inverse));
}

// The length of the last, shorter run of a span of columns x up to xEnd
// (0 when the span is whole runs).
int32_t LastRunLength(int32_t x, int32_t xEnd) {
    return static_cast<int32_t>((int64_t{xEnd} - x) % kRunLength);
}

}  // namespace

bool SpanBehindStoredDepth(const uint16_t* depthRow, int32_t x, int32_t xEnd, uint32_t z, int32_t dz) {
    // Mostly the first pixel decides.
    if (!BehindStoredDepth(depthRow + x, z)) return false;
    const int32_t count = LastRunLength(x, xEnd);
    const uint32_t zStep = RunDepthStep(dz);
    for (; int64_t{x} + kRunLength <= xEnd; x += kRunLength) {
        uint32_t pixelZ = z;
        for (int32_t k = 0; k < kRunLength; ++k, pixelZ += zStep) {
            if (!BehindStoredDepth(depthRow + x + k, pixelZ)) return false;
        }
        z += static_cast<uint32_t>(WrapMul(kRunLength, dz));
    }
    const uint32_t zLastStep = LastRunDepthStep(count, dz, kRunInverse[count]);
    for (; x < xEnd; ++x, z += zLastStep) {
        if (!BehindStoredDepth(depthRow + x, z)) return false;
    }
    return true;
}

namespace {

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
    if constexpr (kDepth) {
        if (SpanBehindStoredDepth(target.depth + rowStart, cursor.x, xEnd, cursor.z, dz)) return;
    }
    // Full runs of 16 pixels, then a last, shorter run of `count` pixels
    // whose steps are scaled by `inverse`, the reciprocal of its length.
    const int32_t count = LastRunLength(cursor.x, xEnd);
    const int32_t inverse = kRunInverse[count];
    const uint32_t zLastStep = LastRunDepthStep(count, dz, inverse);
    // start: the varyings at the start of the run, end: at its end, step:
    // their change a pixel.
    int32_t start[n + 1] = {}, end[n + 1] = {}, step[n + 1] = {};
    cursor.Varyings(start);
    // 64-bit bound: x may lie far right of the end.
    const uint32_t zStep = RunDepthStep(dz);
    while (int64_t{cursor.x} + kRunLength <= xEnd) {
        const uint32_t z = cursor.z;
        cursor.Advance(kRunLength);
        cursor.Varyings(end);
        for (int i = 0; i < n; ++i) step[i] = WrapSub(end[i], start[i]) / kRunLength;
        ShadeRun<F, kDepth>(target, rowStart + cursor.x, kRunLength, z, zStep, StepsFrom<n>{start, step}, step);
        for (int i = 0; i < n; ++i) start[i] = end[i];
        cursor.x += kRunLength;
    }
    if (count == 0) return;
    SpanCursor<n> last = cursor;
    last.Advance(count);
    last.Varyings(end);
    for (int i = 0; i < n; ++i) step[i] = FixedMul(WrapSub(end[i], start[i]), inverse);
    ShadeRun<F, kDepth>(target, rowStart + cursor.x, count, cursor.z, zLastStep, StepsFrom<n>{start, step}, step);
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
