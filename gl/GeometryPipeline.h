// The geometry pipeline between the GL front end and the rasterizer: vertex
// stages into clip space, batches of indices, clipping, projection to 28.4
// screen positions and depth, culling by orientation. One instance lives in
// the RenderContext, bound to its rasterizer.
//
// Filled in with the pipeline: the vertex stages, batching, clipping,
// projection and the flushes to the rasterizer.
#pragma once

#include <cstdint>

#include "gl/PipelineVertex.h"

namespace swr {
class IRasterizer;
}

class GeometryPipeline {
public:
    static constexpr int kBatchCapacity = 480;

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
};
