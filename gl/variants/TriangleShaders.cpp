// The triangle shaders of the sixteen variants: one template over vertex
// format and depth mode. After the shared set-up (TriangleSetup.h) a
// triangle takes one of two paths:
//
// - the inline affine path: z and the varyings are interpolated linearly in
//   screen space and every row is filled here, pixel by pixel;
// - the span path (while the rasterizer's span-path flag is set): 1/w, z and
//   each varying times 1/w are carried down the left edge and every row is
//   handed to the variant's span filler, which corrects for perspective.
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
struct GradientTable {
    int32_t x[kEdgeSlots] = {};
    int32_t y[kEdgeSlots] = {};
};
static_assert(sizeof(GradientTable) == 2 * kEdgeSlots * sizeof(int32_t), "the y gradients follow the x gradients");

template <uint32_t kSlots>
inline void StepLeftEdge(EdgeStepper& edge, const int32_t* gx) {
    const bool extraColumn = StepEdge(edge);
    ForEachSlot<kSlots>([&](int s) {
        edge.values[s] = WrapAdd(edge.values[s], edge.rowSteps[s]);
        if (extraColumn) edge.values[s] = WrapAdd(edge.values[s], gx[s]);
    });
}

template <uint32_t kSlots>
inline void JumpLeftEdge(EdgeStepper& edge, int32_t rows, const int32_t* gx) {
    const int32_t extraColumns = JumpEdge(edge, rows);
    ForEachSlot<kSlots>([&](int s) {
        edge.values[s] =
            WrapAdd(edge.values[s], WrapAdd(WrapMul(rows, edge.rowSteps[s]), WrapMul(extraColumns, gx[s])));
    });
}

// The edge's values at its first pixel (x, first row), from its upper
// vertex's values, and their steps per row.
template <uint32_t kSlots>
void PrepareEdgeValues(EdgeStepper& edge, const PipelineVertex& upper, const int32_t* upperValues,
                       const GradientTable& g) {
    const int32_t dX = WrapSub(WrapMul(16, edge.x), upper.x);
    const int32_t dY = static_cast<int32_t>(16 * int64_t{edge.y} - upper.y);  // 0 to 15
    ForEachSlot<kSlots>([&](int s) {
        edge.values[s] = WrapAdd(upperValues[s], WrapAdd(WrapMul(g.x[s], dX) >> 4, WrapMul(g.y[s], dY) >> 4));
        edge.rowSteps[s] = WrapAdd(WrapMul(g.x[s], edge.xStep), g.y[s]);
    });
    edge.gradients = g.x;
}

// One row of the inline path: columns max(left x, clip x0) up to, not
// including, min(right x, clip x1), values stepped by their x gradients.
template <VertexFormat F, bool kDepth>
void FillInlineRow(const ShadeTarget& target, int32_t pitch, const EdgeStepper& left, const EdgeStepper& right,
                   int32_t clipX0, int32_t clipX1, const int32_t* gx) {
    constexpr uint32_t kSlots = kSlotsOf<F, kDepth, false>;
    const int32_t xEnd = std::min(right.x, clipX1);
    int32_t x = left.x;
    int32_t values[kEdgeSlots];
    ForEachSlot<kSlots>([&](int s) { values[s] = left.values[s]; });
    if (x < clipX0) {
        const int32_t skipped = WrapSub(clipX0, x);
        ForEachSlot<kSlots>([&](int s) { values[s] = WrapAdd(values[s], WrapMul(skipped, gx[s])); });
        x = clipX0;
    }
    if (x >= xEnd) return;
    int32_t index = left.y * pitch + x;
    for (int32_t n = xEnd - x; n > 0; --n, ++index) {
        const uint32_t z = kDepth ? static_cast<uint32_t>(values[kSlotDepth]) : 0u;
        ShadePixel<F, kDepth>(target, index, z, values + kSlotFirstVarying);
        ForEachSlot<kSlots>([&](int s) { values[s] = WrapAdd(values[s], gx[s]); });
    }
}

// Draws one row of a triangle, by the inline path or the span filler.
template <VertexFormat F, bool kDepth, bool kSpan>
struct RowFiller {
    ShadeTarget target;
    int32_t pitch;
    int32_t clipX0;
    int32_t clipX1;
    const int32_t* gx;

    void operator()(const EdgeStepper& left, const EdgeStepper& right) const {
        if constexpr (kSpan) {
            SpanFillerOf<F, kDepth>::kFill(left, right, clipX0, clipX1);
        } else {
            FillInlineRow<F, kDepth>(target, pitch, left, right, clipX0, clipX1, gx);
        }
    }
};

// Walks the rows of one part between its left and right edge, both at the
// part's first row. False when the walk has reached the clip rectangle's
// last row, so no later part can draw.
template <uint32_t kSlots, typename FillRow>
bool WalkPart(const RasterizerTemplateShaderBase& r, EdgeStepper& left, EdgeStepper& right, int32_t rows,
              const int32_t* gx, const FillRow& fillRow) {
    if (left.y < r.clipY0) {
        const int32_t skipped = static_cast<int32_t>(std::min<int64_t>(rows, int64_t{r.clipY0} - left.y));
        JumpLeftEdge<kSlots>(left, skipped, gx);
        JumpEdge(right, skipped);
        rows -= skipped;
    }
    const int64_t visible = std::min<int64_t>(rows, int64_t{r.clipY1} - left.y);
    for (int64_t i = 0; i < visible; ++i) {
        if ((WrapAdd(left.y, r.rowOffset) & r.rowMask) == 0) fillRow(left, right);
        StepLeftEdge<kSlots>(left, gx);
        StepEdge(right);
    }
    return visible >= rows;
}

template <VertexFormat F, bool kDepth, bool kSpan>
void WalkTriangle(const RasterizerSubdivAffine& r, const TriangleFrame& f) {
    constexpr int n = FormatVaryingCount(F);
    constexpr uint32_t kSlots = kSlotsOf<F, kDepth, kSpan>;

    // The values of every slot at the three vertices, and their gradients.
    GradientTable g;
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
    EdgeStepper e1, e2, e3;
    if (!SetUpEdge(e2, top.x, top.y, bottom.x, bottom.y)) return;
    SetUpEdge(e1, top.x, top.y, middle.x, middle.y);
    SetUpEdge(e3, middle.x, middle.y, bottom.x, bottom.y);
    if constexpr (kSlots != 0) {
        // Only a left edge uses its values: E2 is left in both parts or in none.
        if (f.middleLeft) {
            if (e1.rowsLeft > 0) PrepareEdgeValues<kSlots>(e1, top, at[f.top], g);
            if (e3.rowsLeft > 0) PrepareEdgeValues<kSlots>(e3, middle, at[f.middle], g);
        } else {
            PrepareEdgeValues<kSlots>(e2, top, at[f.top], g);
        }
    }

    RowFiller<F, kDepth, kSpan> fill{ShadeTarget(g_renderContext), g_renderContext.pitch, r.clipX0, r.clipX1, g.x};
    EdgeStepper& upperLeft = f.middleLeft ? e1 : e2;
    EdgeStepper& upperRight = f.middleLeft ? e2 : e1;
    if (e1.rowsLeft > 0 && !WalkPart<kSlots>(r, upperLeft, upperRight, e1.rowsLeft, g.x, fill)) return;
    EdgeStepper& lowerLeft = f.middleLeft ? e3 : e2;
    EdgeStepper& lowerRight = f.middleLeft ? e2 : e3;
    if (e3.rowsLeft > 0) WalkPart<kSlots>(r, lowerLeft, lowerRight, e3.rowsLeft, g.x, fill);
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
