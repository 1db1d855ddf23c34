// The set-up that every triangle shader shares: the signed area and its
// reciprocal, the plane gradient of a value, the sort of the vertices by row
// and the exact stepping of one edge down the rows (EdgeStepper, in
// gl/Rasterizer.h).
//
// Positions are 28.4 (16 units a pixel, y down); pixel (x, y) is sampled at
// (16x, 16y). The set-up works in 64 bits, so triangles of any 32-bit
// positions step exactly; it equals the 32-bit arithmetic of small
// triangles wherever that does not overflow.
#pragma once

#include <cstdint>

#include "gl/PipelineVertex.h"
#include "gl/Rasterizer.h"

namespace swr {

// A triangle that passed the rejection tests: its vertices in argument
// order, the signed area and the vertices sorted by row.
struct TriangleFrame {
    const PipelineVertex* vertex[3];
    // Twice the area in 28.4 units squared, 16 to INT32_MAX.
    int32_t area;
    // Y2 - Y0, Y0 - Y1, X0 - X1 and X2 - X0 (below 2^31 in size), as the
    // plane gradients take them: 64-bit words that wrap.
    uint64_t y20, y01, x01, x20;
    // Indices into vertex[] of the top, middle and bottom vertex.
    int top, middle, bottom;
    // The middle vertex lies left of the long edge from top to bottom.
    bool middleLeft;
};

// False when the triangle draws nothing whatever its values: every vertex's
// pixel lies left of, right of, above or below the clip rectangle, the
// signed area is below 16 (tiny, degenerate or clockwise) or above
// INT32_MAX, or the triangle spans 2^31 units or more (2^27 pixels; the
// pipeline's projection keeps positions within 2^19 units).
bool FrameTriangle(const RasterizerTemplateShaderBase& r, const PipelineVertex* p0, const PipelineVertex* p1,
                   const PipelineVertex* p2, TriangleFrame* frame);

struct PlaneGradient {
    int32_t x;  // change per column to the right
    int32_t y;  // change per row down
};

// The gradients of a value that is q0, q1, q2 at the vertices in argument
// order, with reciprocal about 2^32 / area (FixedReciprocal824 of the
// area). The products wrap in 64 bits and the gradient is bits 28 to 59 of
// the last one, as a signed product would give wherever it does not
// overflow.
inline PlaneGradient GradientOf(const TriangleFrame& frame, int32_t reciprocal, int32_t q0, int32_t q1, int32_t q2) {
    // The value differences wrap in 32 bits; everything after wraps in 64.
    const auto wide = [](int32_t v) { return static_cast<uint64_t>(int64_t{v}); };
    const uint64_t d01 = wide(static_cast<int32_t>(static_cast<uint32_t>(q0) - static_cast<uint32_t>(q1)));
    const uint64_t d20 = wide(static_cast<int32_t>(static_cast<uint32_t>(q2) - static_cast<uint32_t>(q0)));
    const uint64_t gx = (d01 * frame.y20 - d20 * frame.y01) * wide(reciprocal);
    const uint64_t gy = (d20 * frame.x01 - d01 * frame.x20) * wide(reciprocal);
    return {static_cast<int32_t>(static_cast<uint32_t>(gx >> 28)), static_cast<int32_t>(static_cast<uint32_t>(gy >> 28))};
}

// Sets up the edge from the upper vertex (xt, yt) to the lower vertex
// (xb, yb): the rows from ceil(yt / 16) up to (not including) ceil(yb / 16),
// x at the first of them and its steps. False, with rowsLeft 0, for an edge
// without rows.
bool SetUpEdge(EdgeStepper& edge, int32_t xt, int32_t yt, int32_t xb, int32_t yb);

// One row down; true when x moved one column more than xStep.
inline bool StepEdge(EdgeStepper& edge) {
    ++edge.y;
    --edge.rowsLeft;
    // After an edge's last row x may leave the 32-bit range; that value is
    // never used.
    edge.x = static_cast<int32_t>(static_cast<uint32_t>(edge.x) + static_cast<uint32_t>(edge.xStep));
    edge.error += edge.remainderStep;
    if (edge.error < edge.denominator) return false;
    edge.x = static_cast<int32_t>(static_cast<uint32_t>(edge.x) + 1u);
    edge.error -= edge.denominator;
    return true;
}

// rows steps at once (0 <= rows <= rowsLeft): x, error, y and rows left
// exactly as that many StepEdge calls leave them. Returns how many of those
// steps moved x one column more.
int32_t JumpEdge(EdgeStepper& edge, int32_t rows);

}  // namespace swr
