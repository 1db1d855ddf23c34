// The unit cube drawn through the 3D commands on the PC board's screen:
// what reaches the rasterizer, and the pixels it lights.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "SceneTestSupport.h"
#include "gfx2d/DrawingFixture.h"
#include "gl/PipelineTestSupport.h"
#include "scene3d/Command3DState.h"
#include "scene3d/DrawCommands3D.h"
#include "scene3d/ObjectCommands.h"
#include "scene3d/SceneCommands.h"
#include "scene3d/TransformCommands.h"

namespace {

constexpr uint16_t kRed = 0xF800;
constexpr uint16_t kGreen = 0x07E0;
constexpr uint16_t kWhite = 0xFFFF;

class RenderedCubeTest : public DrawingFixture {
protected:
    void SetUp() override {
        DrawingFixture::SetUp();
        if (HasFatalFailure()) return;
        scene_ = std::make_unique<Rainbows3D>(&Screen());
        g_scene3d = scene_.get();
        InitCommand3DGlobals();
        ASSERT_EQ(scene_->LoadObject(BinaryCubePath().c_str(), 1), 1);
        std::fill(Back(), Back() + kW * kH, 0);
        Begin3DCommand(1, 100, 60);
        ClearDepthCommand();
    }
    void TearDown() override {
        g_scene3d = nullptr;
        scene_.reset();
        DrawingFixture::TearDown();
    }

    // Draws the slot with its centre at (x, y, z).
    void DrawAt(double slot, double x, double y, double z) {
        SetTranslationCommand(x, y, z);
        DrawObjectCommand(slot, 0);
    }

    // Builds a white cube into slot 2 (no vertex colour: textures show
    // unchanged).
    void BuildWhiteCube() {
        SetNormalsMode(0);
        BeginObjectCommand(2);
        const double quad[4][2] = {{-0.5, -0.5}, {-0.5, 0.5}, {0.5, -0.5}, {0.5, 0.5}};
        for (double side : {0.5, -0.5}) {
            StartStripCommand();
            for (const auto& c : quad) AddVertexCommand(c[0] * side * 2, c[1], side, c[0] + 0.5, c[1] + 0.5, 0xFFFFFF);
        }
        FinishObjectCommand();
    }

    std::unique_ptr<Rainbows3D> scene_;
};

// A recording stand-in for the rasterizer while a test draws.
class RecordedDraw {
public:
    RecordedDraw() : saved_(g_renderContext.pipeline.rasterizer) { g_renderContext.pipeline.rasterizer = &recorder_; }
    ~RecordedDraw() { g_renderContext.pipeline.rasterizer = saved_; }
    size_t Triangles() const { return recorder_.triangles.size(); }

private:
    RecordingRasterizer recorder_;
    swr::IRasterizer* saved_;
};

TEST_F(RenderedCubeTest, TrianglesReachTheRasterizerAndCullingSelectsTheirFacing) {
    const struct {
        double cull;
        size_t triangles;
    } cases[] = {{0, 12}, {1, 2}, {-1, 10}};  // clockwise from outside is the front
    for (const auto& c : cases) {
        RecordedDraw draw;
        SetCullModeCommand(c.cull);
        DrawAt(1, 0, 0, -3);
        EXPECT_EQ(draw.Triangles(), c.triangles) << "cull " << c.cull;
    }
    // Frames the mesh does not have and empty slots draw nothing.
    RecordedDraw draw;
    DrawObjectCommand(1, 1);
    DrawObjectCommand(1, -1);
    DrawObjectCommand(3, 0);
    DrawObjectCommand(5000, 0);
    EXPECT_EQ(draw.Triangles(), 0u);
}

// The near face (z = -2.5, +-0.5) seen with a 60 degree field of view on
// 320 x 240: half a side is 0.5 / (2.5 tan 30) x 120 = 41.6 pixels.
TEST_F(RenderedCubeTest, LightsTheProjectedSquareOfTheNearFaceInItsColour) {
    SetCullModeCommand(1);
    DrawAt(1, 0, 0, -3);
    const Changes lit = ChangedSince(std::vector<uint16_t>(kW * kH, 0));
    EXPECT_NEAR(lit.left, 160 - 41.6, 1.5);
    EXPECT_NEAR(lit.right, 160 + 41.6, 1.5);
    EXPECT_NEAR(lit.top, 120 - 41.6, 1.5);
    EXPECT_NEAR(lit.bottom, 120 + 41.6, 1.5);
    EXPECT_EQ(At(160, 120), kRed);
    EXPECT_EQ(At(125, 85), kRed);
}

TEST_F(RenderedCubeTest, CullingFrontFacesShowsTheFarFaceFromInside) {
    SetCullModeCommand(-1);
    DrawAt(1, 0, 0, -3);
    EXPECT_EQ(At(160, 120), kGreen);
    SetCullModeCommand(1);
    DrawAt(1, 0, 0, -3);
    EXPECT_EQ(At(160, 120), kRed);
}

TEST_F(RenderedCubeTest, NearerCubesHideFartherOnesWhateverTheOrder) {
    BuildWhiteCube();
    SetCullModeCommand(1);
    DrawAt(2, 0.4, 0, -3);  // the white cube, nearer, drawn first
    DrawAt(1, -0.4, 0, -4);
    EXPECT_EQ(At(160, 120), kWhite);  // where both lie
    EXPECT_EQ(At(110, 120), kRed);    // the far cube alone
}

// A 16 x 16 texture of four 8 x 8 quadrants. u runs left to right; v is
// stored negated and v = 0 selects the last row, so the lower half of the
// face shows the picture's upper half.
TEST_F(RenderedCubeTest, TexturesMapByQuadrant) {
    const int32_t colours[2][2] = {{0x0000FF, 0x00FF00}, {0xFF0000, 0xFFFFFF}};  // [row half][column half]
    MakeSprite(7, 16, 16, [&](int x, int y) { return colours[y / 8][x / 8]; });
    BuildWhiteCube();
    SetCullModeCommand(1);
    SetTexture3D(7, -1);
    DrawAt(2, 0, 0, -3);
    EXPECT_EQ(At(140, 140), kRed);    // lower left: the picture's upper left
    EXPECT_EQ(At(180, 140), kGreen);  // lower right: upper right
    EXPECT_EQ(At(140, 100), 0x001F);  // upper left: lower left (blue)
    EXPECT_EQ(At(180, 100), kWhite);  // upper right: lower right
}

}  // namespace
