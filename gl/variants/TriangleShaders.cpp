// The triangle shaders of the sixteen variants: one template over vertex
// format and depth mode. After the shared set-up (TriangleSetup.h) a
// triangle takes one of two paths:
//
// - the inline affine path: z and the varyings are interpolated linearly in
//   screen space and every row is filled here, pixel by pixel;
// - the span path (while the rasterizer's span-path flag is set): 1/w, z and
//   each varying times 1/w are taken at the left edge of every row, which
//   is handed to the variant's span filler, which corrects for perspective.
//
// Both walk the rows of the upper part (top to middle vertex) and of the
// lower part (middle to bottom vertex) between the long edge and the short
// edge of the part. Rows above the clip rectangle are passed over in one
// closed-form jump and the walk ends at its last row, so the cost does not
// depend on how far the triangle reaches outside it.
#include <algorithm>
#include <utility>

#include "gl/FixedDivision.h"
#include "gl/FixedPoint.h"
#include "gl/FixedReciprocal.h"
#include "gl/PixelRules.h"
#include "gl/Rasterizer.h"
#include "gl/Unrolled.h"
#include "gl/VariantTraits.h"
#include "gl/WrappingMath.h"
#include "gl/variants/TriangleSetup.h"

namespace swr {

namespace {

// The span filler of each variant.
template <VertexFormat F, bool kDepth>
struct SpanFillerOf;
#define SWR_SPAN_FILLER_OF(F, D)                                                   \
    template <>                                                                    \
    struct SpanFillerOf<SWR_FORMAT(F), SWR_DEPTH(D)> {                             \
        static constexpr auto kFill = &RasterizerSubdivAffine::FillSpan_##F##_##D; \
    };
SWR_FOR_EACH_VARIANT(SWR_SPAN_FILLER_OF)
#undef SWR_SPAN_FILLER_OF

// Calls fn(slot) for every slot whose bit is set in kSlots, unrolled.
template <uint32_t kSlots, typename Fn>
inline void ForEachSlot(Fn&& fn) {
    [&]<int... S>(std::integer_sequence<int, S...>) {
        ((((kSlots >> S) & 1u) != 0 ? fn(S) : void()), ...);
    }
    (std::make_integer_sequence<int, kEdgeSlots>{});
}

// The slots a variant interpolates on one path (gl/Rasterizer.h).
template <VertexFormat F, bool kDepth, bool kSpan>
constexpr uint32_t kSlotsOf = ((kSpan && FormatVaryingCount(F) > 0) ? 1u << kSlotReciprocalW : 0u) |
                              (kDepth ? 1u << kSlotDepth : 0u) |
                              (((1u << FormatVaryingCount(F)) - 1u) << kSlotFirstVarying);

// The gradient table: x gradients of every slot, then y gradients.
// Only the slots a path interpolates are set; the span path zeroes the rest,
// which its filler reads whatever the format.
struct GradientTable {
    int32_t x[kEdgeSlots];
    int32_t y[kEdgeSlots];
};
static_assert(sizeof(GradientTable) == 2 * kEdgeSlots * sizeof(int32_t), "the y gradients follow the x gradients");

// The values of one part of the triangle as a plane: slot s holds
// base[s] + x * gx[s] + y * gy[s] (wrapping) at pixel (x, y). That is the
// value the walk would reach by stepping from the part's first pixel on the
// left edge, a row at a time, by the row step plus one column step for every
// extra column (the same sum modulo 2^32).
struct PartPlane {
    int32_t base[kEdgeSlots];
};

// The plane of a part whose left edge starts at its first pixel (x, first
// row) with the values of the upper vertex carried there by the gradients.
template <uint32_t kSlots>
void PreparePlane(PartPlane& plane, const EdgeWalk& edge, const PipelineVertex& upper, const int32_t* upperValues,
                  const GradientTable& g) {
    const int32_t dX = WrapSub(WrapMul(16, edge.x), upper.x);
    const int32_t dY = static_cast<int32_t>(16 * int64_t{edge.y} - upper.y);  // 0 to 15
    ForEachSlot<kSlots>([&](int s) {
        const int32_t first =
            WrapAdd(upperValues[s], WrapAdd(WrapMul(g.x[s], dX) >> 4, WrapMul(g.y[s], dY) >> 4));
        plane.base[s] = WrapSub(first, WrapAdd(WrapMul(edge.x, g.x[s]), WrapMul(edge.y, g.y[s])));
    });
}

// Draws one row y from the left edge's x to (not including) the right
// edge's, by the inline path or the span filler, with the values of the
// current part's plane.
template <VertexFormat F, bool kDepth, bool kSpan>
struct RowFiller {
    static constexpr uint32_t kSlots = kSlotsOf<F, kDepth, kSpan>;

    const ShadeTarget& target;
    const GradientTable& g;
    const PartPlane* plane;
    int32_t pitch;
    int32_t clipX0;
    int32_t clipX1;
    // The span path's edges as its filler reads them.
    EdgeStepper* spanLeft;
    EdgeStepper* spanRight;

    int32_t ValueAt(int s, int32_t x, int32_t y) const {
        return WrapAdd(plane->base[s], WrapAdd(WrapMul(x, g.x[s]), WrapMul(y, g.y[s])));
    }

    void operator()(int32_t y, int32_t leftX, int32_t rightX) const {
        if constexpr (kSpan) {
            spanLeft->x = leftX;
            spanLeft->y = y;
            ForEachSlot<kSlots>([&](int s) { spanLeft->values[s] = ValueAt(s, leftX, y); });
            spanRight->x = rightX;
            SpanFillerOf<F, kDepth>::kFill(*spanLeft, *spanRight, clipX0, clipX1);
        } else {
            // Columns max(left x, clip x0) up to, not including, min(right
            // x, clip x1).
            const int32_t x = std::max(leftX, clipX0);
            const int32_t xEnd = std::min(rightX, clipX1);
            if (x >= xEnd) return;
            const uint32_t z = kDepth ? static_cast<uint32_t>(ValueAt(kSlotDepth, x, y)) : 0u;
            const uint32_t dz = kDepth ? static_cast<uint32_t>(g.x[kSlotDepth]) : 0u;
            const auto startAt = [&](int32_t k, int32_t* v) {
                Unrolled<FormatVaryingCount(F)>(
                    [&](int i) { v[i] = ValueAt(kSlotFirstVarying + i, WrapAdd(x, k), y); });
            };
            ShadeRun<F, kDepth>(target, y * pitch + x, xEnd - x, z, dz, startAt, g.x + kSlotFirstVarying);
        }
    }
};

// Walks the rows of one part between its left and right edge, both at the
// part's first row. False when the walk has reached the clip rectangle's
// last row, so no later part can draw.
template <typename FillRow>
bool WalkPart(const RasterizerTemplateShaderBase& r, EdgeWalk& left, EdgeWalk& right, int32_t rows,
              const FillRow& fillRow) {
    if (left.y < r.clipY0) {
        const int32_t skipped = static_cast<int32_t>(std::min<int64_t>(rows, int64_t{r.clipY0} - left.y));
        JumpEdge(left, skipped);
        JumpEdge(right, skipped);
        rows -= skipped;
    }
    const int64_t visible = std::min<int64_t>(rows, int64_t{r.clipY1} - left.y);
    // Stepped as locals, which the row fills cannot change.
    EdgeWalk l = left, rr = right;
    const int32_t rowOffset = r.rowOffset, rowMask = r.rowMask;
    for (int64_t i = 0; i < visible; ++i) {
        if ((WrapAdd(l.y, rowOffset) & rowMask) == 0) fillRow(l.y, l.x, rr.x);
        StepEdge(l);
        StepEdge(rr);
    }
    left = l;
    right = rr;
    return visible >= rows;
}

template <VertexFormat F, bool kDepth, bool kSpan>
void WalkTriangle(const RasterizerSubdivAffine& r, const TriangleFrame& f) {
    constexpr int n = FormatVaryingCount(F);
    constexpr uint32_t kSlots = kSlotsOf<F, kDepth, kSpan>;

    // The values of every slot at the three vertices, and their gradients.
    GradientTable g;
    if constexpr (kSpan) g = GradientTable{};
    int32_t at[3][kEdgeSlots];
    if constexpr (kSlots != 0) {
        for (int v = 0; v < 3; ++v) {
            const PipelineVertex& p = *f.vertex[v];
            if constexpr (kDepth) at[v][kSlotDepth] = p.z;
            if constexpr (kSpan && n > 0) {
                const int32_t reciprocalW = FixedReciprocal(p.w);
                at[v][kSlotReciprocalW] = reciprocalW;
                for (int k = 0; k < n; ++k) at[v][kSlotFirstVarying + k] = FixedMul(p.varyings[k], reciprocalW);
            } else {
                for (int k = 0; k < n; ++k) at[v][kSlotFirstVarying + k] = p.varyings[k];
            }
        }
        const int32_t reciprocal = FixedReciprocal824(f.area);
        ForEachSlot<kSlots>([&](int s) {
            const PlaneGradient gradient = GradientOf(f, reciprocal, at[0][s], at[1][s], at[2][s]);
            g.x[s] = gradient.x;
            g.y[s] = gradient.y;
        });
    }

    // E1 top to middle, E2 top to bottom (the long edge), E3 middle to bottom.
    const PipelineVertex& top = *f.vertex[f.top];
    const PipelineVertex& middle = *f.vertex[f.middle];
    const PipelineVertex& bottom = *f.vertex[f.bottom];
    EdgeWalk e1, e2, e3;
    if (!SetUpEdge(e2, top.x, top.y, bottom.x, bottom.y)) return;
    SetUpEdge(e1, top.x, top.y, middle.x, middle.y);
    SetUpEdge(e3, middle.x, middle.y, bottom.x, bottom.y);

    const ShadeTarget target(g_renderContext);
    PartPlane plane;
    // The plane is that of the left edge's first pixel: E2 is left in both
    // parts, or E1 in the upper and E3 in the lower part.
    const auto walkParts = [&](const RowFiller<F, kDepth, kSpan>& fill) {
        if (e1.rowsLeft > 0) {
            EdgeWalk& upperLeft = f.middleLeft ? e1 : e2;
            EdgeWalk& upperRight = f.middleLeft ? e2 : e1;
            if constexpr (kSlots != 0) PreparePlane<kSlots>(plane, upperLeft, top, at[f.top], g);
            if (!WalkPart(r, upperLeft, upperRight, e1.rowsLeft, fill)) return;
        } else if constexpr (kSlots != 0) {
            if (!f.middleLeft) PreparePlane<kSlots>(plane, e2, top, at[f.top], g);
        }
        if (e3.rowsLeft > 0) {
            if (f.middleLeft) {
                if constexpr (kSlots != 0) PreparePlane<kSlots>(plane, e3, middle, at[f.middle], g);
                WalkPart(r, e3, e2, e3.rowsLeft, fill);
            } else {
                WalkPart(r, e2, e3, e3.rowsLeft, fill);
            }
        }
    };
    const int32_t pitch = g_renderContext.pitch;
    if constexpr (kSpan) {
        EdgeStepper spanLeft, spanRight;
        spanLeft.gradients = g.x;
        walkParts({target, g, &plane, pitch, r.clipX0, r.clipX1, &spanLeft, &spanRight});
    } else {
        walkParts({target, g, &plane, pitch, r.clipX0, r.clipX1, nullptr, nullptr});
    }
}

template <VertexFormat F, bool kDepth>
void DrawTriangleOf(const RasterizerSubdivAffine& r, const PipelineVertex* p0, const PipelineVertex* p1,
                    const PipelineVertex* p2) {
    TriangleFrame frame;
    if (!FrameTriangle(r, p0, p1, p2, &frame)) return;
    if (r.spanPathEnabled != 0 && frame.area >= r.spanMinArea) {
        WalkTriangle<F, kDepth, true>(r, frame);
    } else {
        WalkTriangle<F, kDepth, false>(r, frame);
    }
}

}  // namespace

#define SWR_DEFINE_TRIANGLE_SHADER(F, D)                                                                    \
    void RasterizerSubdivAffine::DrawTriangle_##F##_##D(const PipelineVertex* p0, const PipelineVertex* p1, \
                                                        const PipelineVertex* p2) {                         \
        DrawTriangleOf<SWR_FORMAT(F), SWR_DEPTH(D)>(*this, p0, p1, p2);                                     \
    }
SWR_FOR_EACH_VARIANT(SWR_DEFINE_TRIANGLE_SHADER)
#undef SWR_DEFINE_TRIANGLE_SHADER

}  // namespace swr
