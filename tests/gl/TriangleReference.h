// An independent model of what a triangle shader draws on its inline path,
// for the shader tests: coverage from the exact cross-section of the
// triangle at each row's sample height (a pixel's sample point on a left or
// top edge is inside, on a right or bottom edge outside), and each value
// from the closed form of the edge walk: the left edge's start value at its
// first pixel plus one y gradient a row and one x gradient a column, in
// 32-bit arithmetic. Written apart from the production code on purpose.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "PixelReference.h"
#include "gl/PipelineVertex.h"

namespace triref {

inline uint32_t U(int64_t v) {
    return static_cast<uint32_t>(static_cast<uint64_t>(v));
}
inline uint64_t W(int64_t v) {
    return static_cast<uint64_t>(v);
}
inline int32_t S(uint32_t v) {
    return static_cast<int32_t>(v);
}

// About 2^32 / a: a seed from the three bits after the leading one, then
// two Newton steps in 8.24.
inline int32_t AreaReciprocal(int64_t a) {
    int lead = 63;
    while (((a >> lead) & 1) == 0) --lead;
    const int k = 31 - lead;
    const int64_t i = (a >> (28 - k)) & 7;
    int64_t s = ((1 << 18) / (8 + i)) * 4;
    s = k > 16 ? s << (k - 16) : s >> (16 - k);
    for (int step = 0; step < 2; ++step) {
        const int64_t t = S(U((a * s) >> 8));
        const int64_t e = S(U(0x2000000 - t));
        s = S(U((s * e) >> 24));
    }
    return static_cast<int32_t>(s);
}

struct Clip {
    int32_t x0, y0, x1, y1;
    int32_t rowOffset = 0, rowMask = 0;
};

// The triangle's position at height Y on the edge from (xa, ya) to (xb, yb),
// as the fraction num / den (den > 0).
struct Position {
    int64_t num, den;
};
inline Position EdgeAt(int64_t xa, int64_t ya, int64_t xb, int64_t yb, int64_t y) {
    return {xa * (yb - ya) + (xb - xa) * (y - ya), yb - ya};
}
// num / den <= 16 x
inline bool AtOrLeftOf(const Position& p, int64_t x) {
    return p.num <= 16 * x * p.den;
}
// ceil(num / den / 16)
inline int64_t FirstColumnRightOf(const Position& p) {
    const int64_t d = 16 * p.den;
    int64_t q = p.num / d;
    if (q * d < p.num) ++q;
    return q;
}

// One pixel the triangle covers, with its slot values (z, then varyings).
struct CoveredPixel {
    int32_t x, y;
    uint32_t z;
    std::array<int32_t, 8> varyings;
};

// Every pixel of the triangle p0, p1, p2 inside the clip rectangle, in row
// order, with the values of the inline path; nothing when the doubled area
// is below 16.
inline std::vector<CoveredPixel> Cover(const PipelineVertex& p0, const PipelineVertex& p1, const PipelineVertex& p2,
                                       const Clip& clip, int varyingCount) {
    std::vector<CoveredPixel> out;
    const PipelineVertex* p[3] = {&p0, &p1, &p2};
    const int64_t area =
        (int64_t{p2.y} - p0.y) * (int64_t{p0.x} - p1.x) - (int64_t{p0.y} - p1.y) * (int64_t{p2.x} - p0.x);
    if (area < 16 || area > INT32_MAX) return out;
    // Sort by Y with the same tie order as the shaders: the order is a
    // rotation of (0, 1, 2) exactly when the middle vertex is left.
    int order[3];
    const int32_t y0 = p0.y, y1 = p1.y, y2 = p2.y;
    if (y0 < y1) {
        if (y2 <= y0)
            order[0] = 2, order[1] = 0, order[2] = 1;
        else if (y1 < y2)
            order[0] = 0, order[1] = 1, order[2] = 2;
        else
            order[0] = 0, order[1] = 2, order[2] = 1;
    } else if (y2 <= y1) {
        order[0] = 2, order[1] = 1, order[2] = 0;
    } else if (y0 < y2) {
        order[0] = 1, order[1] = 0, order[2] = 2;
    } else {
        order[0] = 1, order[1] = 2, order[2] = 0;
    }
    const bool middleLeft = (order[1] - order[0] + 3) % 3 == 1;
    const PipelineVertex& top = *p[order[0]];
    const PipelineVertex& mid = *p[order[1]];
    const PipelineVertex& bot = *p[order[2]];

    // The gradients of each slot.
    const int32_t r = AreaReciprocal(area);
    const auto value = [&](const PipelineVertex& v, int slot) { return slot == 0 ? v.z : v.varyings[slot - 1]; };
    int32_t gx[9] = {}, gy[9] = {};
    for (int s = 0; s <= varyingCount; ++s) {
        // Value differences wrap in 32 bits, the products in 64.
        const uint64_t d01 = W(S(U(value(p0, s)) - U(value(p1, s))));
        const uint64_t d20 = W(S(U(value(p2, s)) - U(value(p0, s))));
        const uint64_t ex = (d01 * W(int64_t{y2} - y0) - d20 * W(int64_t{y0} - y1)) * W(r);
        const uint64_t ey = (d20 * W(int64_t{p0.x} - p1.x) - d01 * W(int64_t{p2.x} - p0.x)) * W(r);
        gx[s] = S(static_cast<uint32_t>(ex >> 28));
        gy[s] = S(static_cast<uint32_t>(ey >> 28));
    }

    const int64_t firstRow = std::max<int64_t>((int64_t{top.y} + 15) >> 4, clip.y0);
    const int64_t endRow = std::min<int64_t>((int64_t{bot.y} + 15) >> 4, clip.y1);
    for (int64_t y = firstRow; y < endRow; ++y) {
        if ((S(U(y) + U(clip.rowOffset)) & clip.rowMask) != 0) continue;
        const int64_t sampleY = 16 * y;
        const bool upper = sampleY < mid.y;
        const PipelineVertex& shortTop = upper ? top : mid;
        const PipelineVertex& shortBottom = upper ? mid : bot;
        const Position along = EdgeAt(top.x, top.y, bot.x, bot.y, sampleY);
        const Position across = EdgeAt(shortTop.x, shortTop.y, shortBottom.x, shortBottom.y, sampleY);
        const Position& leftPos = middleLeft ? across : along;
        const Position& rightPos = middleLeft ? along : across;
        // The left edge of this part and its first row and column.
        const PipelineVertex& edgeTop = middleLeft ? shortTop : top;
        const PipelineVertex& edgeBottom = middleLeft ? shortBottom : bot;
        const int64_t edgeFirstRow = (int64_t{edgeTop.y} + 15) >> 4;
        const int64_t edgeFirstX =
            FirstColumnRightOf(EdgeAt(edgeTop.x, edgeTop.y, edgeBottom.x, edgeBottom.y, 16 * edgeFirstRow));
        for (int64_t x = clip.x0; x < clip.x1; ++x) {
            if (!AtOrLeftOf(leftPos, x) || AtOrLeftOf(rightPos, x)) continue;
            CoveredPixel px{static_cast<int32_t>(x), static_cast<int32_t>(y), 0, {}};
            for (int s = 0; s <= varyingCount; ++s) {
                const int32_t dX = S(U(16 * edgeFirstX - edgeTop.x));
                const int32_t dY = static_cast<int32_t>(16 * edgeFirstRow - edgeTop.y);
                const int32_t start =
                    S(U(value(edgeTop, s)) + U(S(U(int64_t{gx[s]} * dX)) >> 4) + U(S(U(int64_t{gy[s]} * dY)) >> 4));
                const uint32_t v = U(start) + U(gy[s]) * U(y - edgeFirstRow) + U(gx[s]) * U(x - edgeFirstX);
                if (s == 0)
                    px.z = v;
                else
                    px.varyings[s - 1] = S(v);
            }
            out.push_back(px);
        }
    }
    return out;
}

// Applies the pixels to colour and depth buffers `width` pixels wide as a
// shader of the format and depth mode would: depth test and write first,
// then the colour rule with the texture and key of the render context.
inline void Apply(const std::vector<CoveredPixel>& pixels, swr::VertexFormat format, bool depth,
                  std::vector<uint16_t>& colourBuffer, std::vector<uint16_t>& depthBuffer, int32_t width) {
    for (const CoveredPixel& px : pixels) {
        const size_t index = static_cast<size_t>(px.y) * width + px.x;
        if (depth) {
            const uint16_t d = static_cast<uint16_t>(px.z >> 16);
            if (depthBuffer[index] < d) continue;
            depthBuffer[index] = d;
        }
        uint16_t colour = 0;
        if (pixelref::RefColour(format, pixelref::Gather(format, px.varyings.data()), g_renderContext, &colour))
            colourBuffer[index] = colour;
    }
}

}  // namespace triref
