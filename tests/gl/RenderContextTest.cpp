/*
 * Tests the global render context that the static RenderContext calls act on: its start state,
 * what Reset clears and keeps, the setters, the viewport clip, the modelview stack, matrix
 * products, the projection builders, LookAt and teardown. Each test calls the static methods and
 * then reads fields through rc, a reference to g_renderContext. InitRenderContext runs before and
 * after every test, so no test sees state left by another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "gl/FixedMatrix.h"
#include "gl/RenderContext.h"

namespace {

class RenderContextTest : public ::testing::Test {
protected:
    // Start every test from the state that StartState checks.
    void SetUp() override { InitRenderContext(); }
    // Runs before the fixture's buffers are destroyed, so the context holds no pointers into them
    // once the test ends.
    void TearDown() override { InitRenderContext(); }

    RenderContext& rc = g_renderContext;
    // The 320 x 240 targets that Reset binds; pitch and clip rectangle follow the width and row
    // count passed with them.
    std::vector<uint16_t> colour = std::vector<uint16_t>(320 * 240);
    std::vector<uint16_t> depth = std::vector<uint16_t>(320 * 240);
};

// A matrix whose elements all differ, to see copies and overwrites.
FixedMatrix Numbered(int32_t base) {
    FixedMatrix m;
    // Steps of 0x1111 make all sixteen elements differ: base 7 gives 7, 0x1118, 0x2229 and so on.
    for (int i = 0; i < 16; ++i) m[i] = base + i * 0x1111;
    return m;
}

// Fills the list table with two lists that own storage, as recording does.
void AddTwoLists(RenderContext& rc) {
    // The table owns this array, and Reset and DestroyRenderContext are expected to leave data
    // null. The capacity of 512 matches lists.minimum.
    rc.lists.data = new DrawList[512];
    rc.lists.capacity = 512;
    rc.lists.count = 2;
    for (int i = 0; i < 2; ++i) {
        // Each of the two live lists gets storage of its own, so releasing the table has per-list
        // storage to free.
        rc.lists.data[i].vertices.Reserve(10);
        rc.lists.data[i].indices.Reserve(30);
    }
}

TEST_F(RenderContextTest, StartState) {
    EXPECT_EQ(rc.colorBuffer, nullptr);
    EXPECT_EQ(rc.depthBuffer, nullptr);
    EXPECT_EQ(rc.pitch, 0);
    EXPECT_EQ(rc.rasterizer.triangleShader, nullptr);
    EXPECT_EQ(rc.rasterizer.lineShader, nullptr);
    EXPECT_EQ(rc.rasterizer.pointShader, nullptr);
    EXPECT_EQ(rc.rasterizer.varyingCount, 0);
    // On at start, but Reset turns it off (see the Reset test).
    EXPECT_EQ(rc.rasterizer.spanPathEnabled, 1);
    EXPECT_EQ(rc.rasterizer.spanMinArea, 0);
    EXPECT_EQ(rc.rasterizer.clipX1, 0);
    EXPECT_EQ(rc.rasterizer.clipY1, 0);
    EXPECT_EQ(rc.pipeline.rasterizer, static_cast<swr::IRasterizer*>(&rc.rasterizer));
    // 2 is the value that SetCullFace gives for 0x404.
    EXPECT_EQ(rc.pipeline.cullMode, 2);
    EXPECT_EQ(rc.pipeline.depthCentre, 0x1FFFFFFF);
    EXPECT_EQ(rc.pipeline.depthHalfRange, 0x1FFFFFFF);
    EXPECT_EQ(rc.pipeline.vertexStage, nullptr);
    EXPECT_EQ(rc.projection, FixedMatrix{});
    EXPECT_EQ(rc.Top(), FixedMatrix{});
    EXPECT_EQ(rc.stackIndex, 0);
    EXPECT_EQ(rc.lists.count, 0);
    EXPECT_EQ(rc.lists.step, 128);
    EXPECT_EQ(rc.lists.minimum, 512);
    EXPECT_EQ(rc.texture, nullptr);
    EXPECT_EQ(rc.lightingEnabled, 0);
    // Zero until the first Reset.
    EXPECT_EQ(rc.keyColor, 0);
    EXPECT_EQ(rc.keyEnabled, 0);
    // Becomes -1 after Reset.
    EXPECT_EQ(rc.recordingList, 0);
    EXPECT_EQ(rc.depthTestEnabled, 0);
}

TEST_F(RenderContextTest, ResetEmptiesListsAndKeepsMatricesTextureAndViewport) {
    const uint16_t texels[4] = {};
    RenderContext::LoadIdentity();
    // The push copies identity to level 1. Only level 1 is then replaced, so both levels can be
    // checked after Reset.
    RenderContext::PushMatrix();
    rc.Top() = Numbered(7);
    rc.projection = Numbered(3);
    RenderContext::BindTexture(texels, 2, 2);
    RenderContext::SetCullFace(0x405);
    RenderContext::SetDepthTest(1);
    // Reset overwrites this key and enable with 0xF810 and 1 whatever was set before.
    RenderContext::SetColorKey(0x1234, 0);
    // Set before the target exists; Reset clips it to the 320 x 240 target.
    RenderContext::SetViewport(0, 0, 320, 240);
    AddTwoLists(rc);

    RenderContext::Reset(colour.data(), depth.data(), 320, 240);

    EXPECT_EQ(rc.keyColor, 0xF810);
    EXPECT_EQ(rc.keyEnabled, 1);
    EXPECT_EQ(rc.recordingList, -1);
    EXPECT_EQ(rc.colorBuffer, colour.data());
    EXPECT_EQ(rc.depthBuffer, depth.data());
    EXPECT_EQ(rc.pitch, 320);
    // Reset turns depth testing off even though it was enabled above.
    EXPECT_EQ(rc.depthTestEnabled, 0);
    EXPECT_EQ(rc.lists.data, nullptr);
    EXPECT_EQ(rc.lists.count, 0);
    EXPECT_EQ(rc.lists.capacity, 0);
    EXPECT_EQ(rc.rasterizer.spanPathEnabled, 0);
    // Left as they were.
    EXPECT_EQ(rc.projection, Numbered(3));
    EXPECT_EQ(rc.stackIndex, 1);
    EXPECT_EQ(rc.modelview[0], IdentityMatrix());
    EXPECT_EQ(rc.Top(), Numbered(7));
    EXPECT_EQ(rc.texture, texels);
    EXPECT_EQ(rc.textureWidth, 2);
    EXPECT_EQ(rc.pipeline.cullMode, 1);
    EXPECT_EQ(rc.rasterizer.clipX1, 320);
    EXPECT_EQ(rc.rasterizer.clipY1, 240);
}

TEST_F(RenderContextTest, RenderTargetKeepsThePitch) {
    RenderContext::Reset(colour.data(), depth.data(), 320, 240);
    std::vector<uint16_t> other(320 * 240);
    // Swaps both buffers but leaves the pitch taken from Reset.
    RenderContext::SetRenderTarget(other.data(), depth.data());
    EXPECT_EQ(rc.colorBuffer, other.data());
    EXPECT_EQ(rc.depthBuffer, depth.data());
    EXPECT_EQ(rc.pitch, 320);
}

TEST_F(RenderContextTest, SimpleSetters) {
    const uint16_t texels[6] = {};
    RenderContext::SetColorKey(0xABCD, 3);
    EXPECT_EQ(rc.keyColor, 0xABCD);
    EXPECT_EQ(rc.keyEnabled, 3);
    RenderContext::BindTexture(texels, 3, 2);
    EXPECT_EQ(rc.texture, texels);
    EXPECT_EQ(rc.textureWidth, 3);
    EXPECT_EQ(rc.textureHeight, 2);
    RenderContext::BindTexture(nullptr, 0, 0);
    EXPECT_EQ(rc.texture, nullptr);

    // Any nonzero argument enables depth testing as 1, including -1.
    const int32_t depthCases[][2] = {{5, 1}, {0, 0}, {-1, 1}, {1, 1}};
    for (const auto& c : depthCases) {
        RenderContext::SetDepthTest(c[0]);
        EXPECT_EQ(rc.depthTestEnabled, c[1]) << c[0];
    }
    // 1028 and 1029 are 0x404 and 0x405 in decimal and must map alike. Any other value, such as
    // 0x408 or 0, turns culling off.
    const int32_t cullCases[][2] = {{0x404, 2}, {0x405, 1}, {0, 0}, {0x408, 0}, {1028, 2}, {1029, 1}};
    for (const auto& c : cullCases) {
        RenderContext::SetCullFace(c[0]);
        EXPECT_EQ(rc.pipeline.cullMode, c[1]) << c[0];
    }
}

struct ViewportCase {
    int32_t x, y, w, h;
    int32_t clip[4];  // x0, y0, x1, y1 on a 320 x 240 target
};

TEST_F(RenderContextTest, ViewportClipIsBoundedByTheTarget) {
    RenderContext::Reset(colour.data(), depth.data(), 320, 240);
    // Clip x runs from max(x, 0) to min(x + w, 320). For -10, 5, 100, 50 that gives 0..90 and
    // 5..55. When w is negative the end stays below the start, so the rectangle is empty. When x +
    // w passes 32 bits the end still clamps to 320, and the INT32_MIN row ends at -1, which clamps
    // to 0.
    const ViewportCase cases[] = {
        {0, 0, 320, 240, {0, 0, 320, 240}},
        {-10, 5, 100, 50, {0, 5, 90, 55}},
        {-30, 0, 20, 5, {0, 0, 0, 5}},
        {10, 10, 320, 240, {10, 10, 320, 240}},  // a full-size viewport moved off the corner
        {300, 200, 50, 50, {300, 200, 320, 240}},
        {400, 300, 10, 10, {320, 240, 320, 240}},  // wholly outside: empty
        {100, 50, -20, 10, {100, 50, 80, 60}},      // negative width: empty
        {INT32_MAX, 0, INT32_MAX, 10, {320, 0, 320, 10}},  // the end passes 32 bits
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, {0, 0, 0, 0}},
        {-5, -5, INT32_MAX, INT32_MAX, {0, 0, 320, 240}},
    };
    for (const ViewportCase& c : cases) {
        RenderContext::SetViewport(c.x, c.y, c.w, c.h);
        const int32_t got[4] = {rc.rasterizer.clipX0, rc.rasterizer.clipY0, rc.rasterizer.clipX1,
                                rc.rasterizer.clipY1};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(got[i], c.clip[i]) << "viewport " << c.x << ", " << c.y << ", " << c.w << ", " << c.h;
        }
    }
    // Centre x is -10 + 100 / 2 = 40 and centre y is 5 + 50 / 2 = 30, both in 16.16. The half
    // sizes stay plain integers.
    RenderContext::SetViewport(-10, 5, 100, 50);
    EXPECT_EQ(rc.pipeline.viewportCentreX, 40 << 16);
    EXPECT_EQ(rc.pipeline.viewportCentreY, 30 << 16);
    EXPECT_EQ(rc.pipeline.viewportHalfWidth, 50);
    EXPECT_EQ(rc.pipeline.viewportHalfHeight, 25);
}

TEST_F(RenderContextTest, ClipFollowsTheTargetWhateverTheOrder) {
    // A viewport set before the display opens has nothing to draw into yet.
    RenderContext::SetViewport(0, 0, 320, 240);
    EXPECT_EQ(rc.rasterizer.clipX1, 0);
    EXPECT_EQ(rc.rasterizer.clipY1, 0);
    // Reset clips the viewport stored earlier against the new target.
    RenderContext::Reset(colour.data(), depth.data(), 320, 240);
    EXPECT_EQ(rc.rasterizer.clipX1, 320);
    EXPECT_EQ(rc.rasterizer.clipY1, 240);
    // A smaller target shrinks the rectangle.
    RenderContext::Reset(colour.data(), depth.data(), 160, 120);
    EXPECT_EQ(rc.rasterizer.clipX1, 160);
    EXPECT_EQ(rc.rasterizer.clipY1, 120);
    // Without a row count the target has the display's 240 rows.
    RenderContext::Reset(colour.data(), depth.data(), 320);
    RenderContext::SetViewport(0, 0, 1000, 1000);
    EXPECT_EQ(rc.rasterizer.clipX1, 320);
    EXPECT_EQ(rc.rasterizer.clipY1, RenderContext::kDisplayRows);
}

TEST_F(RenderContextTest, ModelviewStackLimits) {
    // A pop at level 0 leaves the index at 0.
    RenderContext::PopMatrix();  // nothing at level 0
    EXPECT_EQ(rc.stackIndex, 0);
    rc.Top() = Numbered(0);
    // A marker in combined, checked after the overflowing push.
    rc.combined = Numbered(-5);
    // Pushes up to level kStackDepth - 1, which is 15. Each push copies the level below, and the
    // new level is then renumbered.
    for (int level = 1; level < RenderContext::kStackDepth; ++level) {
        RenderContext::PushMatrix();
        ASSERT_EQ(rc.stackIndex, level);
        EXPECT_EQ(rc.Top(), Numbered(level - 1));  // copied up
        rc.Top() = Numbered(level);
    }
    // Level 15 has no room above it: the push is ignored.
    RenderContext::PushMatrix();
    EXPECT_EQ(rc.stackIndex, 15);
    EXPECT_EQ(rc.Top(), Numbered(15));
    EXPECT_EQ(rc.combined, Numbered(-5));  // nothing written past the stack
    // Each pop exposes the level below exactly as it was written.
    for (int level = 14; level >= 0; --level) {
        RenderContext::PopMatrix();
        ASSERT_EQ(rc.stackIndex, level);
        EXPECT_EQ(rc.Top(), Numbered(level));  // restored unchanged
    }
    RenderContext::PopMatrix();
    EXPECT_EQ(rc.stackIndex, 0);
}

TEST_F(RenderContextTest, MultiplyMatrix) {
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    rc.Top() = Numbered(12345);
    RenderContext::MultiplyMatrix(identity);
    EXPECT_EQ(rc.Top(), Numbered(12345));

    RenderContext::LoadIdentity();
    // The float array is laid out with the translation at 12..14. It lands in Top at 3, 7 and 11,
    // so the input is transposed into the fixed layout, and 2.0 becomes 0x20000.
    const float translate[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 3, 4, 1};
    RenderContext::MultiplyMatrix(translate);
    EXPECT_EQ(rc.Top()[3], 0x20000);
    EXPECT_EQ(rc.Top()[7], 0x30000);
    EXPECT_EQ(rc.Top()[11], 0x40000);
    EXPECT_EQ(rc.Top()[15], 0x10000);

    // top x M against a double product: a scale then a rotation about z.
    const double c = std::cos(0.5), s = std::sin(0.5);
    const float rotate[16] = {float(c), float(s), 0, 0, float(-s), float(c), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    RenderContext::LoadIdentity();
    const float scale[16] = {2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    RenderContext::MultiplyMatrix(scale);
    // The product is Top times the argument, so Top becomes scale x rotate. Element 1 is then 2 *
    // -sin(0.5). The tolerance allows 4 units of 1/65536 for rounding.
    RenderContext::MultiplyMatrix(rotate);
    const double expected[16] = {2 * c, -2 * s, 0, 0, 3 * s, 3 * c, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(rc.Top()[i], expected[i] * 65536, 4) << "element " << i;

    // Floats beyond the 16.16 range saturate and a NaN counts as 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // On identity the NaN gives 0, while 1e9 and -1e9 clamp to INT32_MAX and INT32_MIN before
    // being multiplied by 1.0.
    const float wild[16] = {nan, 0, 0, 0, 0, 1e9f, 0, 0, 0, 0, -1e9f, 0, 0, 0, 0, 1};
    RenderContext::LoadIdentity();
    RenderContext::MultiplyMatrix(wild);
    EXPECT_EQ(rc.Top()[0], 0);
    EXPECT_EQ(rc.Top()[5], LowWord((int64_t{0x10000} * INT32_MAX) >> 16));
    EXPECT_EQ(rc.Top()[10], INT32_MIN);
}

TEST_F(RenderContextTest, ProjectionSetters) {
    // Worked values: 2 / 320 * 65536 = 409.6 becomes 409, and -2 / 240 * 65536 = -546.1 becomes
    // -546, so fractions truncate toward zero. Left 0, right 320 gives -0x10000. Top 0, bottom 240
    // gives +0x10000.
    RenderContext::SetOrthographic(0, 320, 240, 0, -1.0f, 1.0f);
    const FixedMatrix screen = {{409, 0, 0, -0x10000, 0, -546, 0, 0x10000, 0, 0, -0x10000, 0, 0, 0, 0, 0x10000}};
    EXPECT_EQ(rc.projection, screen);

    // Each degenerate input (zero width, near equal to far, zero aspect) sets identity rather than
    // dividing by zero.
    RenderContext::SetOrthographic(0, 0, 240, 0, -1.0f, 1.0f);  // no width
    EXPECT_EQ(rc.projection, IdentityMatrix());
    RenderContext::SetFrustum(-1, 1, -1, 1, 2, 2);  // no depth
    EXPECT_EQ(rc.projection, IdentityMatrix());
    RenderContext::SetPerspective(60, 0, 1, 100);
    EXPECT_EQ(rc.projection, IdentityMatrix());
    RenderContext::SetPerspective(60, 1, 5, 5);
    EXPECT_EQ(rc.projection, IdentityMatrix());

    // A far plane of 30000 units: the depth row stays -(f + n) / (f - n)
    // and -2 f n / (f - n).
    RenderContext::SetPerspective(60, 4.0f / 3, 1, 30000);
    EXPECT_NEAR(rc.projection[10], -30001.0 / 29999 * 65536, 2);
    EXPECT_NEAR(rc.projection[11], -60000.0 / 29999 * 65536, 2);
    EXPECT_EQ(rc.projection[14], -0x10000);
    EXPECT_EQ(rc.projection[15], 0);
    // The builders replace the projection and leave the modelview alone.
    EXPECT_EQ(rc.Top(), FixedMatrix{});
}

TEST_F(RenderContextTest, LookAtReplacesOnlyTheTop) {
    RenderContext::LoadIdentity();
    RenderContext::PushMatrix();
    rc.Top() = Numbered(99);
    // With the eye on the centre, the 3 x 4 part of the matrix comes out zero and only element 15
    // is 1.0.
    RenderContext::LookAt(1, 2, 3, 1, 2, 3, 0, 1, 0);  // eye at the centre
    EXPECT_EQ(rc.stackIndex, 1);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(rc.Top()[i], 0) << "element " << i;
    EXPECT_EQ(rc.Top()[12], 0);
    EXPECT_EQ(rc.Top()[13], 0);
    EXPECT_EQ(rc.Top()[14], 0);
    EXPECT_EQ(rc.Top()[15], 0x10000);
    EXPECT_EQ(rc.modelview[0], IdentityMatrix());

    // A camera 5000 units out looking back at the origin: the origin ends up
    // 5000 units in front (view z = -5000).
    RenderContext::LookAt(0, 0, 5000, 0, 0, 0, 0, 1, 0);
    EXPECT_NEAR(rc.Top()[0], 0x10000, 8);
    EXPECT_NEAR(rc.Top()[5], 0x10000, 8);
    EXPECT_NEAR(rc.Top()[10], 0x10000, 8);
    EXPECT_NEAR(rc.Top()[11], -5000.0 * 65536, 5000.0 * 8);
}

TEST_F(RenderContextTest, DestroyFreesEveryList) {
    AddTwoLists(rc);
    // Frees the table allocated by AddTwoLists, leaving no list behind.
    DestroyRenderContext();
    EXPECT_EQ(rc.lists.data, nullptr);
    EXPECT_EQ(rc.lists.count, 0);
}

}  // namespace
