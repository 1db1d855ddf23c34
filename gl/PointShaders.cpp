// The point shaders of the sixteen variants.
#include "gl/PixelRules.h"
#include "gl/Rasterizer.h"
#include "gl/VariantTraits.h"

namespace swr {

namespace {

// Shades one point's pixel, dropping points outside the clip rectangle or on a row the row mask
// rejects.
template <VertexFormat F, bool kDepth>
void DrawPointPixel(const RasterizerTemplateShaderBase& r, const PipelineVertex* p) {
    // The shift drops four fraction bits: x = 83 (5 3/16) lands in column 5.
    const int32_t x = p->x >> 4;
    const int32_t y = p->y >> 4;
    if (x < r.clipX0 || x >= r.clipX1 || y < r.clipY0 || y >= r.clipY1) return;
    // With rowMask 1 and rowOffset 0 only even rows pass; rowMask 0 passes every row.
    if (((y + r.rowOffset) & r.rowMask) != 0) return;
    const RenderContext& rc = g_renderContext;
    ShadePixel<F, kDepth>(ShadeTarget(rc), y * rc.pitch + x, static_cast<uint32_t>(p->z), p->varyings);
}

}  // namespace

#define SWR_DEFINE_POINT_SHADER(F, D)                                                \
    void RasterizerTemplateShaderBase::DrawPoint_##F##_##D(const PipelineVertex* p) { \
        DrawPointPixel<SWR_FORMAT(F), SWR_DEPTH(D)>(*this, p);                        \
    }
SWR_FOR_EACH_VARIANT(SWR_DEFINE_POINT_SHADER)
#undef SWR_DEFINE_POINT_SHADER

}  // namespace swr
