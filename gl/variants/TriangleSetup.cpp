#include "gl/variants/TriangleSetup.h"

#include <algorithm>

namespace swr {

namespace {

// floor(n / d) and n - floor(n / d) * d, for d > 0.
void FloorDivMod64(int64_t n, int64_t d, int64_t* quotient, int64_t* remainder) {
    int64_t q = n / d;
    int64_t r = n % d;
    if (r < 0) {
        --q;
        r += d;
    }
    *quotient = q;
    *remainder = r;
}

uint64_t Wide(int64_t v) {
    return static_cast<uint64_t>(v);
}

void SortByRow(TriangleFrame* f) {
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

}  // namespace

bool FrameTriangle(const RasterizerTemplateShaderBase& r, const PipelineVertex* p0, const PipelineVertex* p1,
                   const PipelineVertex* p2, TriangleFrame* frame) {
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
    frame->y20 = Wide(y20);
    frame->y01 = Wide(y01);
    frame->x01 = Wide(x01);
    frame->x20 = Wide(x20);
    frame->vertex[0] = p0;
    frame->vertex[1] = p1;
    frame->vertex[2] = p2;
    frame->area = static_cast<int32_t>(area);
    SortByRow(frame);
    return true;
}

bool SetUpEdge(EdgeStepper& edge, int32_t xt, int32_t yt, int32_t xb, int32_t yb) {
    const int64_t first = (int64_t{yt} + 15) >> 4;
    const int64_t end = (int64_t{yb} + 15) >> 4;
    if (end <= first) {
        edge.rowsLeft = 0;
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

int32_t JumpEdge(EdgeStepper& edge, int32_t rows) {
    // rows < 2^28 and remainderStep < 2^36: the sum stays far inside 64 bits.
    const int64_t total = edge.error + int64_t{rows} * edge.remainderStep;
    const int64_t carries = total / edge.denominator;
    edge.error = total - carries * edge.denominator;
    edge.x = static_cast<int32_t>(static_cast<uint32_t>(Wide(int64_t{edge.x} + int64_t{rows} * edge.xStep + carries)));
    edge.y += rows;
    edge.rowsLeft -= rows;
    return static_cast<int32_t>(carries);
}

}  // namespace swr
