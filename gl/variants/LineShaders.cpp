// The line shaders of the sixteen variants: one template over vertex format
// and depth mode. A line walks its major axis one pixel a step from the
// first end's pixel (not drawn) to the second end's (drawn); the minor
// coordinate, z (Z variants) and the varyings each advance by the floor of
// their difference over the length plus an error term, so pixel k of D
// carries first + floor(k * difference / D) exactly.
//
// The walk starts at the first step that can fall inside the clip rectangle
// and ends after the last, with the values of that step worked out in closed
// form, so a line reaching far outside costs no more than its visible part.
#include <algorithm>
#include <cstdlib>

#include "gl/FixedDivision.h"
#include "gl/PixelRules.h"
#include "gl/Rasterizer.h"
#include "gl/VariantTraits.h"
#include "gl/WrappingMath.h"

namespace swr {

namespace {

// A value stepped along the line: value + k * quotient + floor(k * remainder
// / length) after k steps, the error term holding (k * remainder) mod length.
struct SteppedValue {
    int32_t value;
    int32_t quotient;
    int32_t remainder;
    int32_t error;

    void Start(int32_t from, int32_t to, int32_t length) {
        FloorDivMod(WrapSub(to, from), length, &quotient, &remainder);
        value = from;
        error = 0;
    }
    // k steps at once (before any single step).
    void Jump(int64_t k, int32_t length) {
        const int64_t carried = k * remainder;  // < 2^56
        const int64_t extra = carried / length;
        error = static_cast<int32_t>(carried - extra * length);
        value = WrapAdd(value, WrapAdd(WrapMul(static_cast<int32_t>(k), quotient), static_cast<int32_t>(extra)));
    }
    void Step(int32_t length) {
        value = WrapAdd(value, quotient);
        error += remainder;
        if (error >= length) {
            value = WrapAdd(value, 1);
            error -= length;
        }
    }
};

int64_t FloorDiv(int64_t n, int64_t d) {
    const int64_t q = n / d;
    return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}

int64_t CeilDiv(int64_t n, int64_t d) {
    return -FloorDiv(-n, d);
}

// The steps k (1 to length) whose pixel may lie inside the clip rectangle:
// a range that holds every step inside it, so the walk can skip the rest.
struct StepRange {
    int64_t first;
    int64_t last;
};

StepRange StepsInClip(int32_t majorStart, int32_t majorStep, int64_t majorLow, int64_t majorHigh, int32_t minorStart,
                      int32_t minorDelta, int64_t minorLow, int64_t minorHigh, int32_t length) {
    StepRange range{1, length};
    // Major axis: majorStart + k * majorStep in [majorLow, majorHigh).
    if (majorStep > 0) {
        range.first = std::max(range.first, majorLow - majorStart);
        range.last = std::min(range.last, majorHigh - 1 - majorStart);
    } else {
        range.first = std::max(range.first, majorStart - (majorHigh - 1));
        range.last = std::min(range.last, majorStart - majorLow);
    }
    // Minor axis: minorStart + floor(k * minorDelta / length) lies in
    // [minorLow, minorHigh) only where the exact position does.
    if (minorDelta == 0) {
        if (minorStart < minorLow || minorStart >= minorHigh) range.last = 0;
    } else {
        const int64_t toLow = (minorLow - minorStart) * length;
        const int64_t toHigh = (minorHigh - minorStart) * length;
        if (minorDelta > 0) {
            range.first = std::max(range.first, FloorDiv(toLow, minorDelta));
            range.last = std::min(range.last, CeilDiv(toHigh, minorDelta));
        } else {
            range.first = std::max(range.first, FloorDiv(toHigh, minorDelta));
            range.last = std::min(range.last, CeilDiv(toLow, minorDelta));
        }
    }
    return range;
}

template <VertexFormat F, bool kDepth>
void DrawLineOf(const RasterizerTemplateShaderBase& r, const PipelineVertex* a, const PipelineVertex* b) {
    constexpr int n = FormatVaryingCount(F);
    const int32_t ax = a->x >> 4, ay = a->y >> 4;
    const int32_t bx = b->x >> 4, by = b->y >> 4;
    const int32_t dx = bx - ax, dy = by - ay;  // within 2^28 either way
    if (dx == 0 && dy == 0) return;
    const bool xMajor = std::abs(dx) > std::abs(dy);
    const int32_t length = xMajor ? std::abs(dx) : std::abs(dy);
    const int32_t majorStep = (xMajor ? dx : dy) > 0 ? 1 : -1;

    SteppedValue minor;
    minor.Start(xMajor ? ay : ax, xMajor ? by : bx, length);
    SteppedValue depth{};
    if constexpr (kDepth) depth.Start(a->z, b->z, length);
    SteppedValue varyings[n + 1];
    for (int i = 0; i < n; ++i) varyings[i].Start(a->varyings[i], b->varyings[i], length);

    const StepRange steps = xMajor ? StepsInClip(ax, majorStep, r.clipX0, r.clipX1, ay, dy, r.clipY0, r.clipY1, length)
                                   : StepsInClip(ay, majorStep, r.clipY0, r.clipY1, ax, dx, r.clipX0, r.clipX1, length);
    if (steps.first > steps.last) return;
    const int64_t skipped = steps.first - 1;
    int32_t major = static_cast<int32_t>((xMajor ? ax : ay) + skipped * majorStep);
    if (skipped > 0) {
        minor.Jump(skipped, length);
        if constexpr (kDepth) depth.Jump(skipped, length);
        for (int i = 0; i < n; ++i) varyings[i].Jump(skipped, length);
    }

    const ShadeTarget target(g_renderContext);
    const int32_t pitch = g_renderContext.pitch;
    int32_t values[n + 1];
    for (int64_t k = steps.first; k <= steps.last; ++k) {
        major += majorStep;
        minor.Step(length);
        if constexpr (kDepth) depth.Step(length);
        for (int i = 0; i < n; ++i) varyings[i].Step(length);
        const int32_t x = xMajor ? major : minor.value;
        const int32_t y = xMajor ? minor.value : major;
        if ((WrapAdd(y, r.rowOffset) & r.rowMask) != 0) continue;
        if (x < r.clipX0 || x >= r.clipX1 || y < r.clipY0 || y >= r.clipY1) continue;
        for (int i = 0; i < n; ++i) values[i] = varyings[i].value;
        ShadePixel<F, kDepth>(target, y * pitch + x, static_cast<uint32_t>(depth.value), values);
    }
}

}  // namespace

#define SWR_DEFINE_LINE_SHADER(F, D)                                                                          \
    void RasterizerTemplateShaderBase::DrawLine_##F##_##D(const PipelineVertex* a, const PipelineVertex* b) { \
        DrawLineOf<SWR_FORMAT(F), SWR_DEPTH(D)>(*this, a, b);                                                 \
    }
SWR_FOR_EACH_VARIANT(SWR_DEFINE_LINE_SHADER)
#undef SWR_DEFINE_LINE_SHADER

}  // namespace swr
