// A rasterizer stand-in that records what the geometry pipeline hands it,
// and small builders of clip-space vertices.
#pragma once

#include <cstdint>
#include <vector>

#include "gl/PipelineVertex.h"
#include "gl/Rasterizer.h"

// Each draw call stores copies of its vertices. trianglePointers also keeps the addresses the
// caller passed, so a test can check which vertex objects were handed over.
struct RecordingRasterizer : swr::IRasterizer {
    // The varying count the recorder reports; a test sets it before running the pipeline.
    int varyings = 0;
    std::vector<std::vector<PipelineVertex>> triangles;
    std::vector<std::vector<const PipelineVertex*>> trianglePointers;
    std::vector<std::vector<PipelineVertex>> lines;
    std::vector<PipelineVertex> points;

    int GetVaryingCount() override { return varyings; }
    // The clip rectangle is ignored, because drawing only records.
    void SetClipRect(int, int, int, int) override {}
    void DrawTriangle(const PipelineVertex* a, const PipelineVertex* b, const PipelineVertex* c) override {
        triangles.push_back({*a, *b, *c});
        trianglePointers.push_back({a, b, c});
    }
    void DrawLine(const PipelineVertex* a, const PipelineVertex* b) override { lines.push_back({*a, *b}); }
    void DrawPoint(const PipelineVertex* p) override { points.push_back(*p); }
};

// Converts to 16.16, truncating toward zero: Fx(1.5) = 98304 and Fx(-0.5) = -32768.
constexpr int32_t Fx(double v) {
    return static_cast<int32_t>(v * 65536.0);
}

// At most 8 varyings are copied, and the rest stay zero.
inline PipelineVertex ClipVertex(double x, double y, double z, double w, std::vector<double> varyings = {}) {
    PipelineVertex v{Fx(x), Fx(y), Fx(z), Fx(w), {}};
    for (size_t i = 0; i < varyings.size() && i < 8; ++i) v.varyings[i] = Fx(varyings[i]);
    return v;
}

// The orientation of three projected vertices as the rasterizer sees it.
inline int64_t Orientation(const PipelineVertex& a, const PipelineVertex& b, const PipelineVertex& c) {
    // This is the cross product of a - b and c - b, computed in 64 bits so that products of 16.16
    // coordinates do not overflow. For a = (1, 0), b = (0, 0) and c = (0, 1), it is 1 * 1 - 0 * 0
    // = 1.
    return (int64_t{c.y} - b.y) * (int64_t{a.x} - b.x) - (int64_t{a.y} - b.y) * (int64_t{c.x} - b.x);
}
