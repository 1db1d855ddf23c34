/*
 * Tests the one-pixel point path of RasterizerSubdivAffine for every shader variant. Each
 * parameterised case installs a variant through its member-function pointer and draws one vertex
 * at a 28.4 position. It then compares the written pixel with pixelref's reference colour and the
 * depth rule, and checks that every other pixel of the 8 x 6 BoundTarget kept colour 0x1234 and
 * depth 0x8000. A derived suite runs the colour-key check on textured variants only. Plain tests
 * cover an empty rasterizer, clip-rect clamping, and worked examples of ShadePixel and FetchTexel
 * against the shared g_renderContext.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "PixelReference.h"
#include "ShaderVariants.h"
#include "gl/Rasterizer.h"
#include "gl/VariantTraits.h"

namespace {

using pixelref::BoundTarget;
using pixelref::Inputs;
using swr::RasterizerSubdivAffine;
using swr::VertexFormat;

using PointVariant = ShaderVariant;

const std::vector<PointVariant>& Variants() {
    return ShaderVariants();
}

// The vertex has x and y in 28.4, depth z as given and w fixed at 0x10000. It gets as many
// varyings as pixelref::Spread returns for the format, so its varyings array must hold at least
// that many.
PipelineVertex Vertex(int32_t x28, int32_t y28, uint32_t z, VertexFormat f, const Inputs& in) {
    PipelineVertex p{};
    p.x = x28;
    p.y = y28;
    p.z = static_cast<int32_t>(z);
    p.w = 0x10000;
    const std::vector<int32_t> v = pixelref::Spread(f, in);
    for (size_t i = 0; i < v.size(); ++i) p.varyings[i] = v[i];
    return p;
}

constexpr int32_t kWidth = 8;
constexpr int32_t kRows = 6;

class PointShaderTest : public ::testing::TestWithParam<PointVariant> {
protected:
    void SetUp() override {
        // The arguments are x, y, width and height, so the exclusive ends are column 7 and row 5.
        // The clip rect is set before the variant's install member is called through the
        // parameter's pointer.
        raster.SetClipRect(1, 1, 6, 4);  // columns 1..6, rows 1..4
        (raster.*GetParam().install)();
    }
    void Draw(int32_t x28, int32_t y28, uint32_t z, const Inputs& in) {
        const PipelineVertex p = Vertex(x28, y28, z, GetParam().format, in);
        raster.DrawPoint(&p);
    }
    // Every pixel other than (x, y) still holds its initial values.
    void ExpectOnlyChanged(int32_t x, int32_t y) {
        // The loop walks the whole target, including the band outside the clip rect. Passing (-1,
        // -1) therefore checks every pixel.
        for (int32_t row = 0; row < kRows; ++row)
            for (int32_t col = 0; col < kWidth; ++col) {
                if (col == x && row == y) continue;
                EXPECT_EQ(target.Colour(col, row), 0x1234) << col << "," << row;
                EXPECT_EQ(target.Depth(col, row), 0x8000) << col << "," << row;
            }
    }

    BoundTarget target{kWidth, kRows};
    RasterizerSubdivAffine raster;
};

// The fields follow the order the worked examples use: u, v, three colour channels and the light
// value. Here v = 0x18000 lies beyond one texture repeat.
const Inputs kSample{0x8000, 0x18000, 0xC000, 0x4000, 0x10000, 20 << 16};

TEST_P(PointShaderTest, WritesPixelByTheRulesAndKeepsOthers) {
    const VertexFormat f = GetParam().format;
    EXPECT_EQ(raster.GetVaryingCount(), swr::FormatVaryingCount(f));
    // 28.4 position (3.9, 2.0) lands on column 3, row 2.
    Draw(3 * 16 + 15, 2 * 16, 0x70001234u, kSample);
    uint16_t expected = 0;
    // The pixel check is meaningless if the reference cannot produce a colour, so this asserts.
    ASSERT_TRUE(pixelref::RefColour(f, kSample, g_renderContext, &expected));
    EXPECT_EQ(target.Colour(3, 2), expected);
    EXPECT_EQ(target.Depth(3, 2), GetParam().depth ? 0x7000 : 0x8000);
    ExpectOnlyChanged(3, 2);
}

TEST_P(PointShaderTest, ClipRectangleBoundsAreExclusiveAtTheEnd) {
    // Columns -1 (28.4 x = -1), 0, 7 and rows 0, 5 lie outside; corners inside.
    for (auto [x28, y28] : std::vector<std::pair<int32_t, int32_t>>{
             {-1, 32}, {15, 32}, {7 * 16, 32}, {32, 15}, {32, 5 * 16}, {32, -1}, {-100000, -100000}})
        Draw(x28, y28, 0, kSample);
    // None of the seven draws above may change any pixel. They reach columns -1, 0 and 7, rows -1,
    // 0 and 5, and a far negative point.
    ExpectOnlyChanged(-1, -1);
    // Column 6, row 4 + 15/16 is the last pixel inside the clip rect, and (1, 1) below is the
    // first.
    Draw(6 * 16, 4 * 16 + 15, 0, kSample);
    Draw(1 * 16, 1 * 16, 0, kSample);
    EXPECT_NE(target.Colour(6, 4), 0x1234);
    EXPECT_NE(target.Colour(1, 1), 0x1234);
}

TEST_P(PointShaderTest, RowMaskPicksEvenOrOddRows) {
    // With rowMask 1, rowOffset 0 keeps only even rows (2 and 4 in column 2) and rowOffset 1 keeps
    // only odd rows (1 and 3 in column 4).
    raster.rowMask = 1;
    for (int32_t offset : {0, 1}) {
        raster.rowOffset = offset;
        for (int32_t row = 1; row <= 4; ++row) Draw(offset == 0 ? 2 * 16 : 4 * 16, row * 16, 0, kSample);
    }
    for (int32_t row = 1; row <= 4; ++row) {
        EXPECT_EQ(target.Colour(2, row) != 0x1234, row % 2 == 0) << row;
        EXPECT_EQ(target.Colour(4, row) != 0x1234, row % 2 == 1) << row;
    }
}

TEST_P(PointShaderTest, DepthRuleRejectsFartherAndPassesEqual) {
    target.Depth(2, 2) = 0x1000;
    target.Depth(3, 2) = 0x1000;
    // The stored depth is 0x1000. Top halves 0x1001 (farther, since smaller is nearer) and 0x1000
    // (equal) show that equal depths pass.
    Draw(2 * 16, 2 * 16, 0x1001FFFFu, kSample);  // farther
    Draw(3 * 16, 2 * 16, 0x10000000u, kSample);  // equal
    if (GetParam().depth) {
        EXPECT_EQ(target.Colour(2, 2), 0x1234);
        EXPECT_EQ(target.Depth(2, 2), 0x1000);
    } else {
        EXPECT_NE(target.Colour(2, 2), 0x1234);  // no test without depth
    }
    EXPECT_NE(target.Colour(3, 2), 0x1234);
    EXPECT_EQ(target.Depth(3, 2), 0x1000);
}

std::vector<PointVariant> TexturedVariants() {
    std::vector<PointVariant> out;
    for (const PointVariant& v : Variants())
        if (pixelref::HasT(v.format)) out.push_back(v);
    return out;
}

class TexturedPointShaderTest : public PointShaderTest {};

TEST_P(TexturedPointShaderTest, KeyTexelLeavesColourButWritesDepth) {
    // u = 0x4000 gives column 0, v = 0x8000 gives row 2: texel 8.
    g_renderContext.keyColor = target.texture[8];
    const Inputs in{0x4000, 0x8000, 0x10000, 0x10000, 0x10000, 255 << 16};
    Draw(2 * 16, 2 * 16, 0x20000000u, in);
    EXPECT_EQ(target.Colour(2, 2), 0x1234);
    EXPECT_EQ(target.Depth(2, 2), GetParam().depth ? 0x2000 : 0x8000);
    g_renderContext.keyEnabled = 0;
    // Once the key is switched off, the same draw must produce the reference colour.
    Draw(2 * 16, 2 * 16, 0x20000000u, in);
    uint16_t expected = 0;
    ASSERT_TRUE(pixelref::RefColour(GetParam().format, in, g_renderContext, &expected));
    EXPECT_EQ(target.Colour(2, 2), expected);
}

// ShaderVariantName gives each instantiated case its variant's name.
INSTANTIATE_TEST_SUITE_P(AllVariants, PointShaderTest, ::testing::ValuesIn(Variants()), ShaderVariantName);
INSTANTIATE_TEST_SUITE_P(TexturedVariants, TexturedPointShaderTest, ::testing::ValuesIn(TexturedVariants()),
                         ShaderVariantName);

TEST(Rasterizer, NothingInstalledDrawsNothing) {
    BoundTarget target(kWidth, kRows);
    RasterizerSubdivAffine raster;
    raster.SetClipRect(0, 0, kWidth, kRows);
    PipelineVertex p{};
    p.x = 32;
    p.y = 32;
    // With no shaders installed, all three draws leave every colour at 0x1234.
    raster.DrawPoint(&p);
    raster.DrawLine(&p, &p);
    raster.DrawTriangle(&p, &p, &p);
    for (uint16_t c : target.colour) EXPECT_EQ(c, 0x1234);
    raster.SetShaders_Plain_NoZ();
    EXPECT_EQ(raster.triangleShader, &RasterizerSubdivAffine::DrawTriangle_Plain_NoZ);
    EXPECT_EQ(raster.lineShader, &RasterizerSubdivAffine::DrawLine_Plain_NoZ);
    raster.DrawTriangle(&p, &p, &p);  // no area
    raster.DrawLine(&p, &p);          // no length
    // A 28.4 position of 32 is pixel (2, 2), and the Plain variant writes white there.
    raster.DrawPoint(&p);
    EXPECT_EQ(target.Colour(2, 2), 0xFFFF);
}

TEST(Rasterizer, SetClipRectClampsAtZero) {
    RasterizerSubdivAffine raster;
    // The clip end is start + size, worked out before clamping: x1 = -5 + 20 = 15, y1 = 10 + 5 =
    // 15. Only the start is clamped to 0.
    raster.SetClipRect(-5, 10, 20, 5);
    EXPECT_EQ(raster.clipX0, 0);
    EXPECT_EQ(raster.clipY0, 10);
    EXPECT_EQ(raster.clipX1, 15);
    EXPECT_EQ(raster.clipY1, 15);
    // -30 + 20 = -10 is clamped to 0, leaving an empty clip width.
    raster.SetClipRect(-30, 0, 20, 5);
    EXPECT_EQ(raster.clipX1, 0);
}

// The worked examples of the colour rules and the texel lookup.
TEST(PixelRules, WorkedExamples) {
    BoundTarget target(kWidth, kRows);
    const RenderContext& rc = g_renderContext;
    // The integral_constant tag makes the format a compile-time constant for ShadePixel's template
    // argument. Pixel (0, 0) is reset before each shade so the results are independent.
    auto shade = [&](auto tag, const Inputs& in) {
        constexpr VertexFormat f = decltype(tag)::value;
        const std::vector<int32_t> v = pixelref::Spread(f, in);
        target.Colour(0, 0) = 0x1234;
        swr::ShadePixel<f, false>(swr::ShadeTarget(rc), 0, 0, v.data());
        return target.Colour(0, 0);
    };
    using C = std::integral_constant<VertexFormat, VertexFormat::C>;
    using L = std::integral_constant<VertexFormat, VertexFormat::L>;
    using TC = std::integral_constant<VertexFormat, VertexFormat::TC>;
    using TCL = std::integral_constant<VertexFormat, VertexFormat::TCL>;
    using Plain = std::integral_constant<VertexFormat, VertexFormat::Plain>;
    EXPECT_EQ(shade(C{}, {0, 0, 0x10000, 0x10000, 0x10000, 0}), 0xFFFF);
    // Colours are 5-6-5. Halving white gives red 15, green 31 and blue 15, which is 0x7800 | 0x3E0
    // | 0xF = 0x7BEF.
    EXPECT_EQ(shade(C{}, {0, 0, 0x8000, 0x8000, 0x8000, 0}), 0x7BEF);
    EXPECT_EQ(shade(Plain{}, {}), 0xFFFF);
    EXPECT_EQ(shade(L{}, {0, 0, 0, 0, 0, 0}), 0);
    // The light value clamps to 0..255. A light of 31 scales each channel by 31/255 with
    // truncation: 31 * 31 / 255 gives 3 and 63 * 31 / 255 gives 7.
    EXPECT_EQ(shade(L{}, {0, 0, 0, 0, 0, -5 << 16}), 0);
    EXPECT_EQ(shade(L{}, {0, 0, 0, 0, 0, 300 << 16}), 0xFFFF);
    EXPECT_EQ(shade(L{}, {0, 0, 0, 0, 0, 255 << 16}), 0xFFFF);
    EXPECT_EQ(shade(L{}, {0, 0, 0, 0, 0, 31 << 16}), (3 << 11) | (7 << 5) | 3);

    // The key is switched off so that the texels below are not keyed out.
    g_renderContext.keyEnabled = 0;
    target.texture[12] = 0xF810;  // u = 0, v = 0 reads the last row, column 0
    EXPECT_EQ(shade(TC{}, {0, 0, 0x10000, 0x10000, 0x10000, 0}), 0xF810);
    // Texel 0xF810 holds red 31, green 0 and blue 16. Half-colour modulation gives 15, 0 and 8.
    EXPECT_EQ(shade(TC{}, {0, 0, 0x8000, 0x8000, 0x8000, 0}), (15 << 11) | (0 << 5) | 8);
    target.texture[12] = 0xFFFF;
    // A white texel through full colour and light 255 comes out at 30, 62 and 30, one step below
    // full in each channel.
    EXPECT_EQ(shade(TCL{}, {0, 0, 0x10000, 0x10000, 0x10000, 255 << 16}), (30 << 11) | (62 << 5) | 30);

    // Texel lookup of the 4 x 4 texture.
    EXPECT_EQ(swr::FetchTexel(swr::ShadeTarget(rc), 0, 0), target.texture[3 * 4 + 0]);
    // Coordinates 0x18000 and -0x8000 fetch the same texel as 0x8000, so texture coordinates wrap
    // every 0x10000.
    EXPECT_EQ(swr::FetchTexel(swr::ShadeTarget(rc), 0x8000, 0x8000), target.texture[2 * 4 + 1]);
    EXPECT_EQ(swr::FetchTexel(swr::ShadeTarget(rc), 0x18000, 0x8000), target.texture[2 * 4 + 1]);
    EXPECT_EQ(swr::FetchTexel(swr::ShadeTarget(rc), -0x8000, 0x8000), target.texture[2 * 4 + 1]);
}

}  // namespace
