// The background cross-fade: 1500 ms of frames on the virtual clock, from
// the screen as it was to the new picture, captured by the board.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "gfx2d/BackgroundCommands.h"
#include "gfx2d/PixelWriter.h"
#include "gfx2d/PngWriter.h"
#include "gfx2d/RgbaImage.h"
#include "input_sound/Gp2xInput.h"
#include "platform/pc/Board.h"
#include "platform/pc/FrameCapture.h"
#include "platform/pc/SimSettings.h"
#include "scene3d/Rainbows3D.h"
#include "support/TestSupport.h"

namespace {

constexpr uint16_t kOld = 0x001F;  // blue: the screen before the fade
constexpr uint16_t kNew = 0xF800;  // red: the new picture

// The frames presented by the commands run in this process.
class FadeTest : public DrawingFixture {
protected:
    void SetUp() override {
        DrawingFixture::SetUp();
        if (HasFatalFailure()) return;
        setenv("GP2X_SIM_CAPTURE", captures_.Path().c_str(), 1);
        setenv("GP2X_SIM_CAPTURE_FRAMES", "all", 1);
        platform::ReloadSimSettings();
        input_ = std::make_unique<Gp2xInput>();
        g_input = input_.get();
        scene_ = std::make_unique<Rainbows3D>(&Screen());
        g_scene3d = scene_.get();

        // A red 320 x 240 picture to fade to.
        std::vector<uint8_t> bgra(320 * 240 * 4);
        for (size_t i = 0; i < bgra.size(); i += 4) {
            bgra[i + 2] = 255;
            bgra[i + 3] = 255;
        }
        picture_ = files_.File("Red.png");
        ASSERT_EQ(SavePngRgba(picture_.c_str(), bgra.data(), 320, 240), 1);
    }

    void TearDown() override {
        unsetenv("GP2X_SIM_CAPTURE");
        unsetenv("GP2X_SIM_CAPTURE_FRAMES");
        platform::ReloadSimSettings();
        g_scene3d = nullptr;
        g_input = nullptr;
        DrawingFixture::TearDown();
    }

    // Captured frame n as the RGB565 value of its pixel (x, y).
    uint16_t CapturedPixel(long n, int x, int y) {
        RgbaImage image;
        const std::string path = captures_.File(platform::CaptureFileName(n));
        EXPECT_EQ(image.LoadPng(path.c_str(), -1), 1) << path;
        if (!image.pixels()) return 0;
        const uint8_t* p = image.Pixel(x, y);
        return static_cast<uint16_t>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
    }

    testsupport::TempDir captures_;
    testsupport::TempDir files_;
    std::string picture_;
    std::unique_ptr<Gp2xInput> input_;
    std::unique_ptr<Rainbows3D> scene_;
};

TEST_F(FadeTest, CrossFadesOverOneAndAHalfSeconds) {
    for (int i = 0; i < kW * kH; ++i) Back()[i] = kOld;
    const long first = platform::PresentedFrameCount() + 1;
    const double start = Screen().Now();
    StringValue name(picture_.c_str());
    ::testing::internal::CaptureStdout();
    LoadBackgroundFaded(name);
    ::testing::internal::GetCapturedStdout();
    const double elapsed = Screen().Now() - start;
    const long last = platform::PresentedFrameCount();

    // About 90 fade frames at 60 per second, then the picture alone.
    EXPECT_GE(elapsed, 1500.0);
    EXPECT_LT(elapsed, 1600.0);
    EXPECT_GE(last - first + 1, 88);
    EXPECT_LE(last - first + 1, 93);

    // The first step: old screen at 0.9 (mode 229) and new at 0.1 (mode 25),
    // both added onto black.
    EXPECT_EQ(CapturedPixel(first, 10, 10), AddPixel565(AddPixel565(0, kOld, 229), kNew, 25));
    // The old picture fades out while the new one fades in.
    uint16_t previous = CapturedPixel(first, 160, 120);
    for (long n = first + 10; n < last; n += 10) {
        const uint16_t p = CapturedPixel(n, 160, 120);
        EXPECT_GE(p & 0xF800, previous & 0xF800) << n;
        EXPECT_LE(p & 0x001F, previous & 0x001F) << n;
        previous = p;
    }
    EXPECT_EQ(CapturedPixel(last, 0, 0), kNew);
    EXPECT_EQ(CapturedPixel(last, 319, 239), kNew);

    // The picture now starts every frame; the scratch slots are empty and
    // the alpha mode is plain again.
    EXPECT_EQ(Screen().backgrounds[0].width, 320);
    EXPECT_FALSE(Screen().backgrounds[1].HasPixels());
    EXPECT_FALSE(Screen().backgrounds[2].HasPixels());
    EXPECT_EQ(g_gp2xScreen.alpha, 0);
    EXPECT_EQ(Screen().alphaFactor, 1.0f);
    EXPECT_EQ(At(5, 5), kNew);
}

TEST_F(FadeTest, UnresolvedNameDoesNothing) {
    Screen().GrabBackground(0);
    auto before = Snapshot();
    const long frames = platform::PresentedFrameCount();
    StringValue name(files_.File("missing.png").c_str());
    ::testing::internal::CaptureStdout();
    LoadBackgroundFaded(name);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(platform::PresentedFrameCount(), frames);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(Screen().backgrounds[0].HasPixels());
}

}  // namespace
