// The line shaders of the sixteen variants: the worked examples, the values
// along a line against exact arithmetic, and the pixel tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "PixelReference.h"
#include "ShaderVariants.h"
#include "gl/Rasterizer.h"
#include "gl/VariantTraits.h"

namespace {

using pixelref::BoundTarget;
using swr::RasterizerSubdivAffine;
using swr::VertexFormat;

// The colour and depth buffers are kWidth x kRows pixels, and Raster sets the clip rectangle to
// cover them. Vertex x and y are in sixteenths of a pixel, so End(16 * 20 + 7, ...) lies in column
// 20.
constexpr int32_t kWidth = 24, kRows = 20;


// w is 1.0 in 16.16, and z is in 16.16 depth units. Varyings are copied in order into the vertex's
// array, so the caller must not pass more than it holds.
PipelineVertex End(int32_t x, int32_t y, int32_t z = 0, std::vector<int32_t> varyings = {}) {
    PipelineVertex v{x, y, z, 0x10000, {}};
    for (size_t i = 0; i < varyings.size(); ++i) v.varyings[i] = varyings[i];
    return v;
}

// The rasterizer is the shared one in g_renderContext. Each call installs the shaders again,
// restores the full clip rectangle and zeroes rowOffset and rowMask, which undoes any settings a
// previous case left behind.
RasterizerSubdivAffine& Raster(void (RasterizerSubdivAffine::*install)()) {
    RasterizerSubdivAffine& r = g_renderContext.rasterizer;
    (r.*install)();
    r.SetClipRect(0, 0, kWidth, kRows);
    r.rowOffset = 0;
    r.rowMask = 0;
    return r;
}

// The pixels a Plain line draws, in row order.
std::vector<std::pair<int, int>> Drawn(BoundTarget& target) {
    // Plain draws 0xFFFF, which differs from the target's 0x1234 background, so only pixels the
    // line wrote are collected. The scan runs y outer and x inner.
    std::vector<std::pair<int, int>> pixels;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (target.Colour(x, y) == 0xFFFF) pixels.emplace_back(x, y);
    return pixels;
}

using Pixels = std::vector<std::pair<int, int>>;

// The first end is never drawn. (16, 16) to (32, 16) runs from pixel (1, 1) to (2, 1) and yields
// only (2, 1), and two ends inside pixel 0 yield nothing.
TEST(LineShader, WorkedExamples) {
    const struct {
        PipelineVertex a, b;
        int32_t y0;  // first row of the clip rectangle
        Pixels drawn;
    } cases[] = {
        {End(15, 15), End(5, 3), 0, {}},  // one pixel: nothing
        {End(16, 16), End(32, 16), 0, {{2, 1}}},
        {End(0, 0), End(160, 16), 0, {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 1}}},
        {End(0, 32),
         End(160, 16),
         0,
         {{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}, {9, 1}, {10, 1}}},
        {End(0, 0), End(48, 48), 0, {{1, 1}, {2, 2}, {3, 3}}},
        // Leaving the top of the clip rectangle: nothing above it.
        {End(80, 160), End(80, -160), 5, {{5, 9}, {5, 8}, {5, 7}, {5, 6}, {5, 5}}},
    };
    for (const auto& c : cases) {
        BoundTarget target(kWidth, kRows);
        RasterizerSubdivAffine& r = Raster(&RasterizerSubdivAffine::SetShaders_Plain_NoZ);
        // clipY0 is set after Raster so that its SetClipRect(0, 0, ...) call does not overwrite
        // it. With y0 = 5, the walk from row 10 to row -10 keeps only rows 9 down to 5.
        r.clipY0 = c.y0;
        r.DrawLine(&c.a, &c.b);
        Pixels expected = c.drawn;
        // The cases list pixels in walk order, so they are sorted by row and then column to match
        // Drawn.
        std::sort(expected.begin(), expected.end(),
                  [](auto p, auto q) { return std::tie(p.second, p.first) < std::tie(q.second, q.first); });
        EXPECT_EQ(Drawn(target), expected) << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
    }
}

// Each of the 3 steps writes floor(7 * k / 3), giving 2, 4 and 7, so the last step lands exactly
// on the second end's depth.
TEST(LineShader, DepthStepsToTheSecondEndExactly) {
    BoundTarget target(kWidth, kRows);
    std::fill(target.depth.begin(), target.depth.end(), 0xFFFF);
    RasterizerSubdivAffine& r = Raster(&RasterizerSubdivAffine::SetShaders_Plain_Z);
    // x-major over 3 pixels from z = 0 to 7 (in depth units): 2, 4, 7.
    const PipelineVertex a = End(0, 0, 0), b = End(48, 0, 7 << 16);
    r.DrawLine(&a, &b);
    EXPECT_EQ(target.Depth(0, 0), 0xFFFF);  // the first end is not drawn
    EXPECT_EQ(target.Depth(1, 0), 2);
    EXPECT_EQ(target.Depth(2, 0), 4);
    EXPECT_EQ(target.Depth(3, 0), 7);
}

// Every value along a line, for every format, against floor(k * diff / D).
class LineVariantTest : public ::testing::TestWithParam<ShaderVariant> {};

TEST_P(LineVariantTest, ValuesFollowTheExactDivision) {
    const ShaderVariant& variant = GetParam();
    BoundTarget target(kWidth, kRows);
    // BoundTarget enables the key colour. Disabling it means that no texel skips a pixel, so
    // RefColour always writes a colour here.
    g_renderContext.keyEnabled = 0;
    std::fill(target.depth.begin(), target.depth.end(), 0xFFFF);
    // y-major over 17 rows and 5 columns, going up and left.
    const pixelref::Inputs from{0x1000, 0x9000, 0x2000, 0x10000, 0x500, 3 << 16};
    const pixelref::Inputs to{0x7000, 0x1000, 0xF000, 0x100, 0x9000, 250 << 16};
    const std::vector<int32_t> va = pixelref::Spread(variant.format, from);
    const std::vector<int32_t> vb = pixelref::Spread(variant.format, to);
    // From pixel (20, 18) to (15, 1): 17 rows and 5 columns.
    const PipelineVertex a = End(16 * 20 + 7, 16 * 18 + 3, 0, va);
    const PipelineVertex b = End(16 * 15, 16 * 1, 1050 << 16, vb);
    Raster(variant.install).DrawLine(&a, &b);
    const int64_t length = 17;
    for (int64_t k = 1; k <= length; ++k) {
        // C++ division truncates toward zero. Adding -(length - 1) to a negative numerator turns
        // that into a floor: for k = 4, (-20 - 16) / 17 = -2 = floor(-20 / 17).
        const int32_t x = static_cast<int32_t>(20 + (-5 * k - (length - 1)) / length);  // floor(-5k / 17)
        const int32_t y = static_cast<int32_t>(18 - k);
        std::vector<int32_t> values(va.size());
        for (size_t i = 0; i < va.size(); ++i) {
            // The difference and its product with k are taken in 64 bits so that they cannot
            // overflow.
            const int64_t diff = int64_t{vb[i]} - va[i];
            int64_t step = diff * k / length;
            // This also floors a truncated quotient. For a diff of -10 at k = 1, -10 / 17 is 0
            // with remainder -10, so step becomes -1.
            if (diff * k % length < 0) --step;
            values[i] = static_cast<int32_t>(va[i] + step);
        }
        const int32_t z = static_cast<int32_t>((int64_t{1050} << 16) * k / length);
        // The colour starts at the background value, which RefColour would leave in place if the
        // key test skipped the pixel.
        uint16_t colour = 0x1234;
        pixelref::RefColour(variant.format, pixelref::Gather(variant.format, values.data()), g_renderContext, &colour);
        EXPECT_EQ(target.Colour(x, y), colour) << "step " << k;
        if (variant.depth) {
            EXPECT_EQ(target.Depth(x, y), z >> 16) << "step " << k;
        }
    }
    // The undrawn first end keeps the background colour.
    EXPECT_EQ(target.Colour(20, 18), 0x1234);  // the first end
    if (variant.depth) {
        EXPECT_EQ(target.Depth(15, 1), 1050);
    }
}

// One test instance is made per entry of ShaderVariants, named by ShaderVariantName.
INSTANTIATE_TEST_SUITE_P(AllVariants, LineVariantTest, ::testing::ValuesIn(ShaderVariants()), ShaderVariantName);

TEST(LineShader, RowMaskAndClipSkipPixelsButNotSteps) {
    BoundTarget masked(kWidth, kRows);
    RasterizerSubdivAffine& r = Raster(&RasterizerSubdivAffine::SetShaders_Plain_NoZ);
    // rowMask is set after Raster, which zeroes it.
    r.rowMask = 1;
    const PipelineVertex a = End(16 * 2, 0), b = End(16 * 9, 16 * 15);
    r.DrawLine(&a, &b);
    const Pixels odd = Drawn(masked);
    BoundTarget full(kWidth, kRows);
    // Calling Raster again on the shared rasterizer clears rowMask, so this pass draws every row
    // of the same line.
    Raster(&RasterizerSubdivAffine::SetShaders_Plain_NoZ).DrawLine(&a, &b);
    Pixels even;
    for (auto p : Drawn(full))
        if (p.second % 2 == 0) even.push_back(p);
    EXPECT_EQ(odd, even);
    // Fifteen rows are stepped and the first end is skipped, so 15 pixels are drawn.
    EXPECT_EQ(Drawn(full).size(), 15u);

    // Ends far outside: the part inside is drawn as the unclipped walk
    // would, and a line of 2^28 steps finishes at once.
    BoundTarget far(kWidth, kRows);
    // The ends are about 2^28 pixels apart along row 3, yet only the 24 columns inside the clip
    // rectangle are expected.
    const PipelineVertex from = End(-0x7FFFFFF0, 16 * 3), to = End(0x7FFFFFF0, 16 * 3);
    Raster(&RasterizerSubdivAffine::SetShaders_Plain_NoZ).DrawLine(&from, &to);
    Pixels row3;
    for (int x = 0; x < kWidth; ++x) row3.emplace_back(x, 3);
    EXPECT_EQ(Drawn(far), row3);
    BoundTarget steep(kWidth, kRows);
    const PipelineVertex top = End(16 * 5, -0x7FFFFFF0), bottom = End(16 * 6, 0x7FFFFFF0);
    Raster(&RasterizerSubdivAffine::SetShaders_Plain_NoZ).DrawLine(&top, &bottom);
    Pixels column5;
    for (int y = 0; y < kRows; ++y) column5.emplace_back(5, y);
    EXPECT_EQ(Drawn(steep), column5);
}

}  // namespace
