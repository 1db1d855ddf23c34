// The software rasterizer classes. One instance of RasterizerSubdivAffine
// lives inside the RenderContext; the geometry pipeline hands it projected
// triangles, lines and points, which it forwards to the shader routines
// installed for the current vertex format and depth mode.
//
// Sixteen variants: the vertex formats TCL, TC, TL, T, CL, C, L and Plain
// (T texture coordinates, C vertex colour, L light), each with depth mode Z
// (test and write) or NoZ. Every kind of shader exists once per variant.
// The shaders of the installed variant sit in the shader slots below; while
// a slot is empty its draw call draws nothing. The triangle and line shaders
// are in gl/variants/, the point shaders and span fillers beside this file.
#pragma once

#include <cstdint>

#include "gl/PipelineVertex.h"

// Calls X(format, depth) once for each of the sixteen variants.
#define SWR_FOR_EACH_VARIANT(X) \
    X(TCL, Z)                   \
    X(TCL, NoZ)                 \
    X(TC, Z)                    \
    X(TC, NoZ)                  \
    X(TL, Z)                    \
    X(TL, NoZ)                  \
    X(T, Z)                     \
    X(T, NoZ)                   \
    X(CL, Z)                    \
    X(CL, NoZ)                  \
    X(C, Z)                     \
    X(C, NoZ)                   \
    X(L, Z)                     \
    X(L, NoZ)                   \
    X(Plain, Z)                 \
    X(Plain, NoZ)

namespace swr {

// Value slots of a triangle's edges: the 16.16 reciprocal of w (span path,
// formats with varyings), the depth value (Z variants), then the varyings in
// the format's order (u, v, r, g, b, light; those present). On the span path
// the varyings are multiplied by the reciprocal of w; on the inline path
// slot 0 is unused and the varyings are taken as they are.
constexpr int kSlotReciprocalW = 0;
constexpr int kSlotDepth = 1;
constexpr int kSlotFirstVarying = 2;
constexpr int kEdgeSlots = kSlotFirstVarying + 6;

// One triangle edge walked down the rows. x is the first column whose
// sample point lies on or right of the edge in row y; it moves by xStep
// whole columns a row plus one more each time the error, which grows by
// remainderStep, reaches the denominator (16 x the edge's height in 28.4
// units). The denominator, remainder and error are 64-bit so that edges of
// any 32-bit height step exactly.
struct EdgeWalk {
    int32_t x = 0;
    int32_t xStep = 0;
    int64_t remainderStep = 0;
    int64_t denominator = 1;
    int64_t error = 0;
    int32_t y = 0;
    int32_t rowsLeft = 0;
};

// An edge as the span fillers receive it. On the left edge, values hold
// every slot's value at (x, y), and gradients points at the triangle's
// gradient table: the x gradients of the slots, followed by their y
// gradients. The span fillers read x, y, the values and the x gradients of
// the left edge and only x of the right edge.
struct EdgeStepper : EdgeWalk {
    int32_t values[kEdgeSlots] = {};
    const int32_t* gradients = nullptr;
};

class IRasterizer {
public:
    constexpr IRasterizer() = default;
    virtual ~IRasterizer() = default;

    virtual int GetVaryingCount() = 0;
    virtual void SetClipRect(int x, int y, int w, int h) = 0;
    virtual void DrawTriangle(const PipelineVertex* p0, const PipelineVertex* p1, const PipelineVertex* p2) = 0;
    virtual void DrawLine(const PipelineVertex* p0, const PipelineVertex* p1) = 0;
    virtual void DrawPoint(const PipelineVertex* p) = 0;
};

class RasterizerTemplateShaderBase : public IRasterizer {
public:
    using LineShader = void (RasterizerTemplateShaderBase::*)(const PipelineVertex*, const PipelineVertex*);
    using PointShader = void (RasterizerTemplateShaderBase::*)(const PipelineVertex*);

    constexpr RasterizerTemplateShaderBase() = default;

    int GetVaryingCount() override;
    // clipX0 = max(x, 0), clipY0 = max(y, 0), clipX1 = max(x + w, 0),
    // clipY1 = max(y + h, 0); the caller keeps the rectangle inside the
    // colour and depth buffers.
    void SetClipRect(int x, int y, int w, int h) override;
    void DrawLine(const PipelineVertex* p0, const PipelineVertex* p1) override;
    void DrawPoint(const PipelineVertex* p) override;

    // The point shaders: the vertex's pixel (x >> 4, y >> 4) inside the clip
    // rectangle and on a row the row mask lets through, written by the pixel
    // rules of the variant with the vertex's own varyings.
#define SWR_DECLARE_POINT_SHADER(F, D) void DrawPoint_##F##_##D(const PipelineVertex* p);
    SWR_FOR_EACH_VARIANT(SWR_DECLARE_POINT_SHADER)
#undef SWR_DECLARE_POINT_SHADER

    // The line shaders: a walk along the major axis from the first end's
    // pixel (not drawn) to the second end's, with the same pixel tests as
    // the points and the variant's pixel rules.
#define SWR_DECLARE_LINE_SHADER(F, D) \
    void DrawLine_##F##_##D(const PipelineVertex* a, const PipelineVertex* b);
    SWR_FOR_EACH_VARIANT(SWR_DECLARE_LINE_SHADER)
#undef SWR_DECLARE_LINE_SHADER

    // Install a variant's line and point shaders and its varying count.
#define SWR_DECLARE_LINE_POINT_INSTALL(F, D) void SetLineAndPointShaders_##F##_##D();
    SWR_FOR_EACH_VARIANT(SWR_DECLARE_LINE_POINT_INSTALL)
#undef SWR_DECLARE_LINE_POINT_INSTALL

    int32_t clipX0 = 0;  // first column inside
    int32_t clipY0 = 0;  // first row inside
    int32_t clipX1 = 0;  // first column right of the rectangle
    int32_t clipY1 = 0;  // first row below the rectangle
    // A row Y is drawn only when ((Y + rowOffset) & rowMask) == 0.
    int32_t rowOffset = 0;
    int32_t rowMask = 0;
    int32_t varyingCount = 0;
    LineShader lineShader = nullptr;
    PointShader pointShader = nullptr;
};

class RasterizerSubdivAffine : public RasterizerTemplateShaderBase {
public:
    using TriangleShader = void (RasterizerSubdivAffine::*)(const PipelineVertex*, const PipelineVertex*,
                                                            const PipelineVertex*);

    constexpr RasterizerSubdivAffine() = default;

    void DrawTriangle(const PipelineVertex* p0, const PipelineVertex* p1, const PipelineVertex* p2) override;

    // The triangle shaders: triangles of positive signed area (counter-
    // clockwise on the screen, y down) with 28.4 positions, drawn row by row
    // through the inline affine path, or through the span fillers while the
    // span path is on.
#define SWR_DECLARE_TRIANGLE_SHADER(F, D) \
    void DrawTriangle_##F##_##D(const PipelineVertex* p0, const PipelineVertex* p1, const PipelineVertex* p2);
    SWR_FOR_EACH_VARIANT(SWR_DECLARE_TRIANGLE_SHADER)
#undef SWR_DECLARE_TRIANGLE_SHADER

    // The span fillers: one row of a triangle from the left edge's column x
    // up to (not including) the right edge's x, clipped to [clipX0, clipX1),
    // with perspective-correct varyings recomputed every 16 pixels.
#define SWR_DECLARE_SPAN_FILLER(F, D) \
    static void FillSpan_##F##_##D(const EdgeStepper& left, const EdgeStepper& right, int32_t clipX0, int32_t clipX1);
    SWR_FOR_EACH_VARIANT(SWR_DECLARE_SPAN_FILLER)
#undef SWR_DECLARE_SPAN_FILLER

    // Install a variant's triangle, line and point shaders and its varying
    // count.
#define SWR_DECLARE_SHADER_INSTALL(F, D) void SetShaders_##F##_##D();
    SWR_FOR_EACH_VARIANT(SWR_DECLARE_SHADER_INSTALL)
#undef SWR_DECLARE_SHADER_INSTALL

    // FixedReciprocal824 of a triangle's doubled area, kept for the last
    // area seen: the two triangles of a quad and the cells of a regular
    // mesh share theirs.
    int32_t AreaReciprocal(int32_t area) {
        if (area != lastArea_) {
            lastArea_ = area;
            lastAreaReciprocal_ = ComputeAreaReciprocal(area);
        }
        return lastAreaReciprocal_;
    }

    TriangleShader triangleShader = nullptr;
    // Large triangles go row by row through the span fillers while set.
    uint8_t spanPathEnabled = 1;
    int32_t spanMinArea = 0;

private:
    static int32_t ComputeAreaReciprocal(int32_t area);

    int32_t lastArea_ = 0;
    int32_t lastAreaReciprocal_ = 0x7FFFFFFF;  // that of area 0
};

}  // namespace swr
