// The software rasterizer classes. One instance of RasterizerSubdivAffine
// lives inside the RenderContext; the geometry pipeline hands it projected
// triangles, lines and points, which it forwards to the shader routines
// installed for the current vertex format and depth mode.
//
// Filled in with the pipeline: the shader routines (triangle, line, point
// and span fillers per variant) and their install routines.
#pragma once

#include <cstdint>

#include "gl/PipelineVertex.h"

namespace swr {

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

    TriangleShader triangleShader = nullptr;
    // Large triangles go row by row through the span fillers while set.
    uint8_t spanPathEnabled = 1;
    int32_t spanMinArea = 0;
};

}  // namespace swr
