/*
 * Dispatches the rasterizer's draw calls through its member-function pointer slots and, by
 * expanding SWR_FOR_EACH_VARIANT, defines the installers that fill them with one variant's shaders
 * and varying count. SetShaders_ of a variant sets the triangle slot and then calls the
 * line-and-point installer, so one call switches every slot together; until an installer runs the
 * slots are null and draws do nothing.
 */
#include "gl/Rasterizer.h"

#include <algorithm>

#include "gl/PixelRules.h"
#include "gl/VariantTraits.h"

namespace swr {

namespace {

// Summed in 64 bits and clamped: x = 2147483000 with w = 1000 gives INT32_MAX rather than a
// wrapped negative end, and x = -50, w = 30 gives 0, an empty range.
int32_t ClampedEnd(int start, int size) {
    const int64_t end = int64_t{start} + size;
    return static_cast<int32_t>(std::clamp<int64_t>(end, 0, INT32_MAX));
}

}  // namespace

int RasterizerTemplateShaderBase::GetVaryingCount() {
    return varyingCount;
}

void RasterizerTemplateShaderBase::SetClipRect(int x, int y, int w, int h) {
    clipX0 = std::max(x, 0);
    clipY0 = std::max(y, 0);
    clipX1 = ClampedEnd(x, w);
    clipY1 = ClampedEnd(y, h);
}

void RasterizerTemplateShaderBase::DrawLine(const PipelineVertex* p0, const PipelineVertex* p1) {
    if (lineShader != nullptr) (this->*lineShader)(p0, p1);
}

void RasterizerTemplateShaderBase::DrawPoint(const PipelineVertex* p) {
    if (pointShader != nullptr) (this->*pointShader)(p);
}

void RasterizerSubdivAffine::DrawTriangle(const PipelineVertex* p0, const PipelineVertex* p1,
                                          const PipelineVertex* p2) {
    if (triangleShader != nullptr) (this->*triangleShader)(p0, p1, p2);
}

#define SWR_DEFINE_LINE_POINT_INSTALL(F, D)                                 \
    void RasterizerTemplateShaderBase::SetLineAndPointShaders_##F##_##D() { \
        lineShader = &RasterizerTemplateShaderBase::DrawLine_##F##_##D;     \
        pointShader = &RasterizerTemplateShaderBase::DrawPoint_##F##_##D;   \
        varyingCount = FormatVaryingCount(SWR_FORMAT(F));                   \
    }
SWR_FOR_EACH_VARIANT(SWR_DEFINE_LINE_POINT_INSTALL)
#undef SWR_DEFINE_LINE_POINT_INSTALL

#define SWR_DEFINE_SHADER_INSTALL(F, D)                                   \
    void RasterizerSubdivAffine::SetShaders_##F##_##D() {                 \
        triangleShader = &RasterizerSubdivAffine::DrawTriangle_##F##_##D; \
        SetLineAndPointShaders_##F##_##D();                               \
    }
SWR_FOR_EACH_VARIANT(SWR_DEFINE_SHADER_INSTALL)
#undef SWR_DEFINE_SHADER_INSTALL

}  // namespace swr
