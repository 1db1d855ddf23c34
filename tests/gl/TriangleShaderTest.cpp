// The triangle shaders of the sixteen variants against the independent
// model of TriangleReference.h, the worked examples of the set-up and both
// drawing paths, and the clip, row-mask, depth and overflow behaviour.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "PixelReference.h"
#include "ShaderVariants.h"
#include "TriangleReference.h"
#include "gl/FixedDivision.h"
#include "gl/Rasterizer.h"
#include "gl/VariantTraits.h"
#include "gl/variants/TriangleSetup.h"

namespace {

using pixelref::BoundTarget;
using swr::RasterizerSubdivAffine;
using swr::VertexFormat;

using TriangleVariant = ShaderVariant;

PipelineVertex Vertex(int32_t x, int32_t y, std::vector<int32_t> varyings = {}, int32_t z = 0, int32_t w = 0x10000) {
    PipelineVertex v{x, y, z, w, {}};
    for (size_t i = 0; i < varyings.size(); ++i) v.varyings[i] = varyings[i];
    return v;
}

// The rasterizer of the render context with a variant installed, the clip
// rectangle over the whole target and the inline path.
RasterizerSubdivAffine& Raster(void (RasterizerSubdivAffine::*install)(), int32_t width, int32_t rows) {
    RasterizerSubdivAffine& r = g_renderContext.rasterizer;
    (r.*install)();
    r.SetClipRect(0, 0, width, rows);
    r.spanPathEnabled = 0;
    return r;
}

// A texture 65537 texels wide and 1 high whose texel c holds c: a T pixel
// shows the low 16 bits of the u it was given, exactly.
struct RampTexture {
    RampTexture() : texels(65537) {
        for (uint32_t c = 0; c < texels.size(); ++c) texels[c] = static_cast<uint16_t>(c);
        g_renderContext.texture = texels.data();
        g_renderContext.textureWidth = 65537;
        g_renderContext.textureHeight = 1;
        g_renderContext.keyEnabled = 0;
    }
    std::vector<uint16_t> texels;
};

// The u (slot 0) a T triangle gives each pixel, by the ramp texture.
struct UProbe {
    static constexpr int32_t kWidth = 24, kRows = 16;
    BoundTarget target{kWidth, kRows};
    RampTexture ramp;

    uint16_t Draw(const PipelineVertex& a, const PipelineVertex& b, const PipelineVertex& c, int32_t x, int32_t y,
                  bool span = false, int32_t clipX0 = 0) {
        RasterizerSubdivAffine& r = Raster(&RasterizerSubdivAffine::SetShaders_T_NoZ, kWidth, kRows);
        r.SetClipRect(clipX0, 0, kWidth - clipX0, kRows);
        r.spanPathEnabled = span ? 1 : 0;
        std::fill(target.colour.begin(), target.colour.end(), 0xDEAD);
        r.DrawTriangle(&a, &b, &c);
        return target.Colour(x, y);
    }
};

TEST(TriangleSetup, WorkedAreaReciprocals) {
    const struct {
        int32_t area, reciprocal;
    } cases[] = {{16, 0x10000000}, {256, 0x1000000}, {100, 42949546}, {25600, 167771}};
    for (const auto& c : cases) {
        EXPECT_EQ(FixedReciprocal824(c.area), c.reciprocal) << c.area;
        EXPECT_EQ(triref::AreaReciprocal(c.area), c.reciprocal) << c.area;
    }
}

TEST(TriangleSetup, WorkedGradientsAndEdges) {
    BoundTarget target(16, 16);
    RasterizerSubdivAffine& r = Raster(&RasterizerSubdivAffine::SetShaders_T_NoZ, 16, 16);
    const PipelineVertex p0 = Vertex(0, 0), p1 = Vertex(0, 160), p2 = Vertex(160, 0);
    swr::TriangleFrame frame{};
    ASSERT_TRUE(swr::FrameTriangle(r, &p0, &p1, &p2, &frame));
    EXPECT_EQ(frame.area, 25600);
    const swr::PlaneGradient u = swr::GradientOf(frame, 167771, 0, 0, 0x10000);
    const swr::PlaneGradient v = swr::GradientOf(frame, 167771, 0, 0x10000, 0);
    EXPECT_EQ(u.x, 6553);
    EXPECT_EQ(u.y, 0);
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 6553);
    // Clockwise, too small, and a = 16 exactly.
    EXPECT_FALSE(swr::FrameTriangle(r, &p0, &p2, &p1, &frame));
    const PipelineVertex t0 = Vertex(0, 0), t1 = Vertex(0, 4), t2 = Vertex(4, 0), t3 = Vertex(3, 0);
    EXPECT_TRUE(swr::FrameTriangle(r, &t0, &t1, &t2, &frame));
    EXPECT_EQ(frame.area, 16);
    EXPECT_FALSE(swr::FrameTriangle(r, &t0, &t1, &t3, &frame));

    // Edge set-up: first rows of tops at -8 and -24, and an edge's x and
    // error after a jump equal those after as many single steps.
    swr::EdgeStepper e;
    ASSERT_TRUE(swr::SetUpEdge(e, 0, -8, 100, 300));
    EXPECT_EQ(e.y, 0);
    ASSERT_TRUE(swr::SetUpEdge(e, 0, -24, 100, 300));
    EXPECT_EQ(e.y, -1);
    EXPECT_FALSE(swr::SetUpEdge(e, 0, 1, 500, 16));  // one first row for both ends
    swr::EdgeStepper stepped = e, jumped = e;
    swr::SteppingEdge stepping(e);
    for (int i = 0; i < 13; ++i) stepping.Step();
    stepping.StoreTo(stepped, 13);
    swr::JumpEdge(jumped, 13);
    EXPECT_EQ(jumped.x, stepped.x);
    EXPECT_EQ(jumped.error, stepped.error);
    EXPECT_EQ(jumped.y, stepped.y);
}

TEST(TriangleShader, InlinePathWorkedExamples) {
    UProbe probe;
    // (8, 8), (8, 168), (168, 8): u across, v down, gradients 6553.
    const PipelineVertex a = Vertex(8, 8, {0, 0}), b = Vertex(8, 168, {0, 0x10000}), c = Vertex(168, 8, {0x10000, 0});
    EXPECT_EQ(probe.Draw(a, b, c, 1, 1), 3276);
    EXPECT_EQ(probe.Draw(a, b, c, 2, 1), 9829);
    EXPECT_EQ(probe.Draw(a, b, c, 1, 2), 3276);
    EXPECT_EQ(probe.Draw(a, b, c, 9, 1), 55700);
    EXPECT_EQ(probe.target.Colour(10, 1), 0xDEAD);
    // v through the u slot.
    const PipelineVertex av = Vertex(8, 8, {0}), bv = Vertex(8, 168, {0x10000}), cv = Vertex(168, 8, {0});
    EXPECT_EQ(probe.Draw(av, bv, cv, 1, 1), 3276);
    EXPECT_EQ(probe.Draw(av, bv, cv, 1, 2), 9829);

    // The lower part restarts from the middle vertex on the left.
    const PipelineVertex r0 = Vertex(107, 6, {63944}), r1 = Vertex(3, 117, {51093}), r2 = Vertex(421, 150, {58377});
    EXPECT_EQ(probe.Draw(r0, r1, r2, 9, 8), 53554);
    EXPECT_EQ(probe.target.Colour(8, 8), 0xDEAD);

    // A row that starts left of the clip rectangle gets the unclipped value.
    const PipelineVertex k0 = Vertex(-72, 0, {0}), k1 = Vertex(-72, 160, {0}), k2 = Vertex(88, 0, {0x10000});
    EXPECT_EQ(probe.Draw(k0, k1, k2, 0, 0), 29488);
    EXPECT_EQ(probe.Draw(k0, k1, k2, 3, 0, false, 3), static_cast<uint16_t>(29488 + 3 * 6553));
}

TEST(TriangleShader, SpanPathWorkedExample) {
    UProbe probe;
    // w = 1, 2, 1: the filler recovers u = 3360 and v = 1680 at (1, 1) where
    // the inline path gives 3276 for both.
    const PipelineVertex a = Vertex(8, 8, {0, 0}, 0, 0x10000), b = Vertex(8, 168, {0, 0x10000}, 0, 0x20000),
                         c = Vertex(168, 8, {0x10000, 0}, 0, 0x10000);
    EXPECT_EQ(probe.Draw(a, b, c, 1, 1, true), 3360);
    EXPECT_EQ(probe.Draw(a, b, c, 1, 1, false), 3276);
    const PipelineVertex av = Vertex(8, 8, {0}, 0, 0x10000), bv = Vertex(8, 168, {0x10000}, 0, 0x20000),
                         cv = Vertex(168, 8, {0}, 0, 0x10000);
    EXPECT_EQ(probe.Draw(av, bv, cv, 1, 1, true), 1680);
    // Row 1 covers columns 1 to 9 on both paths.
    probe.Draw(a, b, c, 1, 1, true);
    for (int32_t x = 0; x < 12; ++x) EXPECT_EQ(probe.target.Colour(x, 1) != 0xDEAD, x >= 1 && x <= 9) << x;
}

// The square (0, 0) to (160, 160) split along its diagonal: 55 and 45
// pixels, each drawn once; the same half a pixel further on.
TEST(TriangleShader, SharedEdgeCoversEachPixelOnce) {
    for (int32_t shift : {0, 8}) {
        BoundTarget target(16, 16);
        RasterizerSubdivAffine& r = Raster(&RasterizerSubdivAffine::SetShaders_Plain_Z, 16, 16);
        const PipelineVertex a = Vertex(shift, shift), b = Vertex(shift, 160 + shift), c = Vertex(160 + shift, shift),
                             d = Vertex(160 + shift, 160 + shift);
        // Each triangle lowers the depth of what it draws by one step.
        std::fill(target.depth.begin(), target.depth.end(), 0xFFFF);
        PipelineVertex first[3] = {a, b, c}, second[3] = {c, b, d};
        int counts[2] = {};
        for (int t = 0; t < 2; ++t) {
            PipelineVertex* tri = t == 0 ? first : second;
            for (int k = 0; k < 3; ++k) tri[k].z = (0xFFFE - t) << 16;
            r.DrawTriangle(&tri[0], &tri[1], &tri[2]);
            for (uint16_t d : target.depth) counts[t] += d == 0xFFFE - t;
        }
        // Half a pixel on, the diagonal's sample points change sides.
        EXPECT_EQ(counts[0], shift == 0 ? 55 : 45) << shift;
        EXPECT_EQ(counts[1], shift == 0 ? 45 : 55) << shift;
        int untouched = 0;
        for (uint16_t d : target.depth) untouched += d == 0xFFFF;
        EXPECT_EQ(untouched, 256 - 100) << shift;
    }
}

std::string Describe(const PipelineVertex (&v)[3]) {
    std::string text = " of";
    for (const PipelineVertex& p : v) text += " (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    return text;
}

// Random triangles of every variant, bit for bit against the reference, on
// a target whose stored depths pass and fail.
class TriangleVariantTest : public ::testing::TestWithParam<TriangleVariant> {};

TEST_P(TriangleVariantTest, MatchesReferenceOnRandomTriangles) {
    constexpr int32_t kWidth = 40, kRows = 30;
    const TriangleVariant& variant = GetParam();
    const int n = swr::FormatVaryingCount(variant.format);
    std::mt19937 random(1234);
    const auto coordinate = [&](int32_t size) {
        return static_cast<int32_t>(random() % static_cast<uint32_t>(16 * size + 400)) - 200;
    };
    const auto anyValue = [&] { return static_cast<int32_t>(random()); };
    BoundTarget target(kWidth, kRows);
    std::vector<uint16_t> expectedColour(kWidth * kRows), expectedDepth(kWidth * kRows);
    for (int trial = 0; trial < 300; ++trial) {
        PipelineVertex v[3];
        for (PipelineVertex& p : v) {
            p = Vertex(coordinate(kWidth), coordinate(kRows));
            p.z = static_cast<int32_t>(0x7E000000u + random() % 0x4000000u);
            // Mostly small texture and colour values, sometimes any.
            for (int i = 0; i < n; ++i) p.varyings[i] = trial % 7 == 0 ? anyValue() : anyValue() % 0x30000;
        }
        if (triref::Cover(v[0], v[1], v[2], {0, 0, kWidth, kRows}, 0).empty()) std::swap(v[1], v[2]);
        for (int k = 0; k < kWidth * kRows; ++k) {
            const uint16_t stored = static_cast<uint16_t>(0x7F00 + random() % 0x200);
            target.depth[k] = expectedDepth[k] = stored;
            target.colour[k] = expectedColour[k] = 0x1234;
        }
        Raster(variant.install, kWidth, kRows).DrawTriangle(&v[0], &v[1], &v[2]);
        triref::Apply(triref::Cover(v[0], v[1], v[2], {0, 0, kWidth, kRows}, n), variant.format, variant.depth,
                      expectedColour, expectedDepth, kWidth);
        for (int k = 0; k < kWidth * kRows; ++k) {
            ASSERT_EQ(target.colour[k], expectedColour[k])
                << "triangle " << trial << " colour at " << k % kWidth << "," << k / kWidth << Describe(v);
            ASSERT_EQ(target.depth[k], expectedDepth[k])
                << "triangle " << trial << " depth at " << k % kWidth << "," << k / kWidth;
        }
    }
}

// A triangle drawn inside a smaller clip rectangle, or with a row mask,
// equals the unclipped picture cut to the rectangle or to the rows; nothing
// outside changes. The span path recomputes its perspective every 16 pixels
// from the first drawn column, so there only rows are cut.
TEST_P(TriangleVariantTest, ClipAndRowMaskCutTheUnclippedPicture) {
    constexpr int32_t kWidth = 40, kRows = 30;
    const TriangleVariant& variant = GetParam();
    const int n = swr::FormatVaryingCount(variant.format);
    PipelineVertex v[3] = {Vertex(-100, -60), Vertex(90, 520), Vertex(700, 130)};
    for (int k = 0; k < 3; ++k) {
        v[k].z = static_cast<int32_t>(0x7F000000u + static_cast<uint32_t>(k) * 0x01000000u);
        v[k].w = 0x10000 + k * 0x8000;
        for (int i = 0; i < n; ++i) v[k].varyings[i] = 0x4000 * (i + 1) + 0x9000 * k;
    }
    for (uint8_t span : {0, 1}) {
        BoundTarget target(kWidth, kRows);
        RasterizerSubdivAffine& r = Raster(variant.install, kWidth, kRows);
        r.spanPathEnabled = span;
        r.DrawTriangle(&v[0], &v[1], &v[2]);
        const std::vector<uint16_t> fullColour = target.colour, fullDepth = target.depth;
        struct Cut {
            int32_t x, y, w, h, rowOffset, rowMask;
        };
        const std::vector<Cut> cuts =
            span ? std::vector<Cut>{{0, 5, kWidth, 11, 0, 0}, {0, 0, kWidth, kRows, 0, 1}, {0, 2, kWidth, 25, 1, 3}}
                 : std::vector<Cut>{{7, 5, 20, 11, 0, 0}, {0, 0, kWidth, kRows, 0, 1}, {3, 2, 30, 25, 1, 3}};
        for (const Cut& cut : cuts) {
            std::fill(target.colour.begin(), target.colour.end(), 0x1234);
            std::fill(target.depth.begin(), target.depth.end(), 0x8000);
            r.SetClipRect(cut.x, cut.y, cut.w, cut.h);
            r.rowOffset = cut.rowOffset;
            r.rowMask = cut.rowMask;
            r.DrawTriangle(&v[0], &v[1], &v[2]);
            r.rowOffset = r.rowMask = 0;
            for (int32_t y = 0; y < kRows; ++y) {
                for (int32_t x = 0; x < kWidth; ++x) {
                    const bool inside = x >= cut.x && x < cut.x + cut.w && y >= cut.y && y < cut.y + cut.h &&
                                        ((y + cut.rowOffset) & cut.rowMask) == 0;
                    const size_t k = static_cast<size_t>(y * kWidth + x);
                    ASSERT_EQ(target.colour[k], inside ? fullColour[k] : 0x1234) << x << "," << y << " span " << +span;
                    ASSERT_EQ(target.depth[k], inside ? fullDepth[k] : 0x8000) << x << "," << y << " span " << +span;
                }
            }
        }
    }
}

// The variants that test depth.
std::vector<TriangleVariant> DepthTestedVariants() {
    std::vector<TriangleVariant> out;
    for (const TriangleVariant& v : ShaderVariants())
        if (v.depth) out.push_back(v);
    return out;
}

class DepthTestedVariantTest : public TriangleVariantTest {};

// The stored depth decides only which pixels a triangle writes, never what
// it writes there: on both paths a triangle drawn over stored depths that
// hide it wholly, hide whole rows, or hide the upper part or single pixels
// writes exactly the pixels it would write over a clear depth buffer whose
// depth lies in front of the stored one.
TEST_P(DepthTestedVariantTest, StoredDepthOnlyChoosesThePixelsWritten) {
    constexpr int32_t kWidth = 40, kRows = 30;
    const TriangleVariant& variant = GetParam();
    const int n = swr::FormatVaryingCount(variant.format);
    std::mt19937 random(99);
    // Per pixel: 0 hides, 0xFFFF passes.
    const std::vector<std::function<uint16_t(int32_t, int32_t)>> patterns = {
        [](int32_t, int32_t) { return uint16_t{0}; },
        [](int32_t, int32_t y) { return uint16_t(y % 3 == 0 ? 0xFFFF : 0); },
        [](int32_t, int32_t y) { return uint16_t(y < 14 ? 0 : 0xFFFF); },
        [](int32_t x, int32_t y) { return uint16_t((x * 7 + y * 3) % 5 == 0 ? 0xFFFF : 0); },
        [&](int32_t, int32_t) { return uint16_t(0x7F00 + random() % 0x200); },
    };
    for (uint8_t span : {0, 1}) {
        for (int trial = 0; trial < 60; ++trial) {
            PipelineVertex v[3];
            for (PipelineVertex& p : v) {
                p = Vertex(static_cast<int32_t>(random() % (16 * kWidth + 200)) - 100,
                           static_cast<int32_t>(random() % (16 * kRows + 200)) - 100);
                p.z = static_cast<int32_t>(0x7E000000u + random() % 0x4000000u);
                p.w = 0x10000 + static_cast<int32_t>(random() % 0x30000);
                for (int i = 0; i < n; ++i) p.varyings[i] = static_cast<int32_t>(random() % 0x30000);
            }
            if (triref::Cover(v[0], v[1], v[2], {0, 0, kWidth, kRows}, 0).empty()) std::swap(v[1], v[2]);
            BoundTarget clear(kWidth, kRows);
            std::fill(clear.depth.begin(), clear.depth.end(), 0xFFFF);
            RasterizerSubdivAffine& r = Raster(variant.install, kWidth, kRows);
            r.spanPathEnabled = span;
            r.DrawTriangle(&v[0], &v[1], &v[2]);
            const std::vector<uint16_t> clearColour = clear.colour, clearDepth = clear.depth;
            for (const auto& pattern : patterns) {
                for (int32_t y = 0; y < kRows; ++y)
                    for (int32_t x = 0; x < kWidth; ++x) {
                        clear.Depth(x, y) = pattern(x, y);
                        clear.Colour(x, y) = 0x1234;
                    }
                const std::vector<uint16_t> stored = clear.depth;
                r.DrawTriangle(&v[0], &v[1], &v[2]);
                for (int k = 0; k < kWidth * kRows; ++k) {
                    // Pixels the triangle leaves alone keep 0xFFFF depth in
                    // the clear picture; the others hold their z.
                    const bool written = clearDepth[k] != 0xFFFF && stored[k] >= clearDepth[k];
                    ASSERT_EQ(clear.colour[k], written ? clearColour[k] : 0x1234)
                        << "path " << int{span} << " triangle " << trial << " at " << k % kWidth << "," << k / kWidth
                        << Describe(v);
                    ASSERT_EQ(clear.depth[k], written ? clearDepth[k] : stored[k])
                        << "path " << int{span} << " triangle " << trial << " at " << k % kWidth << "," << k / kWidth;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllVariants, TriangleVariantTest, ::testing::ValuesIn(ShaderVariants()), ShaderVariantName);
INSTANTIATE_TEST_SUITE_P(DepthTestedVariants, DepthTestedVariantTest, ::testing::ValuesIn(DepthTestedVariants()),
                         ShaderVariantName);

// Seeded triangles against the exact coverage, and a mesh of cells that
// covers every pixel of its inside exactly once.
TEST(TriangleCoverage, ThousandsOfTrianglesMatchTheExactRule) {
    constexpr int32_t kWidth = 48, kRows = 40;
    BoundTarget target(kWidth, kRows);
    std::mt19937 random(99);
    for (int trial = 0; trial < 3000; ++trial) {
        const int32_t reach = trial % 3 == 0 ? 4000 : 900;
        PipelineVertex v[3];
        for (PipelineVertex& p : v) {
            p = Vertex(static_cast<int32_t>(random() % reach) - reach / 4, static_cast<int32_t>(random() % reach) - reach / 4);
        }
        std::fill(target.colour.begin(), target.colour.end(), 0);
        for (uint8_t span : {0, 1}) {
            RasterizerSubdivAffine& r = Raster(&RasterizerSubdivAffine::SetShaders_Plain_NoZ, kWidth, kRows);
            r.spanPathEnabled = span;
            r.DrawTriangle(&v[0], &v[1], &v[2]);
            r.DrawTriangle(&v[0], &v[2], &v[1]);  // one of the two orders draws
        }
        std::vector<uint16_t> expected(kWidth * kRows, 0);
        for (const auto& px : triref::Cover(v[0], v[1], v[2], {0, 0, kWidth, kRows}, 0))
            expected[px.y * kWidth + px.x] = 0xFFFF;
        for (const auto& px : triref::Cover(v[0], v[2], v[1], {0, 0, kWidth, kRows}, 0))
            expected[px.y * kWidth + px.x] = 0xFFFF;
        ASSERT_EQ(target.colour, expected) << "triangle " << trial << Describe(v);
    }
}

TEST(TriangleCoverage, MeshCoversEveryInsidePixelOnce) {
    constexpr int32_t kWidth = 64, kRows = 48, kCells = 9;
    BoundTarget target(kWidth, kRows);
    std::mt19937 random(7);
    // Grid points moved about inside their cells, 28.4.
    PipelineVertex grid[kCells + 1][kCells + 1];
    for (int j = 0; j <= kCells; ++j)
        for (int i = 0; i <= kCells; ++i) {
            const bool border = i == 0 || j == 0 || i == kCells || j == kCells;
            const int32_t jitter = border ? 0 : static_cast<int32_t>(random() % 41) - 20;
            grid[j][i] = Vertex(8 + i * 16 * (kWidth - 2) / kCells + jitter, 5 + j * 16 * (kRows - 2) / kCells - jitter);
        }
    std::vector<int> count(kWidth * kRows, 0);
    RasterizerSubdivAffine& r = Raster(&RasterizerSubdivAffine::SetShaders_Plain_NoZ, kWidth, kRows);
    const auto draw = [&](const PipelineVertex& a, const PipelineVertex& b, const PipelineVertex& c) {
        std::fill(target.colour.begin(), target.colour.end(), 0);
        r.DrawTriangle(&a, &b, &c);
        for (size_t k = 0; k < count.size(); ++k) count[k] += target.colour[k] == 0xFFFF;
    };
    for (int j = 0; j < kCells; ++j)
        for (int i = 0; i < kCells; ++i) {
            draw(grid[j][i], grid[j + 1][i], grid[j][i + 1]);
            draw(grid[j][i + 1], grid[j + 1][i], grid[j + 1][i + 1]);
        }
    // Sample points strictly inside the mesh's outline: x from 8 to
    // 16 * (kWidth - 2) + 8, y from 5 to 16 * (kRows - 2) + 5.
    for (int32_t y = 0; y < kRows; ++y)
        for (int32_t x = 0; x < kWidth; ++x) {
            const bool inside = 16 * x >= 8 && 16 * x < 16 * (kWidth - 2) + 8 && 16 * y >= 5 &&
                                16 * y < 16 * (kRows - 2) + 5;
            ASSERT_EQ(count[y * kWidth + x], inside ? 1 : 0) << x << "," << y;
        }
}

// Nearer triangles win whichever comes first; equal depths let the later
// one through.
TEST(TriangleDepth, NearerTrianglesWinInEitherOrder) {
    constexpr int32_t kWidth = 32, kRows = 32;
    PipelineVertex nearT[3] = {Vertex(0, 0, {0x10000, 0, 0}), Vertex(0, 400, {0x10000, 0, 0}), Vertex(400, 0, {0x10000, 0, 0})};
    PipelineVertex farT[3] = {Vertex(100, 100, {0, 0x10000, 0}), Vertex(100, 500, {0, 0x10000, 0}),
                              Vertex(500, 100, {0, 0x10000, 0})};
    for (PipelineVertex& p : nearT) p.z = 0x10000000;
    farT[0].z = 0x00800000;  // crosses the near triangle
    farT[1].z = farT[2].z = 0x30000000;
    std::vector<uint16_t> pictures[2];
    for (int order = 0; order < 2; ++order) {
        BoundTarget target(kWidth, kRows);
        std::fill(target.depth.begin(), target.depth.end(), 0xFFFF);
        RasterizerSubdivAffine& r = Raster(&RasterizerSubdivAffine::SetShaders_C_Z, kWidth, kRows);
        const PipelineVertex* first = order == 0 ? nearT : farT;
        const PipelineVertex* second = order == 0 ? farT : nearT;
        r.DrawTriangle(&first[0], &first[1], &first[2]);
        r.DrawTriangle(&second[0], &second[1], &second[2]);
        pictures[order] = target.colour;
        // Where they overlap, the far triangle's corner lies in front.
        EXPECT_EQ(target.Colour(2, 2), 0xF800);
        EXPECT_EQ(target.Colour(16, 7), 0xF800);
        EXPECT_EQ(target.Colour(8, 8), 0x07E0);
        EXPECT_EQ(target.Colour(20, 10), 0x07E0);
        // Drawing the same triangle again passes everywhere it drew.
        r.DrawTriangle(&second[0], &second[1], &second[2]);
    }
    EXPECT_EQ(pictures[0], pictures[1]);
}

// Triangles far bigger than the target, on both paths and with the clip
// rectangle one pixel inside the buffer: nothing is written outside it, and
// triangles reaching to 2^30 finish at once.
TEST(TriangleBounds, NothingIsWrittenOutsideTheClipRectangle) {
    constexpr int32_t kWidth = 30, kRows = 20;
    std::mt19937 random(5);
    for (const auto& variant : ShaderVariants()) {
        BoundTarget target(kWidth, kRows);
        std::fill(target.depth.begin(), target.depth.end(), 0xFFFF);
        const int n = swr::FormatVaryingCount(variant.format);
        RasterizerSubdivAffine& r = Raster(variant.install, kWidth, kRows);
        r.SetClipRect(1, 1, kWidth - 2, kRows - 2);
        for (int trial = 0; trial < 40; ++trial) {
            r.spanPathEnabled = static_cast<uint8_t>(trial & 1);
            const int32_t reach = trial < 20 ? 1 << 12 : 1 << 30;
            PipelineVertex v[3];
            for (PipelineVertex& p : v) {
                p = Vertex(static_cast<int32_t>(random() % (2u * reach)) - reach,
                           static_cast<int32_t>(random() % (2u * reach)) - reach);
                p.z = static_cast<int32_t>(random() % 0x3FFFFFFF);
                p.w = 0x10000 + static_cast<int32_t>(random() % 0x40000);
                for (int i = 0; i < n; ++i) p.varyings[i] = static_cast<int32_t>(random());
            }
            r.DrawTriangle(&v[0], &v[1], &v[2]);
            r.DrawTriangle(&v[0], &v[2], &v[1]);
        }
        for (int32_t y = 0; y < kRows; ++y)
            for (int32_t x = 0; x < kWidth; ++x)
                if (x == 0 || y == 0 || x == kWidth - 1 || y == kRows - 1) {
                    ASSERT_EQ(target.Colour(x, y), 0x1234) << variant.name << " " << x << "," << y;
                    ASSERT_EQ(target.Depth(x, y), 0xFFFF) << variant.name << " " << x << "," << y;
                }
    }
}

// A sliver a sixteenth of a pixel wide from y = -2^30 to 2^30 covers
// column 0 of every row: the 2^26 rows above the target are passed over at
// once, and the walk stops at the target's last row. A triangle with
// corners at +-2^30 has an area beyond 32 bits and draws nothing.
TEST(TriangleBounds, HugeTrianglesFinishAtOnce) {
    constexpr int32_t kWidth = 30, kRows = 20;
    for (uint8_t span : {0, 1}) {
        BoundTarget target(kWidth, kRows);
        RasterizerSubdivAffine& r = Raster(&RasterizerSubdivAffine::SetShaders_T_Z, kWidth, kRows);
        r.spanPathEnabled = span;
        std::fill(target.depth.begin(), target.depth.end(), 0xFFFF);
        const PipelineVertex a = Vertex(0, -(1 << 30)), b = Vertex(0, (1 << 30) - 1), c = Vertex(1, -(1 << 30));
        r.DrawTriangle(&a, &b, &c);
        for (int32_t y = 0; y < kRows; ++y)
            for (int32_t x = 0; x < kWidth; ++x) ASSERT_EQ(target.Depth(x, y) == 0, x == 0) << x << "," << y;
        const PipelineVertex p = Vertex(-(1 << 30), -(1 << 30)), q = Vertex(-(1 << 30), 1 << 30),
                             s = Vertex(1 << 30, -(1 << 30));
        r.DrawTriangle(&p, &q, &s);
        for (int32_t x = 1; x < kWidth; ++x) ASSERT_EQ(target.Depth(x, 5), 0xFFFF);
    }
}

}  // namespace
