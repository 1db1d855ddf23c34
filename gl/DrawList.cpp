/*
 * Copies recorded lists and replays them. Draw picks a rasterizer variant from the list's flags
 * and the global RenderContext, points the pipeline's attribute array 0 at the list's vertices and
 * passes each triangle with in-range indices to the pipeline. The combined matrix is rebuilt on
 * every draw, so matrix changes made between draws take effect.
 */
#include "gl/DrawList.h"

#include <cstring>

#include "gl/FixedMatrix.h"
#include "gl/RasterizerVariants.h"
#include "gl/RenderContext.h"

namespace {

template <typename T>
void CopyTable(GrowList<T>& target, const GrowList<T>& source) {
    target.count = 0;
    target.Reserve(source.count);
    if (source.count > 0) std::memcpy(target.data, source.data, sizeof(T) * static_cast<size_t>(source.count));
    target.count = source.count;
}

}  // namespace

void CopyDrawList(DrawList& target, const DrawList& source) {
    // Without this check, CopyTable would zero the very count it is about to copy and empty the
    // list.
    if (&target == &source) return;
    CopyTable(target.vertices, source.vertices);
    CopyTable(target.indices, source.indices);
    target.hasTexture = source.hasTexture;
    target.hasColor = source.hasColor;
    target.hasNormal = source.hasNormal;
}

void DrawList::Draw(DrawList& list) {
    if (list.indices.count <= 0) return;
    RenderContext& rc = g_renderContext;
    // A texture flag counts only while a texture is bound, and normals only while lighting is on;
    // otherwise a variant without that stage is chosen.
    const bool texture = list.hasTexture != 0 && rc.texture != nullptr;
    const bool colour = list.hasColor != 0;
    const bool light = list.hasNormal != 0 && rc.lightingEnabled != 0;
    const RasterizerVariant& variant =
        g_rasterizerVariants[VariantIndex(FormatOf(texture, colour, light), rc.depthTestEnabled != 0)];

    GeometryPipeline& pipeline = rc.pipeline;
    pipeline.vertexStage = variant.stage;
    rc.rasterizer.varyingCount = variant.varyingCount;
    rc.rasterizer.lineShader = variant.lineShader;
    rc.rasterizer.pointShader = variant.pointShader;
    rc.rasterizer.triangleShader = variant.triangleShader;
    pipeline.SetAttributeArray(0, sizeof(ListVertex), list.vertices.data);
    // Projection times the top matrix, recomputed on each draw.
    rc.combined = MultiplyFixedMatrices(rc.projection, rc.Top());

    // A triangle is drawn only when each of its indices names a vertex of
    // the list (as unsigned numbers, a negative index is far beyond it).
    const auto vertexCount = static_cast<uint32_t>(list.vertices.count);
    const int32_t* indices = list.indices.data;
    // A trailing partial triangle is ignored: 7 indices give 6.
    const int32_t triangleEnd = list.indices.count - list.indices.count % 3;
    for (int32_t i = 0; i < triangleEnd; i += 3) {
        const int32_t* triple = indices + i;
        if (static_cast<uint32_t>(triple[0]) < vertexCount && static_cast<uint32_t>(triple[1]) < vertexCount &&
            static_cast<uint32_t>(triple[2]) < vertexCount) {
            pipeline.DrawTriangles(3, triple);
        }
    }
}
