// Whole pictures of the GL pipeline drawn through the screen object: a 2D
// polygon, rotated, zoomed and stretched animation frames, and a textured,
// depth-tested 3D mesh, compared with golden/gl-*.png. After an intended
// change of the pictures, GP2X_UPDATE_GOLDEN=1 writes them anew
// (tools/update-golden.sh); look at each before keeping it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "gfx2d/AnimFrameCommands.h"
#include "gfx2d/OpenGLRainbows.h"
#include "gfx2d/PngWriter.h"
#include "gfx2d/PolygonCommands.h"
#include "gfx2d/RgbaImage.h"
#include "gl/RenderContext.h"

namespace {

// Draws whole scenes through the polygon, animation-frame and GL render paths into the back buffer
// and checks them pixel by pixel against stored PNG pictures. SetUp sends vertex arrays to
// RenderContext::DrawArrays, opens a full-screen viewport, lays a banded grey background and
// builds one sprite cut into 16 x 16 frames, so each test only draws and then calls ExpectGolden.
// With GP2X_UPDATE_GOLDEN set to exactly "1", ExpectGolden writes the buffer as the new picture
// and compares nothing.
class GlGoldenScenes : public DrawingFixture {
protected:
    void SetUp() override {
        DrawingFixture::SetUp();
        if (HasFatalFailure()) return;
        // Arrays must reach the real front end to change the back buffer; DrawingFixture's
        // TearDown puts the discarding sink back.
        g_vertexArraySink = RenderContext::DrawArrays;
        Screen().SetViewport(0, 0, kW, kH);
        // i / kW is the row, so every 16 rows form a band, and each band adds 0x0841: one step
        // each to red and blue and two to green, so the colour stays grey. For example, row 40 is
        // band 2, giving 0x2104 + 0x1082 = 0x3186.
        for (int i = 0; i < kW * kH; ++i) Back()[i] = static_cast<uint16_t>(0x2104 + (i / kW / 16) * 0x0841);
        // 64 x 32: diagonal stripes in four frames of 16 x 16 a row, a
        // transparent disc in each frame's corner.
        MakeSprite(kSprite, 64, 32, [](int x, int y) -> int64_t {
            // Pixels whose squared distance from (3, 3) within their frame is under 5 are left
            // transparent.
            if ((x % 16 - 3) * (x % 16 - 3) + (y % 16 - 3) * (y % 16 - 3) < 5) return kClear;
            // There are four frames to a row, so the 64 x 32 picture holds frames 0 to 7; pixel
            // (40, 20) lies in frame 2 + 4 = 6.
            const int frame = x / 16 + 4 * (y / 16);
            // Stripes alternate every 4 steps along x + y. The XOR with frame * 0x102010 (0x60C060
            // for frame 6) gives each frame its own colours.
            return ((x + y) / 4 % 2 == 0 ? 0x30C0F0 : 0xF04020) ^ (frame * 0x102010);
        });
        // Without this, the frame numbers passed by the tests would not select the 16 x 16 cells.
        Screen().SetAnimFrameSize(kSprite, 16, 16);
    }

    // The back buffer against golden/NAME.png, pixel by pixel.
    void ExpectGolden(const std::string& name) {
        const std::string path = std::string(GP2X_TEST_SOURCE_DIR) + "/tests/gfx2d/golden/" + name + ".png";
        const char* update = std::getenv("GP2X_UPDATE_GOLDEN");
        if (update != nullptr && std::string(update) == "1") {
            std::vector<uint8_t> bgra(static_cast<size_t>(kW) * kH * 4);
            for (int i = 0; i < kW * kH; ++i) {
                const uint16_t c = Back()[i];
                // Each 565 field is widened to 8 bits by repeating its top bits in the low bits,
                // so 31 becomes 248 | 7 = 255 and 0 stays 0.
                bgra[4 * i + 0] = static_cast<uint8_t>((c & 31) << 3 | ((c >> 2) & 7));
                bgra[4 * i + 1] = static_cast<uint8_t>(((c >> 5) & 63) << 2 | ((c >> 9) & 3));
                bgra[4 * i + 2] = static_cast<uint8_t>((c >> 11) << 3 | (c >> 13));
                bgra[4 * i + 3] = 255;
            }
            ASSERT_EQ(SavePngRgba(path.c_str(), bgra.data(), kW, kH), 1) << path;
            return;
        }
        RgbaImage golden;
        ASSERT_EQ(golden.LoadPng(path.c_str(), kNoKeyColour), 1) << path;
        ASSERT_EQ(golden.width(), kW);
        ASSERT_EQ(golden.height(), kH);
        int differing = 0, left = kW, top = kH, right = -1, bottom = -1;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                const uint8_t* p = golden.Pixel(x, y);
                // Dropping the low bits of each channel turns a written picture back into the same
                // 16-bit values.
                const uint16_t expected = static_cast<uint16_t>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3);
                if (Back()[y * kW + x] == expected) continue;
                ++differing;
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
        // The bounding box of the differing pixels shows where the scene went wrong.
        EXPECT_EQ(differing, 0) << name << ": pixels differ within (" << left << ", " << top << ") to (" << right
                                << ", " << bottom << ")";
    }

    static constexpr int kSprite = 12;
};

TEST_F(GlGoldenScenes, PolygonsAreFilledWithTheSpriteAndTinted) {
    StartPolygon(kSprite);
    AddPolygonVertex(40, 30, 0, 0, 0xFFFFFF);
    AddPolygonVertex(20, 120, 0, 32, 0x40FF40);
    AddPolygonVertex(110, 200, 48, 32, 0xFFFFFF);
    AddPolygonVertex(190, 110, 64, 16, 0x4040FF);
    AddPolygonVertex(150, 20, 64, 0, 0xFF8080);
    EndPolygon();
    // The second polygon is drawn after the first, so it lands on top wherever the two overlap.
    StartPolygon(-1);  // colours only
    AddPolygonVertex(200, 150, 0, 0, 0x0000FF);
    AddPolygonVertex(230, 230, 0, 0, 0x00FF00);
    AddPolygonVertex(310, 170, 0, 0, 0xFF0000);
    EndPolygon();
    ExpectGolden("gl-polygons");
}

TEST_F(GlGoldenScenes, AnimationFramesAreRotatedZoomedAndStretched) {
    DrawAnimFrameRotoZoom(kSprite, 0, 20, 20, 0, 1);
    DrawAnimFrameRotoZoom(kSprite, 1, 60, 20, 30, 2);
    DrawAnimFrameRotoZoom(kSprite, 5, 150, 30, -75, 3.5);
    DrawAnimFrameRotoZoom(kSprite, 7, 250, 40, 180, 1.5);
    DrawAnimFrameStretched(kSprite, 2, 10, 120, 120, 40);
    DrawAnimFrameStretched(kSprite, 6, 150, 110, 30, 110);
    DrawAnimFrameStretched(kSprite, 3, 200, 150, 110, 80);
    ExpectGolden("gl-frames");
}

TEST_F(GlGoldenScenes, TexturedMeshIsDepthTested) {
    // Two crossing sheets of 8 x 8 cells in perspective, the sprite as the
    // texture, shaded by vertex colour.
    Screen().BindSpriteTexture(kSprite);
    RenderContext::SetPerspective(60.0f, 320.0f / 240.0f, 1.0f, 100.0f);
    RenderContext::LoadIdentity();
    RenderContext::LookAt(0, 3, 9, 0, 0, 0, 0, 1, 0);
    RenderContext::SetDepthTest(1);
    RenderContext::SetCullFace(0);
    // 0xFFFF is the farthest depth, so the first fragment at each pixel always passes the depth
    // test.
    std::fill(g_renderContext.depthBuffer, g_renderContext.depthBuffer + kW * kH, 0xFFFF);
    for (int sheet = 0; sheet < 2; ++sheet) {
        std::vector<float> a;
        for (int j = 0; j < 8; ++j)
            for (int i = 0; i < 8; ++i) {
                // Each cell becomes two triangles sharing the diagonal from (1, 0) to (0, 1).
                const int corners[6][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 0}, {0, 1}, {1, 1}};
                for (const auto& c : corners) {
                    const float s = (i + c[0]) / 8.0f, t = (j + c[1]) / 8.0f;
                    const float x = -4 + 8 * s, y = -2 + 4 * t;
                    // Sheet 0 tilts in z along t and sheet 1 along s, so the sheets cut through
                    // each other and depth testing decides which one shows.
                    const float z = sheet == 0 ? 2 - 4 * t : -2 + 4 * s;
                    // Twelve floats make one vertex: position 3, normal 3, texture 2, colour 4.
                    // This matches the layout RecordVertexArray counts when every flag is set.
                    a.insert(a.end(), {x, y, z, 0, 0, 1, 2 * s, 2 * t, 1.0f - 0.5f * s, 0.5f + 0.5f * t,
                                       0.3f + 0.7f * (sheet == 0 ? 1 - s : t), 1});
                }
            }
        // 8 x 8 cells x 6 vertices gives 384 vertices per sheet.
        RenderContext::DrawArrays(4, static_cast<int32_t>(a.size() / 12), a.data(), 1, 1, 1, 1, 1);
    }
    ExpectGolden("gl-mesh");
}

}  // namespace
