/*
 * Holds the out-of-line triangle set-up: the area reciprocal, and JumpEdge, which moves an edge
 * down many rows at once with the same x and error that row-by-row stepping gives.
 */
#include "gl/variants/TriangleSetup.h"

#include "gl/FixedDivision.h"

namespace swr {

namespace {

uint64_t Wide(int64_t v) {
    return static_cast<uint64_t>(v);
}

}  // namespace

int32_t RasterizerSubdivAffine::ComputeAreaReciprocal(int32_t area) {
    return FixedReciprocal824(area);
}

int32_t JumpEdge(EdgeWalk& edge, int32_t rows) {
    // rows < 2^28 and remainderStep < 2^36: the sum stays far inside 64 bits.
    const int64_t total = edge.error + int64_t{rows} * edge.remainderStep;
    // Each carry is one row whose error passed the denominator. For example, error 10,
    // remainderStep 3, denominator 16 and 4 rows give total 22, one carry and error 6.
    const int64_t carries = total / edge.denominator;
    edge.error = total - carries * edge.denominator;
    // The sum wraps to 32 bits, as SteppingEdge::Step does.
    edge.x = static_cast<int32_t>(static_cast<uint32_t>(Wide(int64_t{edge.x} + int64_t{rows} * edge.xStep + carries)));
    edge.y += rows;
    edge.rowsLeft -= rows;
    return static_cast<int32_t>(carries);
}

}  // namespace swr
