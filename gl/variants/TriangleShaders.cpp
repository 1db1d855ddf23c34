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
#include <type_traits>
#include <utility>

#include "gl/FixedPoint.h"
#include "gl/FixedReciprocal.h"
#include "gl/PixelRules.h"
#include "gl/Rasterizer.h"
#include "gl/SpanDepthTest.h"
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

// The plane of a part whose left edge starts at its first pixel (x, y) with
// the values of the upper vertex carried there by the gradients.
template <uint32_t kSlots>
[[gnu::always_inline]] inline void PreparePlane(PartPlane& plane, int32_t x, int32_t y, const PipelineVertex& upper,
                                                const int32_t* upperValues, const GradientTable& g) {
    const int32_t dX = WrapSub(WrapMul(16, x), upper.x);
    const int32_t dY = static_cast<int32_t>(16 * int64_t{y} - upper.y);  // 0 to 15
    ForEachSlot<kSlots>([&](int s) {
        const int32_t first = WrapAdd(upperValues[s], WrapAdd(WrapMul(g.x[s], dX) >> 4, WrapMul(g.y[s], dY) >> 4));
        plane.base[s] = WrapSub(first, WrapAdd(WrapMul(x, g.x[s]), WrapMul(y, g.y[s])));
    });
}

// One triangle on one path. Depth and the interpolated values are planes
// over the part being walked (PartPlane). On the inline path each row is
// filled here pixel by pixel; on the span path it goes to the variant's span
// filler with every value at the row's left edge. On the inline path of the
// Z variants the varyings' gradients and planes are worked out only when a
// pixel first passes the depth test, so a triangle wholly behind what is
// already drawn costs its depth values alone.
template <VertexFormat F, bool kDepth, bool kSpan>
class TriangleWalk {
    static constexpr int n = FormatVaryingCount(F);
    static constexpr uint32_t kDepthSlots = kDepth ? 1u << kSlotDepth : 0u;
    // The span path interpolates 1/w and each varying times 1/w.
    static constexpr uint32_t kVaryingSlots =
        ((kSpan && n > 0) ? 1u << kSlotReciprocalW : 0u) | (((1u << n) - 1u) << kSlotFirstVarying);
    static constexpr bool kDeferVaryings = kDepth && n > 0;

    // What the span path keeps besides: the values of every slot at the
    // three vertices, and the edges as its filler reads them.
    struct SpanState {
        int32_t values[3][kEdgeSlots];
        EdgeStepper left;
        EdgeStepper right;
    };
    struct NoSpanState {};

public:
    TriangleWalk(const RasterizerSubdivAffine& r, const TriangleFrame& f)
        : r_(r), f_(f), target_(g_renderContext), pitch_(g_renderContext.pitch) {
        if constexpr (kSpan) {
            g_ = GradientTable{};  // the filler reads every slot
            span_.left.gradients = g_.x;
            if constexpr (!kDeferVaryings) SetSpanValues();
        }
    }

    void Draw() {
        const PipelineVertex& top = *f_.vertex[f_.top];
        const PipelineVertex& middle = *f_.vertex[f_.middle];
        const PipelineVertex& bottom = *f_.vertex[f_.bottom];
        // E1 top to middle, E2 top to bottom (the long edge), E3 middle to
        // bottom.
        EdgeWalk e1, e2, e3;
        if (!SetUpEdge(e2, top.x, top.y, bottom.x, bottom.y)) return;
        SetUpEdge(e1, top.x, top.y, middle.x, middle.y);
        SetUpEdge(e3, middle.x, middle.y, bottom.x, bottom.y);

        SetGradients<kDepthSlots | (kDeferVaryings ? 0u : kVaryingSlots)>();

        // The plane is that of the left edge's first pixel: E2 is left in
        // both parts, or E1 in the upper and E3 in the lower part.
        if (e1.rowsLeft > 0) {
            EdgeWalk& left = f_.middleLeft ? e1 : e2;
            EdgeWalk& right = f_.middleLeft ? e2 : e1;
            BeginPart(left, f_.top);
            if (!WalkPart(left, right, e1.rowsLeft)) return;
        } else if (!f_.middleLeft) {
            BeginPart(e2, f_.top);
        }
        if (e3.rowsLeft > 0) {
            if (f_.middleLeft) {
                BeginPart(e3, f_.middle);
                WalkPart(e3, e2, e3.rowsLeft);
            } else {
                WalkPart(e2, e3, e3.rowsLeft);
            }
        }
    }

private:
    // Slot s's value at vertex v (argument order).
    int32_t VertexValue(int v, int s) const {
        if (s == kSlotDepth) return f_.vertex[v]->z;
        if constexpr (kSpan) {
            return span_.values[v][s];
        } else {
            return f_.vertex[v]->varyings[s - kSlotFirstVarying];
        }
    }

    // The span path's values at the vertices: 1/w and each varying times it.
    void SetSpanValues() {
        for (int v = 0; v < 3 && n > 0; ++v) {
            const PipelineVertex& p = *f_.vertex[v];
            const int32_t reciprocalW = FixedReciprocal(p.w);
            span_.values[v][kSlotReciprocalW] = reciprocalW;
            for (int k = 0; k < n; ++k) span_.values[v][kSlotFirstVarying + k] = FixedMul(p.varyings[k], reciprocalW);
        }
    }

    int32_t ValueAt(int s, int32_t x, int32_t y) const {
        return WrapAdd(plane_.base[s], WrapAdd(WrapMul(x, g_.x[s]), WrapMul(y, g_.y[s])));
    }

    template <uint32_t kSlots>
    void SetGradients() {
        ForEachSlot<kSlots>([&](int s) {
            const PlaneGradient gradient =
                GradientOf(f_, f_.reciprocal, VertexValue(0, s), VertexValue(1, s), VertexValue(2, s));
            g_.x[s] = gradient.x;
            g_.y[s] = gradient.y;
        });
    }

    template <uint32_t kSlots>
    void SetPlane() {
        int32_t values[kEdgeSlots];
        ForEachSlot<kSlots>([&](int s) { values[s] = VertexValue(partUpper_, s); });
        PreparePlane<kSlots>(plane_, partStart_.x, partStart_.y, *f_.vertex[partUpper_], values, g_);
    }

    // The planes of a part whose left edge starts at `left`'s first row,
    // below vertex `upper`: depth now, the varyings when they are needed.
    void BeginPart(const EdgeWalk& left, int upper) {
        partStart_.x = left.x;
        partStart_.y = left.y;
        partUpper_ = upper;
        if (varyingsReady_) {
            SetPlane<kDepthSlots | kVaryingSlots>();
        } else {
            SetPlane<kDepthSlots>();
        }
    }

    // The first pixel in front of the stored depth: the varyings' gradients
    // and their plane over the current part.
    [[gnu::noinline]] void PrepareVaryings() {
        if constexpr (kSpan) SetSpanValues();
        SetGradients<kVaryingSlots>();
        SetPlane<kVaryingSlots>();
        varyingsReady_ = true;
    }

    // Walks the rows of one part between its left and right edge, both at
    // the part's first row. False when the walk has reached the clip
    // rectangle's last row, so no later part can draw.
    [[gnu::noinline]] bool WalkPart(EdgeWalk& left, EdgeWalk& right, int32_t rows) {
        if (left.y < r_.clipY0) {
            const int32_t skipped = static_cast<int32_t>(std::min<int64_t>(rows, int64_t{r_.clipY0} - left.y));
            JumpEdge(left, skipped);
            JumpEdge(right, skipped);
            rows -= skipped;
        }
        const int32_t visible = static_cast<int32_t>(std::min<int64_t>(rows, int64_t{r_.clipY1} - left.y));
        if (visible <= 0) return visible >= rows;
        // Depth along the rows: zRow is the value at column 0 of row y.
        const uint32_t dzRow = kDepth ? static_cast<uint32_t>(g_.y[kSlotDepth]) : 0u;
        const uint32_t dz = kDepth ? static_cast<uint32_t>(g_.x[kSlotDepth]) : 0u;
        int32_t y = left.y;
        uint32_t zRow = kDepth ? static_cast<uint32_t>(plane_.base[kSlotDepth]) + static_cast<uint32_t>(y) * dzRow : 0u;
        int32_t rowIndex = WrapMul(y, pitch_);
        const int32_t clipX0 = r_.clipX0, clipX1 = r_.clipX1;
        const int32_t rowMask = r_.rowMask;
        SteppingEdge l(left), rr(right);
        // A row is drawn when its masked number (row + row offset) has no
        // bit of the row mask set.
        int32_t maskedRow = WrapAdd(y, r_.rowOffset);
        const int32_t maskedEnd = WrapAdd(maskedRow, visible);
        for (; maskedRow != maskedEnd; maskedRow = WrapAdd(maskedRow, 1), ++y) {
            // Columns max(left x, clip x0) up to, not including, min(right
            // x, clip x1).
            const int32_t x = std::max(l.x, clipX0);
            const int32_t xEnd = std::min(rr.x, clipX1);
            if ((maskedRow & rowMask) == 0 && x < xEnd) {
                if constexpr (kSpan) {
                    // A row wholly behind the stored depth needs no other
                    // value: its filler would draw nothing.
                    if (!kDepth || !SpanBehindStoredDepth(target_.depth + rowIndex, x, xEnd,
                                                          zRow + static_cast<uint32_t>(x) * dz, dz)) {
                        if constexpr (kDeferVaryings) {
                            if (!varyingsReady_) PrepareVaryings();
                        }
                        span_.left.x = l.x;
                        span_.left.y = y;
                        ForEachSlot<kDepthSlots | kVaryingSlots>(
                            [&](int s) { span_.left.values[s] = ValueAt(s, l.x, y); });
                        span_.right.x = rr.x;
                        SpanFillerOf<F, kDepth>::kFill(span_.left, span_.right, clipX0, clipX1);
                    }
                } else {
                    const auto startAt = [&, x, y](int32_t k, int32_t* v) {
                        if constexpr (kDeferVaryings) {
                            if (!varyingsReady_) PrepareVaryings();
                        }
                        Unrolled<n>([&](int i) { v[i] = ValueAt(kSlotFirstVarying + i, WrapAdd(x, k), y); });
                    };
                    ShadeRun<F, kDepth>(target_, rowIndex + x, xEnd - x, zRow + static_cast<uint32_t>(x) * dz, dz,
                                        startAt, g_.x + kSlotFirstVarying);
                }
            }
            l.Step();
            rr.Step();
            zRow += dzRow;
            rowIndex = WrapAdd(rowIndex, pitch_);
        }
        l.StoreTo(left, visible);
        rr.StoreTo(right, visible);
        return visible >= rows;
    }

    const RasterizerSubdivAffine& r_;
    const TriangleFrame& f_;
    const ShadeTarget target_;
    const int32_t pitch_;
    GradientTable g_;
    PartPlane plane_;
    // The current part's left edge at its first row, and its upper vertex.
    struct {
        int32_t x, y;
    } partStart_ = {};
    int partUpper_ = 0;
    bool varyingsReady_ = !kDeferVaryings;
    [[no_unique_address]] std::conditional_t<kSpan, SpanState, NoSpanState> span_;
};

template <VertexFormat F, bool kDepth>
void DrawTriangleOf(RasterizerSubdivAffine& r, const PipelineVertex* p0, const PipelineVertex* p1,
                    const PipelineVertex* p2) {
    TriangleFrame frame;
    if (!FrameTriangle(r, p0, p1, p2, &frame)) return;
    if (r.spanPathEnabled != 0 && frame.area >= r.spanMinArea) {
        TriangleWalk<F, kDepth, true>(r, frame).Draw();
    } else {
        TriangleWalk<F, kDepth, false>(r, frame).Draw();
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
