/*
 * Tests OpenGLRainbows: its state after construction, frame intervals, opening video, its clock,
 * frame pacing in PresentFrame, the viewport as kept by the object and as clamped into
 * g_gp2xScreen and the render context, slot ranges, off-screen targets, the return of upper memory
 * on destruction, and a headless run of the demo program. ScreenObjectTest opens a 320 x 240
 * screen at 50 frames per second, so the frame interval is 20 ms, and then fills the back buffer
 * with ScreenFixture's pattern. The two plain TESTs build their own unopened object. Output
 * printed while opening video and while probing upper memory is captured and dropped.
 */
#include "gfx2d/OpenGLRainbows.h"

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "SurfaceTestSupport.h"
#include "core/FrameClock.h"
#include "gfx2d/Colour565.h"
#include "gfx2d/RgbaImage.h"
#include "gfx2d/UpperMemory.h"
#include "gl/RenderContext.h"
#include "platform/DeviceCatalogue.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using surfacetest::BackAt;
using surfacetest::MakeNumbered;
using surfacetest::MakeSolid;
using surfacetest::NumberedAt;

class ScreenObjectTest : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        screen = std::make_unique<OpenGLRainbows>();
        ::testing::internal::CaptureStdout();
        // EXPECT rather than ASSERT: a failed open is reported but SetUp still fills the pattern.
        EXPECT_EQ(screen->OpenVideo(nullptr, 320, 240, 0, 50, 0, 1), 1);
        ::testing::internal::GetCapturedStdout();
        FillPattern();
    }
    void TearDown() override {
        screen.reset();
        ScreenFixture::TearDown();
    }

    // Bytes that upper memory can still hand out.
    static int64_t FreeUpperBytes() {
        std::vector<void*> blocks;
        int64_t total = 0;
        ::testing::internal::CaptureStdout();
        // Starting from the whole of upper memory, a size that is granted is tried again, and a
        // refused size is halved, until it drops below one page; e.g. with eight pages in all and
        // four free in one run, 8 pages is refused, 4 granted, then 4, 2 and 1 refused, giving 4
        // pages.
        for (uint32_t size = platform::kUpperMemoryBytes; size >= kUpperPageSize;) {
            void* p = UpperMalloc(size);
            if (p) {
                blocks.push_back(p);
                total += size;
            } else {
                size /= 2;
            }
        }
        ::testing::internal::GetCapturedStdout();
        // Every probe block is freed again, so measuring leaves upper memory as it found it.
        for (void* p : blocks) UpperFree(p);
        return total;
    }

    std::unique_ptr<OpenGLRainbows> screen;
};

TEST(ScreenObject, ConstructionState) {
    auto screen = std::make_unique<OpenGLRainbows>();
    EXPECT_EQ(screen->spriteKey, 0x8000FF);
    EXPECT_EQ(screen->fontKey, 0);
    EXPECT_EQ(screen->ready, 0);
    EXPECT_EQ(screen->alphaFactor, 0.0f);
    EXPECT_EQ(screen->currentOffscreen, -1);
    EXPECT_EQ(screen->clockOrigin.tv_sec, 0);
    EXPECT_EQ(screen->clockOrigin.tv_usec, 0);
    // Samples the first, second, save and last sprite slots rather than all of them.
    for (int n : {0, 1, kOffscreenSaveSprite, kSpriteSlotCount - 1}) {
        const SpriteInfo& info = screen->spriteInfo[n];
        EXPECT_EQ(info.word0, 0);
        EXPECT_EQ(info.word1, 0);
        EXPECT_EQ(info.storedWidth, -1);
        EXPECT_EQ(info.storedHeight, -1);
        EXPECT_EQ(info.visibleWidth, 0);
        EXPECT_EQ(info.visibleHeight, 0);
        EXPECT_EQ(info.frameWidth, 0);
        EXPECT_EQ(info.frameHeight, 0);
        EXPECT_FALSE(screen->sprites[n].HasPixels());
        EXPECT_EQ(screen->sprites[n].key, 0xF810);
    }
    // Every off-screen target starts with sprite number 0.
    for (const OffscreenTarget& t : screen->offscreenTargets) EXPECT_EQ(t.sprite, 0);
    EXPECT_EQ(screen->backgrounds[7].key, 0xF810);
    EXPECT_EQ(screen->fonts[31].glyphCount, 128);
    EXPECT_EQ(screen->fonts[31].charWidth, 0);
}

TEST(ScreenObject, FrameRates) {
    auto screen = std::make_unique<OpenGLRainbows>();
    const struct {
        int fps;
        double interval;
    } cases[] = {{60, 1000.0 / 60}, {50, 20.0}, {1, 1000.0}, {0, 2.0}, {-5, 2.0}, {INT_MIN, 2.0}};
    for (const auto& c : cases) {
        screen->SetFrameRate(c.fps);
        // EXPECT_EQ on doubles needs the exact value, so 1000.0 / 60 must match the division the
        // object does.
        EXPECT_EQ(screen->frameInterval, c.interval) << c.fps;
    }
}

TEST_F(ScreenObjectTest, OpenVideo) {
    EXPECT_EQ(screen->width, 320);
    EXPECT_EQ(screen->height, 240);
    EXPECT_EQ(screen->fullScreen, 0);  // the flag passed has no effect
    EXPECT_EQ(screen->ready, 1);
    // 50 frames per second, as passed to OpenVideo in SetUp, gives 20 ms.
    EXPECT_EQ(screen->frameInterval, 20.0);
    EXPECT_EQ(screen->viewportWidth, 320);
    EXPECT_EQ(screen->viewportHeight, 240);
    // Opening sets the first frame time to about now, within 5 ms.
    EXPECT_NEAR(screen->nextFrameTime, screen->Now(), 5.0);
    EXPECT_EQ(screen->EnterFullScreen(), 1);
    EXPECT_EQ(screen->fullScreen, 1);
    EXPECT_EQ(screen->LeaveFullScreen(), 1);
    EXPECT_EQ(screen->fullScreen, 0);
    EXPECT_EQ(screen->PumpEvents(), 1);
}

TEST_F(ScreenObjectTest, ScreenClockAndTimeValueShareTheOrigin) {
    // Before ResetClock the origin is still {0, 0}, so Now() agrees with ClockMilliseconds from
    // that same origin.
    EXPECT_NEAR(screen->Now(), ClockMilliseconds({0, 0}), 1.0);
    screen->ResetClock();
    // After the reset the origin is the current time, so Now() restarts near 0.
    EXPECT_NE(screen->clockOrigin.tv_sec, 0);
    EXPECT_GE(screen->Now(), 0.0);
    EXPECT_LT(screen->Now(), 5.0);
}

// ------------------------------------------------------------ frame pacing

TEST_F(ScreenObjectTest, FrameWaitsUntilTheNextFrameTime) {
    const double next = screen->Now() + 15.0;
    screen->nextFrameTime = next;
    const double waited = screen->PresentFrame();
    // 15 ms until the frame time, plus about the 1 ms that even a late frame waits (see the next
    // test), gives about 16.
    EXPECT_NEAR(waited, 16.0, 0.5);
    // One frame presented moves the frame time on by exactly one interval of 20 ms.
    EXPECT_EQ(screen->nextFrameTime, next + 20.0);
    EXPECT_GT(screen->Now(), next);
}

TEST_F(ScreenObjectTest, MissedFrameTimesAreSkipped) {
    const double next = screen->Now() - 25.0;
    screen->nextFrameTime = next;
    const double waited = screen->PresentFrame();
    EXPECT_NEAR(waited, 1.0, 0.2);
    // 25 ms behind: next + 20 still lies 5 ms in the past, so the grid skips to next + 40, the
    // first point after now.
    EXPECT_EQ(screen->nextFrameTime, next + 40.0);
}

TEST_F(ScreenObjectTest, FramesFollowTheGrid) {
    // Back-to-back frames each wait for their grid point.
    screen->nextFrameTime = screen->Now() + 1.0;
    screen->PresentFrame();
    const double grid = screen->nextFrameTime;
    for (int i = 1; i <= 3; ++i) {
        screen->PresentFrame();
        // Once aligned by the first frame, each further frame moves the grid by exactly one
        // interval.
        EXPECT_EQ(screen->nextFrameTime, grid + 20.0 * i);
    }
}

TEST_F(ScreenObjectTest, ClockSteppingBackwardsDoesNotStall) {
    // The next frame time lies hours ahead of the clock, as after the wall
    // clock was set back: the grid restarts from now.
    screen->nextFrameTime = screen->Now() + 1e7;
    // 1e7 ms ahead is about 2.8 hours; the wait stays within about one interval plus margin
    // instead of sleeping until then.
    const double waited = screen->PresentFrame();
    EXPECT_LE(waited, 22.0);
    EXPECT_GT(waited, 0.0);
    const double now = screen->Now();
    EXPECT_GT(screen->nextFrameTime, now - 1.0);
    EXPECT_LE(screen->nextFrameTime, now + 40.0);
    // Pacing goes on normally afterwards.
    const double grid = screen->nextFrameTime;
    screen->PresentFrame();
    EXPECT_EQ(screen->nextFrameTime, grid + 20.0);
}

TEST_F(ScreenObjectTest, FarMissedFrameTimesRestartTheGrid) {
    // Years behind: skipping interval by interval would take billions of
    // steps.
    screen->nextFrameTime = screen->Now() - 1e12;
    // Even with the grid far behind, the late frame waits only about 1 ms.
    const double waited = screen->PresentFrame();
    EXPECT_NEAR(waited, 1.0, 0.2);
    const double now = screen->Now();
    EXPECT_GT(screen->nextFrameTime, now - 1.0);
    // The grid is restarted within one interval of now rather than stepped forward.
    EXPECT_LE(screen->nextFrameTime, now + 20.0);
}

TEST_F(ScreenObjectTest, IntervalTooSmallToAdvanceTheClockDoesNotStall) {
    // Far below the resolution of a double holding milliseconds since 1970.
    for (double interval : {1e-9, 0.0, 1e-300}) {
        // With these intervals adding the interval leaves the frame time unchanged in a double;
        // each call must still return after waiting at least 1 ms, whether the grid is behind or
        // just ahead.
        screen->frameInterval = interval;
        screen->nextFrameTime = screen->Now() - 100.0;
        EXPECT_GE(screen->PresentFrame(), 1.0) << interval;
        screen->nextFrameTime = screen->Now() + 0.5;
        EXPECT_GE(screen->PresentFrame(), 1.0) << interval;
        EXPECT_GE(screen->PresentFrame(), 1.0) << interval;
    }
}

// ----------------------------------------------------------------- viewport

TEST_F(ScreenObjectTest, ViewportTable) {
    struct Case {
        int x, y, w, h;
        int requestW, requestH;
        int displayX, displayY, displayW, displayH;
    };
    // Columns: the request x, y, w, h; the size the object keeps; the area g_gp2xScreen gets. A
    // width of zero or less becomes the full 320 x 240 (first and sixth rows). The display area is
    // cut to the screen: at (300, 230) a 100 x 100 request keeps 20 x 10; a negative x is raised
    // to 0 without shrinking the width; a corner past the screen gets size 0.
    const Case cases[] = {
        {10, 10, 0, 50, 320, 240, 10, 10, 310, 230},
        {-20, 0, 100, 100, 100, 100, 0, 0, 100, 100},
        {0, 0, 0, 0, 320, 240, 0, 0, 320, 240},
        {300, 230, 100, 100, 100, 100, 300, 230, 20, 10},
        {5, 6, 7, 8, 7, 8, 5, 6, 7, 8},
        {0, 0, -1, 5, 320, 240, 0, 0, 320, 240},
        {400, 300, 10, 10, 10, 10, 400, 300, 0, 0},
        {INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0},
        {INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 0, 0, 320, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y << ", " << c.w << ", " << c.h);
        screen->SetViewport(c.x, c.y, c.w, c.h);
        EXPECT_EQ(screen->viewportX, c.x);
        EXPECT_EQ(screen->viewportY, c.y);
        EXPECT_EQ(screen->viewportWidth, c.requestW);
        EXPECT_EQ(screen->viewportHeight, c.requestH);
        EXPECT_EQ(g_gp2xScreen.viewportX, c.displayX);
        EXPECT_EQ(g_gp2xScreen.viewportY, c.displayY);
        EXPECT_EQ(g_gp2xScreen.viewportWidth, c.displayW);
        EXPECT_EQ(g_gp2xScreen.viewportHeight, c.displayH);

        // The GL front end gets the request as given and the 2D set-up.
        const FixedMatrix projection = g_renderContext.projection;
        // Builds the expected projection by making the same orthographic call with the requested
        // size, then compares it with the projection saved just before.
        RenderContext::SetOrthographic(0, c.requestW, c.requestH, 0, -1.0f, 1.0f);
        EXPECT_EQ(projection, g_renderContext.projection);
        EXPECT_EQ(g_renderContext.pipeline.cullMode, 2);
        EXPECT_EQ(g_renderContext.depthTestEnabled, 0);
        FixedMatrix identity = {};
        // 65536 is 1.0 in 16.16 fixed point; indices 0, 5, 10 and 15 form the diagonal of a 4 x 4
        // matrix.
        for (int i = 0; i < 4; ++i) identity[i * 5] = 65536;
        EXPECT_EQ(g_renderContext.Top(), identity);
    }
    // A point drawn at the viewport's corner lands at the display corner.
    screen->SetViewport(10, 10, 0, 50);
    EXPECT_EQ(g_renderContext.requestedClip[0], 10);
    // 330 is x 10 plus the width 320 that the zero width was turned into.
    EXPECT_EQ(g_renderContext.requestedClip[2], 330);
}

// -------------------------------------------------------- keys and slots

TEST_F(ScreenObjectTest, TransparentColourSetsBothKeys) {
    // A single call sets both the sprite key and the font key.
    screen->SetTransparentColour(0xFF00FF);
    EXPECT_EQ(screen->spriteKey, 0xFF00FF);
    EXPECT_EQ(screen->fontKey, 0xFF00FF);
}

TEST_F(ScreenObjectTest, FreeSpriteKeepsTheFrameSize) {
    SpriteInfo& info = screen->spriteInfo[42];
    MakeNumbered(screen->sprites[42], 5, 3);
    // The eight fields in declaration order: the two words, stored size, visible size and frame
    // size.
    info = SpriteInfo{7, 8, 5, 3, 5, 3, 16, 16};
    screen->FreeSprite(42);
    EXPECT_FALSE(screen->sprites[42].HasPixels());
    EXPECT_EQ(info.word0, 0);  // the screen is ready
    EXPECT_EQ(info.word1, 0);
    EXPECT_EQ(info.storedWidth, -1);
    EXPECT_EQ(info.storedHeight, -1);
    EXPECT_EQ(info.visibleWidth, 0);
    EXPECT_EQ(info.visibleHeight, 0);
    // Freeing clears the picture, the words and the stored and visible sizes, but the 16 x 16
    // frame size survives.
    EXPECT_EQ(info.frameWidth, 16);
    EXPECT_EQ(info.frameHeight, 16);

    // Before the screen is ready the two words stay.
    screen->ready = 0;
    info.word0 = 9;
    screen->FreeSprite(42);
    EXPECT_EQ(info.word0, 9);
}

TEST_F(ScreenObjectTest, SpriteSizeIsThePictureSize) {
    int32_t w = -1, h = -1;
    // An empty slot reports 0 x 0, overwriting the -1 values passed in.
    screen->GetSpriteSize(3, &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    MakeNumbered(screen->sprites[3], 5, 3);
    screen->spriteInfo[3].visibleWidth = 99;
    // The reported size comes from the picture itself, 5 x 3, not from visibleWidth.
    screen->GetSpriteSize(3, &w, &h);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 3);
}

TEST_F(ScreenObjectTest, SlotNumbersOutsideTheirRangesAreIgnored) {
    MakeNumbered(screen->sprites[0], 2, 2);
    MakeNumbered(screen->sprites[kSpriteSlotCount - 1], 2, 2);
    MakeNumbered(screen->backgrounds[0], 2, 2);
    // Sprite numbers just past each end and at the integer limits; none may touch a slot or report
    // a size.
    for (int n : {-1, kSpriteSlotCount, INT_MIN, INT_MAX}) {
        screen->FreeSprite(n);
        int32_t w = -1, h = -1;
        screen->GetSpriteSize(n, &w, &h);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
        screen->CreateOffscreen(0, n, 10, 10);
    }
    for (int b : {-1, kBackgroundSlotCount, INT_MAX}) {
        screen->FreeBackground(b);
        screen->DrawBackground(b);
    }
    for (int f : {-1, kFontSlotCount}) {
        int32_t w = -1, h = -1;
        screen->GetFontSize(f, &w, &h);
        EXPECT_EQ(w, 0);
        EXPECT_EQ(h, 0);
    }
    for (int t : {-1, kOffscreenTargetCount}) {
        // Target numbers just outside the range: neither creating nor using one changes
        // currentOffscreen.
        screen->CreateOffscreen(t, 5, 10, 10);
        screen->UseOffscreen(t);
        EXPECT_EQ(screen->currentOffscreen, -1);
    }
    // The filled first and last slots survive all the out-of-range calls.
    EXPECT_TRUE(screen->sprites[0].HasPixels());
    EXPECT_TRUE(screen->sprites[kSpriteSlotCount - 1].HasPixels());
    EXPECT_TRUE(screen->backgrounds[0].HasPixels());
    // The calls with bad target numbers must not have created sprite 5 either.
    EXPECT_FALSE(screen->sprites[5].HasPixels());
    EXPECT_EQ(screen->offscreenTargets[0].sprite, 0);
}

// -------------------------------------------------- starting each frame

TEST_F(ScreenObjectTest, BackgroundZeroStartsEachFrame) {
    MakeNumbered(screen->backgrounds[0], 320, 240);
    // Presenting a frame draws background 0 over the whole back buffer and resets every depth
    // value to 0xFFFF.
    screen->PresentFrame();
    for (int y : {0, 100, 239}) {
        for (int x : {0, 63, 319}) EXPECT_EQ(BackAt(x, y), NumberedAt(x, y)) << x << "," << y;
    }
    const uint16_t* depth = g_gp2xScreen.depthBuffer;
    for (int i = 0; i < 320 * 240; ++i) ASSERT_EQ(depth[i], 0xFFFF) << i;

    // The frame command draws background 0 over the viewport as well.
    FillPattern();
    screen->SetViewport(100, 100, 10, 10);
    // Background 0 is drawn from its own corner at the viewport corner and cut to the 10 x 10
    // viewport, so (110, 110) keeps the pattern.
    screen->DrawBackground(0);
    EXPECT_EQ(BackAt(100, 100), NumberedAt(0, 0));
    EXPECT_EQ(BackAt(109, 109), NumberedAt(9, 9));
    EXPECT_NE(BackAt(110, 110), NumberedAt(10, 10));

    screen->FreeBackground(0);
    // A depth value is spoiled on purpose to show that the next frame resets it.
    g_gp2xScreen.depthBuffer[5] = 0;
    screen->PresentFrame();
    // Without background 0 the frame clears the back buffer to 0.
    for (int i = 0; i < 320 * 240; ++i) ASSERT_EQ(Back()[i], 0) << i;
    EXPECT_EQ(g_gp2xScreen.depthBuffer[5], 0xFFFF);
    // The frame resets the viewport and the alpha mode.
    EXPECT_EQ(g_gp2xScreen.viewportWidth, 320);
    EXPECT_EQ(g_gp2xScreen.alpha, 0);
}

// ------------------------------------------------------ off-screen targets

TEST_F(ScreenObjectTest, CreateOffscreenMakesAKeyColouredPowerOfTwoSprite) {
    screen->CreateOffscreen(0, 100, 100, 60);
    const Surface16& s = screen->sprites[100];
    // 100 x 60 is rounded up to powers of two, 128 x 64.
    ASSERT_EQ(s.width, 128);
    ASSERT_EQ(s.height, 64);
    EXPECT_EQ(s.hasKey, 1);
    EXPECT_EQ(s.key, 0xF810);
    for (int i = 0; i < 128 * 64; ++i) ASSERT_EQ(s.pixels[i], 0xF810);
    // Every pixel is the key, so every row is flagged as holding key pixels.
    for (int j = 0; j < 64; ++j) ASSERT_EQ(s.rowFlags[j], 1);
    const SpriteInfo& info = screen->spriteInfo[100];
    EXPECT_EQ(info.storedWidth, 128);
    EXPECT_EQ(info.storedHeight, 64);
    EXPECT_EQ(info.visibleWidth, 100);
    EXPECT_EQ(info.visibleHeight, 60);
    EXPECT_EQ(screen->offscreenTargets[0].sprite, 100);

    screen->CreateOffscreen(1, 101, 1, 0);
    // Even a size of 1 x 0 gives a 2 x 2 picture.
    EXPECT_EQ(screen->sprites[101].width, 2);
    EXPECT_EQ(screen->sprites[101].height, 2);
    // Beyond the largest image: the target's sprite stays empty.
    screen->CreateOffscreen(2, 102, 40000, 4);
    EXPECT_FALSE(screen->sprites[102].HasPixels());
    screen->CreateOffscreen(2, 102, INT_MAX, INT_MAX);
    EXPECT_FALSE(screen->sprites[102].HasPixels());
}

TEST_F(ScreenObjectTest, OffscreenRoundTripKeepsTheScreen) {
    screen->CreateOffscreen(0, 100, 100, 60);
    // The program draws with an alpha mode of its own.
    g_gp2xScreen.SetAlpha(-128);
    const std::vector<uint16_t> before = Snapshot();

    // Using the target moves the viewport to its visible 100 x 60 size, keeps the program's alpha
    // mode, and shows the target's picture in the screen's corner area.
    screen->UseOffscreen(0);
    EXPECT_EQ(screen->currentOffscreen, 0);
    EXPECT_EQ(screen->viewportWidth, 100);
    EXPECT_EQ(screen->viewportHeight, 60);
    EXPECT_EQ(g_gp2xScreen.viewportWidth, 100);
    EXPECT_EQ(g_gp2xScreen.alpha, -128);
    // The area is the key colour: the target's picture so far.
    EXPECT_EQ(BackAt(0, 0), 0xF810);
    EXPECT_EQ(BackAt(99, 59), 0xF810);
    EXPECT_EQ(BackAt(100, 0), before[100]);
    // The screen area under the target is saved at exactly the visible size, not the rounded 128
    // wide.
    ASSERT_EQ(screen->sprites[kOffscreenSaveSprite].width, 100);

    g_gp2xScreen.SetAlpha(0);
    // Alpha 0 so that 0x1234 lands unblended in the target area.
    g_gp2xScreen.FillRect(10, 10, 5, 5, 0x1234);
    g_gp2xScreen.SetAlpha(-128);
    // Leaving copies the visible area back into sprite 100 and restores the screen, the full
    // viewport and the program's alpha mode.
    screen->LeaveOffscreen();

    EXPECT_EQ(screen->currentOffscreen, -1);
    EXPECT_EQ(g_gp2xScreen.viewportWidth, 320);
    EXPECT_EQ(g_gp2xScreen.alpha, -128);
    const Surface16& s = screen->sprites[100];
    // After the round trip the sprite holds exactly the 100 x 60 visible area, no longer the
    // rounded 128 x 64.
    ASSERT_EQ(s.width, 100);
    ASSERT_EQ(s.height, 60);
    EXPECT_EQ(s.pixels[10 * 100 + 10], 0x1234);
    EXPECT_EQ(s.pixels[0], 0xF810);
    EXPECT_EQ(s.hasKey, 1);
    EXPECT_EQ(screen->spriteInfo[100].storedWidth, 100);
    EXPECT_EQ(screen->spriteInfo[100].visibleHeight, 60);

    // The screen under the target is back as it was, pixel for pixel, except
    // where it held the key colour (black shows there).
    std::vector<uint16_t> expected = before;
    // Builds the expected screen: the saved area comes back with key pixels as 0.
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (expected[y * 320 + x] == 0xF810) expected[y * 320 + x] = 0;
        }
    }
    EXPECT_TRUE(Snapshot() == expected);

    // Using it again shows what was drawn so far.
    g_gp2xScreen.SetAlpha(0);
    screen->UseOffscreen(0);
    EXPECT_EQ(BackAt(10, 10), 0x1234);
    EXPECT_EQ(BackAt(0, 0), 0xF810);
    // A second target while the first is in use leaves the first.
    screen->CreateOffscreen(1, 200, 8, 8);
    screen->UseOffscreen(1);
    EXPECT_EQ(screen->currentOffscreen, 1);
    EXPECT_EQ(screen->viewportWidth, 8);
    // The frame leaves the target.
    screen->PresentFrame();
    EXPECT_EQ(screen->currentOffscreen, -1);
    EXPECT_EQ(screen->viewportWidth, 320);
}

// ---------------------------------------------------------------- teardown

TEST_F(ScreenObjectTest, DestructionReturnsEveryImageToUpperMemory) {
    // The fixture's screen is destroyed first so that its images are not counted in the baseline.
    screen.reset();
    const int64_t freeBefore = FreeUpperBytes();
    screen = std::make_unique<OpenGLRainbows>();
    // Fills the first slot, a middle slot and slot 65535 with pictures.
    for (int n : {0, 17, 65535}) MakeNumbered(screen->sprites[n], 40, 30);
    MakeNumbered(screen->backgrounds[7], 320, 240);
    MakeNumbered(screen->fonts[3].glyphs[65], 8, 8);
    screen->CreateOffscreen(0, 100, 50, 50);
    // Using the target also fills the save sprite, which destruction must free as well.
    screen->UseOffscreen(0);
    EXPECT_LT(FreeUpperBytes(), freeBefore);
    screen.reset();
    // Free memory is back to its baseline once every image is released by the destructor.
    EXPECT_EQ(FreeUpperBytes(), freeBefore);
}

// --------------------------------------------------------- the demo program

TEST(ScreenPresentation, HeadlessDemoRunCapturesItsFrames) {
    testsupport::TempDir dir;
    const std::string program = fs::canonical(GP2X_PROGRAM_PATH).string();
    // The environment runs the program without a window, on a virtual clock, for 6 frames, writing
    // captures into the temporary directory, with SDL audio going to its dummy driver.
    testsupport::ProcessResult r = testsupport::RunProcess(program, {},
                                                           {{"GP2X_SIM_VIDEO", "headless"},
                                                            {"GP2X_SIM_CLOCK", "virtual"},
                                                            {"GP2X_SIM_FRAMES", "6"},
                                                            {"GP2X_SIM_CAPTURE", dir.Path()},
                                                            {"SDL_AUDIODRIVER", "dummy"}});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Init OK"), std::string::npos) << r.output;
    std::vector<std::string> frames;
    for (const auto& entry : fs::directory_iterator(dir.Path())) frames.push_back(entry.path().string());
    // At least 5 capture files are required for the 6 frames requested.
    ASSERT_GE(frames.size(), 5u) << r.output;
    for (const std::string& frame : frames) {
        RgbaImage picture;
        // Each capture must read back as a PNG of the 320 x 240 screen.
        ASSERT_EQ(picture.LoadPng(frame.c_str(), -1), 1) << frame;
        EXPECT_EQ(picture.width(), 320);
        EXPECT_EQ(picture.height(), 240);
    }
}

}  // namespace
