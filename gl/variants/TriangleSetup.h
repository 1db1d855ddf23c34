// The set-up that every triangle shader shares: the signed area and its
// reciprocal, the plane gradient of a value, the sort of the vertices by row
// and the exact stepping of one edge down the rows (EdgeWalk, in
// gl/Rasterizer.h).
//
// Positions are 28.4 (16 units a pixel, y down); pixel (x, y) is sampled at
// (16x, 16y). The set-up works in 64 bits, so triangles of any 32-bit
// positions step exactly; it equals the 32-bit arithmetic of small
// triangles wherever that does not overflow.
#pragma once

#include <algorithm>
#include <cstdint>

#include "gl/PipelineVertex.h"
#include "gl/Rasterizer.h"

namespace swr {

// A triangle that passed the rejection tests: its vertices in argument
// order, the signed area and the vertices sorted by row.
struct TriangleFrame {
    const PipelineVertex* vertex[3];
    // Twice the area in 28.4 units squared, 16 to INT32_MAX, and about
    // 2^32 / area (FixedReciprocal824 of it), which the gradients take.
    int32_t area;
    int32_t reciprocal;
    // Y2 - Y0, Y0 - Y1, X0 - X1 and X2 - X0 (below 2^31 in size), as the
    // plane gradients take them: 64-bit words that wrap.
    uint64_t y20, y01, x01, x20;
    // Indices into vertex[] of the top, middle and bottom vertex.
    int top, middle, bottom;
    // The middle vertex lies left of the long edge from top to bottom.
    bool middleLeft;
};

// Sets top, middle, bottom and middleLeft from the vertices' rows.
[[gnu::always_inline]] inline void SortByRow(TriangleFrame* f) {
    const int32_t y0 = f->vertex[0]->y, y1 = f->vertex[1]->y, y2 = f->vertex[2]->y;
    const auto order = [f](int top, int middle, int bottom, bool middleLeft) {
        f->top = top;
        f->middle = middle;
        f->bottom = bottom;
        f->middleLeft = middleLeft;
    };
    if (y0 < y1) {
        if (y2 <= y0) return order(2, 0, 1, true);
        return y1 < y2 ? order(0, 1, 2, true) : order(0, 2, 1, false);
    }
    if (y2 <= y1) return order(2, 1, 0, false);
    return y0 < y2 ? order(1, 0, 2, false) : order(1, 2, 0, true);
}

// False when the triangle draws nothing whatever its values: every vertex's
// pixel lies left of, right of, above or below the clip rectangle, the
// signed area is below 16 (tiny, degenerate or clockwise) or above
// INT32_MAX, or the triangle spans 2^31 units or more (2^27 pixels; the
// pipeline's projection keeps positions within 2^19 units).
// Expanded in place: the first step of every triangle.
[[gnu::always_inline]] inline bool FrameTriangle(RasterizerSubdivAffine& r, const PipelineVertex* p0,
                                                 const PipelineVertex* p1, const PipelineVertex* p2,
                                                 TriangleFrame* frame) {
    const int32_t minX = std::min({p0->x, p1->x, p2->x});
    const int32_t maxX = std::max({p0->x, p1->x, p2->x});
    const int32_t minY = std::min({p0->y, p1->y, p2->y});
    const int32_t maxY = std::max({p0->y, p1->y, p2->y});
    if ((minX >> 4) >= r.clipX1 || (minY >> 4) >= r.clipY1 || (maxX >> 4) < r.clipX0 || (maxY >> 4) < r.clipY0) {
        return false;
    }
    // Keeps every product of coordinate differences below 2^62.
    if (int64_t{maxX} - minX > INT32_MAX || int64_t{maxY} - minY > INT32_MAX) return false;
    const int64_t y20 = int64_t{p2->y} - p0->y, y01 = int64_t{p0->y} - p1->y;
    const int64_t x01 = int64_t{p0->x} - p1->x, x20 = int64_t{p2->x} - p0->x;
    const int64_t area = y20 * x01 - y01 * x20;
    if (area < 16 || area > INT32_MAX) return false;
    frame->y20 = static_cast<uint64_t>(y20);
    frame->y01 = static_cast<uint64_t>(y01);
    frame->x01 = static_cast<uint64_t>(x01);
    frame->x20 = static_cast<uint64_t>(x20);
    frame->vertex[0] = p0;
    frame->vertex[1] = p1;
    frame->vertex[2] = p2;
    frame->area = static_cast<int32_t>(area);
    frame->reciprocal = r.AreaReciprocal(frame->area);
    SortByRow(frame);
    return true;
}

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

// floor(n / d) and n - floor(n / d) * d, for d > 0.
inline void FloorDivMod64(int64_t n, int64_t d, int64_t* quotient, int64_t* remainder) {
    int64_t q = n / d;
    int64_t r = n % d;
    if (r < 0) {
        --q;
        r += d;
    }
    *quotient = q;
    *remainder = r;
}

// Sets up the edge from the upper vertex (xt, yt) to the lower vertex
// (xb, yb): the rows from ceil(yt / 16) up to (not including) ceil(yb / 16),
// x at the first of them and its steps. False, with rowsLeft 0, for an edge
// without rows. Every field is written either way. Expanded in place: three
// edges a triangle.
[[gnu::always_inline]] inline bool SetUpEdge(EdgeWalk& edge, int32_t xt, int32_t yt, int32_t xb, int32_t yb) {
    const int64_t first = (int64_t{yt} + 15) >> 4;
    const int64_t end = (int64_t{yb} + 15) >> 4;
    if (end <= first) {
        edge = EdgeWalk{};
        return false;
    }
    const int64_t dx = int64_t{xb} - xt;
    const int64_t dy = int64_t{yb} - yt;
    const int64_t d = 16 * dy;
    // x = ceil((xt + dx * (16 first - yt) / dy) / 16), exactly.
    int64_t x = 0, error = 0, xStep = 0, remainder = 0;
    FloorDivMod64(int64_t{xt} * dy + dx * (16 * first - yt) + d - 1, d, &x, &error);
    FloorDivMod64(16 * dx, d, &xStep, &remainder);
    edge.x = static_cast<int32_t>(x);
    edge.xStep = static_cast<int32_t>(xStep);
    edge.remainderStep = remainder;
    edge.denominator = d;
    edge.error = error;
    edge.y = static_cast<int32_t>(first);
    edge.rowsLeft = static_cast<int32_t>(end - first);
    return true;
}

// An edge as a row loop steps it, in locals: x, and the error less the
// denominator, so that a carry shows as the sign turning.
class SteppingEdge {
public:
    explicit SteppingEdge(const EdgeWalk& edge)
        : x(edge.x),
          xStep_(edge.xStep),
          error_(edge.error - edge.denominator),
          remainderStep_(edge.remainderStep),
          denominator_(edge.denominator) {}

    // One row down. After an edge's last row x may leave the 32-bit range;
    // that value is never used.
    void Step() {
        x = static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(xStep_));
        error_ += remainderStep_;
        if (error_ < 0) return;
        x = static_cast<int32_t>(static_cast<uint32_t>(x) + 1u);
        error_ -= denominator_;
    }

    // Back into `edge`, which this was made from `rows` steps ago.
    void StoreTo(EdgeWalk& edge, int32_t rows) const {
        edge.x = x;
        edge.error = error_ + denominator_;
        edge.y += rows;
        edge.rowsLeft -= rows;
    }

    int32_t x;

private:
    int32_t xStep_;
    int64_t error_;
    int64_t remainderStep_;
    int64_t denominator_;
};

// rows steps at once (0 <= rows <= rowsLeft): x, error, y and rows left
// exactly as that many SteppingEdge steps leave them. Returns how many of
// those steps moved x one column more.
int32_t JumpEdge(EdgeWalk& edge, int32_t rows);

}  // namespace swr
