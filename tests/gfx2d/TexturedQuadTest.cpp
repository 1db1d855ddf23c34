// What the animation-frame quads and the 2D polygons hand to the GL front
// end: the bound sprite texture and the vertex arrays (their pixels are the
// pipeline's).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "DrawingFixture.h"
#include "gfx2d/AnimFrameCommands.h"
#include "gfx2d/OpenGLRainbows.h"
#include "gfx2d/PolygonCommands.h"
#include "gfx2d/PolygonVertexList.h"
#include "gl/RenderContext.h"

namespace {

class QuadTest : public DrawingFixture {
protected:
    static constexpr int kSprite = 40;
    void SetUp() override {
        DrawingFixture::SetUp();
        if (HasFatalFailure()) return;
        // 64 x 32 with a transparent corner, frames of 16 x 16.
        MakeSprite(kSprite, 64, 32, [](int x, int y) { return x == 0 && y == 0 ? kClear : 0x102030; });
        Screen().SetAnimFrameSize(kSprite, 16, 16);
        StartRecordingArrays();
    }

    // The one array submitted since the last check, as {x, y, u, v} rows.
    std::vector<std::vector<float>> TakeQuad() {
        std::vector<std::vector<float>> rows;
        EXPECT_EQ(SubmittedArrays().size(), 1u);
        if (SubmittedArrays().size() != 1) return rows;
        const SubmittedArray& a = SubmittedArrays()[0];
        EXPECT_EQ(a.mode, 6);
        EXPECT_EQ(a.count, 4);
        EXPECT_EQ(a.hasZ, 0);
        EXPECT_EQ(a.hasNormal, 0);
        EXPECT_EQ(a.hasTexture, 1);
        EXPECT_EQ(a.hasColour, 0);
        EXPECT_EQ(a.colourSlots, 0);
        for (int i = 0; i < a.count; ++i) rows.push_back({a.data.begin() + i * 4, a.data.begin() + i * 4 + 4});
        SubmittedArrays().clear();
        return rows;
    }

    void ExpectSpriteBound(int n) {
        const Surface16& sprite = Screen().sprites[n];
        EXPECT_EQ(g_polygonSprite, n);
        EXPECT_EQ(g_renderContext.texture, sprite.pixels);
        EXPECT_EQ(g_renderContext.textureWidth, sprite.width);
        EXPECT_EQ(g_renderContext.textureHeight, sprite.height);
        EXPECT_EQ(g_renderContext.keyColor, sprite.key);
        EXPECT_EQ(g_renderContext.keyEnabled, sprite.hasKey);
    }
};

using Rows = std::vector<std::vector<float>>;

TEST_F(QuadTest, StretchedFrameQuad) {
    DrawAnimFrameStretched(kSprite, 5, 10.2, 20.7, 31.5, 15.1);
    // Frame 5: column 1, row 1; v counts from the picture's bottom up.
    EXPECT_EQ(TakeQuad(), (Rows{{11, 21, 0.25f, 0.5f}, {11, 37.1f, 0.25f, 0}, {43.1f, 37.1f, 0.5f, 0},
                                {43.1f, 21, 0.5f, 0.5f}}));
    ExpectSpriteBound(kSprite);

    DrawAnimFrameStretched(kSprite, 2, -3.5, 0, 16, 16);
    EXPECT_EQ(TakeQuad(), (Rows{{-3, 0, 0.5f, 1}, {-3, 16.1f, 0.5f, 0.5f}, {13.1f, 16.1f, 0.75f, 0.5f},
                                {13.1f, 0, 0.75f, 1}}));
}

TEST_F(QuadTest, RotatedFrameQuadTurnsAboutTheFrameCentre) {
    DrawAnimFrameRotoZoom(kSprite, 5, 100, 50, 0, 1);
    EXPECT_EQ(TakeQuad(), (Rows{{100, 50, 0.25f, 0.5f}, {100, 66, 0.25f, 0}, {116, 66, 0.5f, 0},
                                {116, 50, 0.5f, 0.5f}}));
    ExpectSpriteBound(kSprite);

    // A quarter turn at zoom 2: (dx, dy) goes to (dy, -dx) about (108, 58).
    DrawAnimFrameRotoZoom(kSprite, 0, 100, 50, 90, 2);
    EXPECT_EQ(TakeQuad(), (Rows{{92, 74, 0, 1}, {124, 74, 0, 0.5f}, {124, 42, 0.25f, 0.5f}, {92, 42, 0.25f, 1}}));

    // Corners are rounded up to whole pixels.
    DrawAnimFrameRotoZoom(kSprite, 0, 100.25f, 50.75f, 0, 0.5f);
    EXPECT_EQ(TakeQuad(), (Rows{{105, 55, 0, 1}, {105, 63, 0, 0.5f}, {113, 63, 0.25f, 0.5f}, {113, 55, 0.25f, 1}}));
}

TEST_F(QuadTest, CoordinatesSpanTheStoredPicture) {
    // An off-screen target: visible 100 x 60 of a stored 128 x 64 picture.
    Screen().CreateOffscreen(0, 50, 100, 60);
    Screen().SetAnimFrameSize(50, 20, 20);
    DrawAnimFrameStretched(50, 6, 0, 0, 20, 20);  // column 1, row 1 of 5 a row
    Rows q = TakeQuad();
    ASSERT_EQ(q.size(), 4u);
    EXPECT_FLOAT_EQ(q[0][2], 20.0f / 128);
    EXPECT_FLOAT_EQ(q[2][2], 40.0f / 128);
    EXPECT_FLOAT_EQ(q[1][3], 20.0f / 64);  // (60 - 2 x 20) / 64
    EXPECT_FLOAT_EQ(q[0][3], 40.0f / 64);
    ExpectSpriteBound(50);
}

TEST_F(QuadTest, FramesThatDoNotExistSubmitNothing) {
    g_polygonSprite = 7;
    Screen().SetAnimFrameSize(kSprite, 0, 16);
    DrawAnimFrameRotoZoom(kSprite, 0, 0, 0, 0, 1);
    Screen().SetAnimFrameSize(kSprite, 65, 16);  // wider than the picture
    DrawAnimFrameRotoZoom(kSprite, 0, 0, 0, 0, 1);
    DrawAnimFrameStretched(kSprite, 1, 0, 0, 8, 8);
    Screen().SetAnimFrameSize(kSprite, 16, 16);
    Screen().FreeSprite(kSprite);  // keeps the frame size, loses the width
    DrawAnimFrameStretched(kSprite, 0, 0, 0, 8, 8);
    DrawAnimFrameStretched(-1, 0, 0, 0, 8, 8);
    DrawAnimFrameRotoZoom(65536, 0, 0, 0, 0, 1);
    EXPECT_TRUE(SubmittedArrays().empty());
    EXPECT_EQ(g_polygonSprite, 7);
}

class PolygonTest : public QuadTest {};

TEST_F(PolygonTest, VerticesCarryTextureColourAndAlpha) {
    MakeSolidSprite(60, 64, 64, 0x00FF00);
    Screen().spriteInfo[60].visibleHeight = 48;
    Screen().alphaFactor = 0.25f;
    StartPolygon(60);
    ExpectSpriteBound(60);
    AddPolygonVertex(10.9, 20, 32, 0, 0x0000FF);
    AddPolygonVertex(-5, 7, 0, 48, 0x8000FF);  // the sprite key: alpha 0
    AddPolygonVertex(3, 4, 64, 16, 0xFF8000);
    EndPolygon();
    ASSERT_EQ(SubmittedArrays().size(), 1u);
    const SubmittedArray& a = SubmittedArrays()[0];
    EXPECT_EQ(a.mode, 6);
    EXPECT_EQ(a.count, 3);
    EXPECT_EQ(a.hasZ, 0);
    EXPECT_EQ(a.hasNormal, 0);
    EXPECT_EQ(a.hasTexture, 1);
    EXPECT_EQ(a.hasColour, 1);
    EXPECT_EQ(a.colourSlots, 1);
    const std::vector<float> want = {
        10, 20, 0.5f, 0.75f, 1, 0, 0, 0.25f,                       //
        -5, 7, 0, 0, 1, 0, 128 / 255.0f, 0,                        //
        3, 4, 1, 0.5f, 0, 128 / 255.0f, 1, 0.25f,
    };
    EXPECT_EQ(a.data, want);

    // The list stays: a second end draws the same polygon again.
    EndPolygon();
    ASSERT_EQ(SubmittedArrays().size(), 2u);
    EXPECT_EQ(SubmittedArrays()[1].data, want);
}

TEST_F(PolygonTest, UntexturedPolygonLeavesTheKeyColour) {
    RenderContext::SetColorKey(0x1234, 1);
    StartPolygon(-1);
    EXPECT_EQ(g_polygonSprite, -1);
    EXPECT_EQ(g_renderContext.texture, nullptr);
    EXPECT_EQ(g_renderContext.keyColor, 0x1234);
    AddPolygonVertex(0, 0, 5, 5, 0);
    AddPolygonVertex(0, 10, 5, 5, 0);
    AddPolygonVertex(10, 0, 5, 5, 0);
    EndPolygon();
    ASSERT_EQ(SubmittedArrays().size(), 1u);
    EXPECT_EQ(SubmittedArrays()[0].hasTexture, 0);
    EXPECT_EQ(SubmittedArrays()[0].count, 3);
}

// The bound texture never outlives its sprite's pixels, and numbers that
// name no sprite, or an empty slot, bind no texture.
TEST_F(PolygonTest, BindingFollowsTheSpritesPixels) {
    StartPolygon(kSprite);
    ASSERT_NE(g_renderContext.texture, nullptr);
    Screen().FreeSprite(kSprite);
    EXPECT_EQ(g_renderContext.texture, nullptr);

    MakeSolidSprite(kSprite, 8, 8, 0x102030);
    StartPolygon(kSprite);
    MakeSolidSprite(kSprite, 16, 4, 0x102030);  // reloaded: the old pixels are gone
    EXPECT_EQ(g_renderContext.texture, nullptr);

    for (int32_t outside : {65536, INT32_MAX}) {
        StartPolygon(kSprite);
        AddPolygonVertex(0, 0, 0, 0, 0);
        StartPolygon(outside);
        EXPECT_EQ(g_polygonSprite, outside);
        EXPECT_EQ(g_renderContext.texture, nullptr);
        EXPECT_EQ(PolygonVertexList.count, 0);
    }

    StartPolygon(kSprite + 1);  // never loaded: 0 x 0
    EXPECT_EQ(g_renderContext.texture, nullptr);
}

TEST_F(PolygonTest, StartingEmptiesTheListAndKeepsItsStorage) {
    StartPolygon(kSprite);
    EXPECT_GE(PolygonVertexList.capacity, 512);
    for (int i = 0; i < 600; ++i) AddPolygonVertex(i, i, 0, 0, 0);
    EXPECT_EQ(PolygonVertexList.count, 600);
    const int32_t capacity = PolygonVertexList.capacity;
    EXPECT_GT(capacity, 600);
    StartPolygon(kSprite);
    EXPECT_EQ(PolygonVertexList.count, 0);
    EXPECT_EQ(PolygonVertexList.capacity, capacity);
}

}  // namespace
