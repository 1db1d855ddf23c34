// The geometry pipeline between the GL front end and the rasterizer: vertex
// stages into clip space, batches of indices, clipping, projection to 28.4
// screen positions and depth, culling by orientation. One instance lives in
// the RenderContext, bound to its rasterizer.
//
// A batch ends with a flush: triangles, lines or points are clipped against
// the view volume, projected and handed to the rasterizer.
#pragma once

#include <cstdint>

#include "gl/PipelineVertex.h"

struct ListVertex;

namespace swr {
class IRasterizer;
}

class GeometryPipeline {
public:
    static constexpr int kBatchCapacity = 480;
    // Projected depth runs from 0 (near plane) to this (far plane).
    static constexpr int32_t kFarthestDepth = 2 * 0x1FFFFFFF;
    // Primitives with a vertex of a smaller clip-space w (16.16) are dropped
    // after clipping.
    static constexpr int32_t kMinimumW = 8;

    // An installed vertex stage: called with a count and that many indices.
    using VertexStage = void (GeometryPipeline::*)(int32_t count, const int32_t* indices);

    struct AttributeArray {
        int32_t stride;  // bytes
        const void* pointer;
    };

    // Cull mode 2, no vertex stage, empty batch, viewport 0, depth centre
    // and half range 0x1FFFFFFF.
    explicit constexpr GeometryPipeline(swr::IRasterizer* target) : rasterizer(target) {}

    // Centre ((x + w / 2) << 16, (y + h / 2) << 16), halves w / 2 and h / 2.
    void SetViewport(int32_t x, int32_t y, int32_t w, int32_t h);
    // 0 none, 1 drop triangles of positive orientation, 2 drop triangles of
    // zero or negative orientation.
    void SetCullMode(int32_t mode);
    // Depth centre (near + far) / 2, half range (far - near) / 2.
    void SetDepthRange(int32_t nearValue, int32_t farValue);
    // Arrays 0 to 7; other numbers are ignored.
    void SetAttributeArray(int32_t array, int32_t stride, const void* pointer);

    // Primitive type 0, 1 or 2, then the installed stage on the indices
    // (nothing more when no stage is installed). Inline: a recorded list
    // calls DrawTriangles once per triangle.
    void DrawTriangles(int32_t count, const int32_t* indexList) { DrawWith(0, count, indexList); }
    void DrawLines(int32_t count, const int32_t* indexList) { DrawWith(1, count, indexList); }
    void DrawPoints(int32_t count, const int32_t* indexList) { DrawWith(2, count, indexList); }

    // The vertex stages: transform each referenced ListVertex of array 0
    // once per batch by the combined matrix and copy the format's varyings
    // (u, v, red, green, blue, light, those present, in that order).
    void TransformVertices_TCL(int32_t count, const int32_t* indexList);
    void TransformVertices_TC(int32_t count, const int32_t* indexList);
    void TransformVertices_TL(int32_t count, const int32_t* indexList);
    void TransformVertices_T(int32_t count, const int32_t* indexList);
    void TransformVertices_CL(int32_t count, const int32_t* indexList);
    void TransformVertices_C(int32_t count, const int32_t* indexList);
    void TransformVertices_L(int32_t count, const int32_t* indexList);
    void TransformVertices_Plain(int32_t count, const int32_t* indexList);

    // Install the vertex stage of one format (TransformVertices_ of the same
    // name).
    void SetVertexStage_TCL() { vertexStage = &GeometryPipeline::TransformVertices_TCL; }
    void SetVertexStage_TC() { vertexStage = &GeometryPipeline::TransformVertices_TC; }
    void SetVertexStage_TL() { vertexStage = &GeometryPipeline::TransformVertices_TL; }
    void SetVertexStage_T() { vertexStage = &GeometryPipeline::TransformVertices_T; }
    void SetVertexStage_CL() { vertexStage = &GeometryPipeline::TransformVertices_CL; }
    void SetVertexStage_C() { vertexStage = &GeometryPipeline::TransformVertices_C; }
    void SetVertexStage_L() { vertexStage = &GeometryPipeline::TransformVertices_L; }
    void SetVertexStage_Plain() { vertexStage = &GeometryPipeline::TransformVertices_Plain; }

    void BeginVertices() {}
    // The next free vertex, or null when the batch's vertex array is full.
    PipelineVertex* NewVertex() { return vertexCount < kBatchCapacity ? &vertices[vertexCount++] : nullptr; }
    // Appends a vertex slot; flushes a full batch (96 triangle, 64 line or
    // 32 point indices) and then returns 1, else 0. An index that finds the
    // array full is dropped.
    int32_t AddIndex(int32_t slot) {
        if (!AppendIndex(slot, BatchLimit())) return 0;
        Flush();
        return 1;
    }
    void Flush() { FlushBatch(BatchState::Unknown); }
    void FlushTriangles();
    void FlushLines();
    void FlushPoints();
    // Projects every vertex that a live index refers to, once.
    void ProjectVertices();

    // Clipping against -w <= x, y, z <= w.
    void ClipTriangles();
    void ClipLines();
    void CullPoints();
    // Appends the vertex from + t * (to - from) (t in 8.24) over x, y, z, w
    // and the installed varyings; returns its index, or -1 when the vertex
    // array is full.
    int32_t InterpolateVertex(int32_t t, int32_t from, int32_t to);

    AttributeArray attributeArrays[8] = {};
    VertexStage vertexStage = nullptr;
    int32_t primitiveType = 0;  // 0 triangles, 1 lines, 2 points
    PipelineVertex vertices[kBatchCapacity] = {};
    int32_t vertexCount = 0;
    int32_t indices[kBatchCapacity] = {};  // -1 marks a dropped primitive
    int32_t indexCount = 0;
    int32_t viewportCentreX = 0;  // 16.16
    int32_t viewportCentreY = 0;  // 16.16
    int32_t viewportHalfWidth = 0;   // whole pixels
    int32_t viewportHalfHeight = 0;  // whole pixels
    int32_t depthHalfRange = 0x1FFFFFFF;
    int32_t depthCentre = 0x1FFFFFFF;
    int32_t cullMode = 2;
    swr::IRasterizer* rasterizer;

private:
    // What a flush may take for granted about the batch. MadeInside: a
    // vertex stage began the batch empty, so its indices name the vertices
    // 0 .. vertexCount - 1 and no others, and found every vertex inside the
    // view volume (clipping would leave the batch as it is) with a w of at
    // least kMinimumW.
    enum class BatchState { Unknown, MadeInside };

    // The viewport and depth mapping of one projection pass, with the
    // reciprocal of the last w, held in locals while the vertices change.
    class Projection;

    template <bool Texture, bool Colour, bool Light>
    void TransformVerticesOf(int32_t count, const int32_t* indexList);
    void DrawWith(int32_t type, int32_t count, const int32_t* indexList) {
        primitiveType = type;
        if (vertexStage != nullptr) (this->*vertexStage)(count, indexList);
    }
    // Appends a vertex slot; true when that fills the batch (limit: the
    // BatchLimit of the primitive type). An index that finds the array full
    // is dropped.
    bool AppendIndex(int32_t slot, int32_t limit) {
        if (indexCount >= kBatchCapacity) return false;
        indices[indexCount++] = slot;
        return indexCount >= limit;
    }
    void FlushBatch(BatchState state);
    void FlushTriangles(BatchState state);
    void FlushLines(BatchState state);
    void FlushPoints(BatchState state);
    // Hands a projected triangle to the rasterizer in the order of positive
    // orientation, unless the cull mode drops it.
    void HandOverTriangle(const PipelineVertex& a, const PipelineVertex& b, const PipelineVertex& c);
    // Projects every vertex of the batch, in order (a MadeInside batch).
    void ProjectEveryVertex();
    // A line or point batch: clipped by `clip` and projected where its
    // indices say, or, MadeInside, every vertex projected.
    void ClipAndProject(BatchState state, void (GeometryPipeline::*clip)());
    int32_t BatchOutcode() const;
    // The indices that fill a batch of the primitive type: 96, 64 or 32;
    // other types never fill one.
    int32_t BatchLimit() const {
        switch (primitiveType) {
            case 0: return 96;
            case 1: return 64;
            case 2: return 32;
            default: return kBatchCapacity + 1;
        }
    }
    // The reciprocal of the w last projected: 2D drawing and orthographic
    // views give every vertex the same w (1.0).
    int32_t lastW_ = 0;
    int32_t lastReciprocalW_ = 0x7FFFFFFF;
    // A vertex is projected in the current projection pass when its stamp
    // equals the pass number (which wraps, clearing every stamp).
    uint32_t projectionPass_ = 0;
    uint32_t projectedIn_[kBatchCapacity] = {};
};

// One vertex's clip position and varyings, as the stage of the same format
// computes them; *source is the ListVertex read.
void TransformVertex_TCL(const ListVertex* const* source, PipelineVertex* out);
void TransformVertex_TC(const ListVertex* const* source, PipelineVertex* out);
void TransformVertex_TL(const ListVertex* const* source, PipelineVertex* out);
void TransformVertex_T(const ListVertex* const* source, PipelineVertex* out);
void TransformVertex_CL(const ListVertex* const* source, PipelineVertex* out);
void TransformVertex_C(const ListVertex* const* source, PipelineVertex* out);
void TransformVertex_L(const ListVertex* const* source, PipelineVertex* out);
void TransformVertex_Plain(const ListVertex* const* source, PipelineVertex* out);

// Clip-space outcode: bit 1 w - x < 0, 2 w + x < 0, 4 w - y < 0, 8 w + y < 0,
// 16 w - z < 0, 32 w + z < 0 (sums in 64 bits).
int32_t ClipOutcode(const PipelineVertex& v);
