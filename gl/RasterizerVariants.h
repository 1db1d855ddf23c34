// The sixteen variants of the pipeline and the rasterizer: eight vertex
// formats (the letters of what the vertices carry: T texture coordinates,
// C colour, L light; Plain for none), each with depth test and write (Z) or
// without (NoZ). A list draw installs one variant: the pipeline's vertex
// stage, the rasterizer's varying count and its triangle, line and point
// shaders. The table is built from SWR_FOR_EACH_VARIANT.
#pragma once

#include <cstdint>

#include "gl/GeometryPipeline.h"
#include "gl/PixelRules.h"
#include "gl/Rasterizer.h"

struct RasterizerVariant {
    const char* name;  // "TCL_Z", "T_NoZ", ...
    GeometryPipeline::VertexStage stage;
    int32_t varyingCount;
    swr::RasterizerSubdivAffine::TriangleShader triangleShader;
    swr::RasterizerTemplateShaderBase::LineShader lineShader;
    swr::RasterizerTemplateShaderBase::PointShader pointShader;
};

// Index format * 2 + 0 for Z, + 1 for NoZ.
extern RasterizerVariant g_rasterizerVariants[16];

constexpr swr::VertexFormat FormatOf(bool texture, bool colour, bool light) {
    using swr::VertexFormat;
    if (texture) {
        if (colour) return light ? VertexFormat::TCL : VertexFormat::TC;
        return light ? VertexFormat::TL : VertexFormat::T;
    }
    if (colour) return light ? VertexFormat::CL : VertexFormat::C;
    return light ? VertexFormat::L : VertexFormat::Plain;
}

constexpr int32_t VariantIndex(swr::VertexFormat format, bool depthTest) {
    return static_cast<int32_t>(format) * 2 + (depthTest ? 0 : 1);
}
