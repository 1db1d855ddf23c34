// The software rasterizer classes. One instance of RasterizerSubdivAffine
// lives inside the RenderContext; the geometry pipeline hands it projected
// triangles, lines and points, which it forwards to the shader routines
// installed for the current vertex format and depth mode.
//
// Sixteen variants: the vertex formats TCL, TC, TL, T, CL, C, L and Plain
// (T texture coordinates, C vertex colour, L light), each with depth mode Z
// (test and write) or NoZ. Every kind of shader exists once per variant.
// The triangle and line shaders of the variants are installed through the
// shader slots below; while a slot is empty its draw call draws nothing.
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

// The per-column steps of a triangle, read by the span fillers: q (the
// 16.16 reciprocal of w), the depth value, and each varying times q in the
// format's order (u, v, r, g, b, light; those present).
struct SpanGradients {
    int32_t dq = 0;
    int32_t dz = 0;
    int32_t dp[6] = {};
};

// The scan state of one triangle edge at the current row. On the left edge
// x is the first column of the span and q, z and the varyings times q hold
// their values at that column; on the right edge only x (the first column
// after the span) is read by the span fillers.
struct EdgeStepper {
    int32_t x = 0;
    int32_t y = 0;
    int32_t q = 0;
    uint32_t z = 0;
    int32_t p[6] = {};
    const SpanGradients* gradients = nullptr;
    // Row stepping of the triangle shaders: the per-row quotient and
    // remainder of x, the running error, its divisor and the rows left.
    int32_t xStep = 0;
    int32_t errorStep = 0;
    int32_t error = 0;
    int32_t errorDivisor = 0;
    int32_t rowsLeft = 0;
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

    // Install a variant's line and point shaders and its varying count. The
    // line shaders are built apart; until a variant has one its line slot is
    // left empty.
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

    // The span fillers: one row of a triangle from the left edge's column x
    // up to (not including) the right edge's x, clipped to [clipX0, clipX1),
    // with perspective-correct varyings recomputed every 16 pixels.
#define SWR_DECLARE_SPAN_FILLER(F, D) \
    static void FillSpan_##F##_##D(const EdgeStepper& left, const EdgeStepper& right, int32_t clipX0, int32_t clipX1);
    SWR_FOR_EACH_VARIANT(SWR_DECLARE_SPAN_FILLER)
#undef SWR_DECLARE_SPAN_FILLER

    // Install a variant's shaders and its varying count. The triangle and
    // line shaders are built apart; until a variant has them their slots are
    // left empty, so triangles and lines of that variant draw nothing.
#define SWR_DECLARE_SHADER_INSTALL(F, D) void SetShaders_##F##_##D();
    SWR_FOR_EACH_VARIANT(SWR_DECLARE_SHADER_INSTALL)
#undef SWR_DECLARE_SHADER_INSTALL

    TriangleShader triangleShader = nullptr;
    // Large triangles go row by row through the span fillers while set.
    uint8_t spanPathEnabled = 1;
    int32_t spanMinArea = 0;
};

}  // namespace swr
