/*
 * Tests Surface16, a 565 image with a key value and one flag per row telling whether that row
 * holds key pixels. Covered are building from RGBA pictures and files, the placeholder, clipped,
 * stretched and alpha drawing, blits to the screen, the fixed-point rotation with its sine and
 * cosine, box and pixel collisions, grabs from the back buffer, deep copies under exhausted upper
 * memory, the 90-degree turn and BMP saving. Each test starts from ScreenFixture's 320 x 240
 * pattern. Expected screens are a Snapshot with the pixels a call should change rewritten,
 * compared by SameScreen, which names the first differing pixel. The fixture's SetViewport writes
 * g_gp2xScreen directly, with no screen object.
 */
#include "gfx2d/Surface16.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "SurfaceTestSupport.h"
#include "gfx2d/Colour565.h"
#include "gfx2d/PixelWriter.h"
#include "gfx2d/RgbaImage.h"
#include "gfx2d/UpperMemory.h"
#include "platform/DeviceCatalogue.h"
#include "support/TestSupport.h"

namespace {

using surfacetest::BackAt;
using surfacetest::MakeNumbered;
using surfacetest::MakeSolid;
using surfacetest::MakeSurface;
using surfacetest::NumberedAt;
using surfacetest::Picture;

::testing::AssertionResult SameScreen(const std::vector<uint16_t>& actual, const std::vector<uint16_t>& expected) {
    // Walks expected's length, so actual must be at least as long; coordinates assume a screen 320
    // pixels wide.
    for (size_t i = 0; i < expected.size(); ++i) {
        if (actual[i] != expected[i]) {
            return ::testing::AssertionFailure() << "first difference at (" << i % 320 << ", " << i / 320 << "): "
                                                 << actual[i] << " instead of " << expected[i];
        }
    }
    return ::testing::AssertionSuccess();
}

class Surface16Test : public ScreenFixture {
protected:
    void SetViewport(int x, int y, int w, int h) {
        g_gp2xScreen.viewportX = x;
        g_gp2xScreen.viewportY = y;
        g_gp2xScreen.viewportWidth = w;
        g_gp2xScreen.viewportHeight = h;
    }
    // Indexes a snapshot as rows of 320 pixels.
    void Put(std::vector<uint16_t>& screen, int x, int y, uint16_t p) { screen[y * 320 + x] = p; }
};

// ---------------------------------------------------------------- building

TEST_F(Surface16Test, FromRgbaTurnsTransparentPixelsIntoTheKey) {
    Surface16 s;
    EXPECT_EQ(s.key, 0xF810);
    // Pixels are RRGGBBAA: the first has alpha FF and is opaque, the second has alpha 00 and is
    // transparent.
    RgbaImage picture = Picture(2, 1, {0x10204CFFu, 0x11223300u});
    s.FromRgba(picture, 0x8000FF, nullptr);
    ASSERT_TRUE(s.HasPixels());
    EXPECT_EQ(s.width, 2);
    EXPECT_EQ(s.height, 1);
    // 565 packing: red 0x10 >> 3 = 2 shifted to bits 11 to 15, green 0x20 >> 2 = 8 to bits 5 to
    // 10, blue 0x4C >> 3 = 9, giving 0x1109.
    EXPECT_EQ(s.pixels[0], ((0x10 >> 3) << 11) | ((0x20 >> 2) << 5) | (0x4C >> 3));
    // The transparent pixel becomes the key, flagging its row and setting hasKey.
    EXPECT_EQ(s.pixels[1], 0xF810);
    EXPECT_EQ(s.rowFlags[0], 1);
    EXPECT_EQ(s.hasKey, 1);
    EXPECT_EQ(s.key, 0xF810);

    RgbaImage opaque = Picture(2, 1, {0x10204CFFu, 0x112233FFu});
    s.FromRgba(opaque, 0x8000FF, nullptr);
    // Loading a wholly opaque picture into the same image clears hasKey and resets the key to
    // 0xFFFF.
    EXPECT_EQ(s.hasKey, 0);
    EXPECT_EQ(s.key, 0xFFFF);
    EXPECT_EQ(s.rowFlags[0], 0);
}

TEST_F(Surface16Test, FromRgbaRectangles) {
    std::vector<uint32_t> rgba;
    for (int j = 0; j < 10; ++j) {
        // Pixel (i, j) has red i * 8, green j * 8, blue 0 and full alpha.
        for (int i = 0; i < 10; ++i) rgba.push_back(uint32_t(i * 8) << 24 | uint32_t(j * 8) << 16 | 0xFF);
    }
    RgbaImage picture = Picture(10, 10, rgba);
    // In 565 this is red i and green 2 * j, because (i * 8) >> 3 = i and (j * 8) >> 2 = 2j.
    auto pixelOf = [](int i, int j) { return static_cast<uint16_t>(((i * 8) >> 3) << 11 | ((j * 8) >> 2) << 5); };
    struct Case {
        ImageRect rect;
        int width, height, firstColumn, firstRow;
    };
    // Rect fields are first column, last column, first row, last row, both ends inclusive: {9, 9,
    // 9, 9} is one pixel. First case: columns 2 to 100 are lowered to 2 to 9, 8 wide, with row 1
    // only. A last column before the first gives an empty image.
    const Case cases[] = {
        {{2, 100, 1, 1}, 8, 1, 2, 1},                     // end lowered to the picture
        {{-3, 4, -2, 3}, 5, 4, 0, 0},                     // negative first row and column clamped
        {{0, 9, 0, 9}, 10, 10, 0, 0},                     // whole
        {{9, 9, 9, 9}, 1, 1, 9, 9},                       // one pixel
        {{5, 4, 0, 9}, 0, 0, 0, 0},                       // empty: last column before the first
        {{6, 2, 0, 9}, 0, 0, 0, 0},                       // inverted
        {{0, 9, 7, 3}, 0, 0, 0, 0},                       // inverted rows
        {{20, 30, 0, 0}, 0, 0, 0, 0},                     // wholly right of the picture
        {{INT_MIN, INT_MAX, INT_MIN, INT_MAX}, 10, 10, 0, 0},
        {{INT_MAX, INT_MIN, INT_MAX, INT_MIN}, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rect.firstColumn << ", " << c.rect.lastColumn << ", "
                                          << c.rect.firstRow << ", " << c.rect.lastRow);
        Surface16 s;
        ::testing::internal::CaptureStdout();
        s.FromRgba(picture, 0x8000FF, &c.rect);
        // No rectangle, however odd, may print anything.
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.height, c.height);
        EXPECT_EQ(s.HasPixels(), c.width > 0);
        // The picture is wholly opaque, so no rectangle produces key pixels.
        EXPECT_EQ(s.hasKey, 0);
        EXPECT_EQ(s.key, 0xFFFF);
        for (int j = 0; j < c.height; ++j) {
            for (int i = 0; i < c.width; ++i) {
                ASSERT_EQ(s.pixels[j * c.width + i], pixelOf(c.firstColumn + i, c.firstRow + j)) << i << "," << j;
            }
        }
    }
}

TEST_F(Surface16Test, EmptyPictureGivesEmptyImage) {
    RgbaImage empty;
    Surface16 s;
    // The 3 x 3 image is replaced, not kept, by loading an empty picture.
    MakeSolid(s, 3, 3, 7);
    s.FromRgba(empty, 0x8000FF, nullptr);
    EXPECT_FALSE(s.HasPixels());
    EXPECT_EQ(s.width, 0);
    EXPECT_EQ(s.rowFlags, nullptr);
}

TEST_F(Surface16Test, PlaceholderIsABlueSquareWithTwoDiagonals) {
    Surface16 s;
    s.MakePlaceholder();
    ASSERT_EQ(s.width, 14);
    ASSERT_EQ(s.height, 14);
    EXPECT_EQ(s.hasKey, 0);
    EXPECT_EQ(s.key, 0xFFFF);
    for (int r = 0; r < 14; ++r) {
        for (int c = 0; c < 14; ++c) {
            // White where row r is 4 to 9 and the column is r, 14 - r or 15 - r; e.g. row 4 is
            // white at columns 4, 10 and 11, and everything else is blue 0x001F.
            const bool white = r >= 4 && r <= 9 && (c == r || c == 14 - r || c == 15 - r);
            EXPECT_EQ(s.pixels[r * 14 + c], white ? 0xFFFF : 0x001F) << c << "," << r;
        }
    }
}

TEST_F(Surface16Test, LoadFileReadsBmpAndLeavesUnreadableFilesEmpty) {
    testsupport::TempDir dir;
    Surface16 s;
    MakeNumbered(s, 3, 2);
    // Saving and loading back gives a 3 x 2 picture to check; the later failing loads also replace
    // it with an empty image.
    EXPECT_EQ(s.SaveBmp(dir.File("a.bmp").c_str()), 1);

    Surface16 loaded;
    loaded.LoadFile(dir.File("a.bmp").c_str(), -1, nullptr);
    ASSERT_EQ(loaded.width, 3);
    ASSERT_EQ(loaded.height, 2);
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 3; ++i) EXPECT_EQ(loaded.pixels[j * 3 + i], NumberedAt(i, j));
    }

    testsupport::WriteFile(dir.File("junk.bmp"), "not a picture");
    loaded.LoadFile(dir.File("junk.bmp").c_str(), -1, nullptr);
    EXPECT_FALSE(loaded.HasPixels());
    EXPECT_EQ(loaded.width, 0);
    loaded.LoadFile(dir.File("missing.png").c_str(), -1, nullptr);
    EXPECT_FALSE(loaded.HasPixels());
}

// ----------------------------------------------------------------- drawing

TEST_F(Surface16Test, DrawClipsToTheViewport) {
    Surface16 s;
    MakeNumbered(s, 10, 10);
    struct Case {
        int x, y, sx0, sy0, sx1, sy1;
        int vx, vy, vw, vh;
        // Expected: source column/row range drawn and where its corner lands
        // on screen.
        int c0, c1, r0, r1, screenX, screenY;
    };
    // Fields: draw position relative to the viewport; source rectangle with its end exclusive;
    // viewport. The expected source columns and rows drawn and where their corner lands follow. At
    // x = -3 columns 0 to 2 are cut and column 3 lands at 0. A negative source corner is raised to
    // 0 and the drawing moves by the same amount: -2, -3 at (5, 5) lands at (7, 8).
    const Case cases[] = {
        {-3, 0, 0, 0, 10, 10, 0, 0, 320, 240, 3, 10, 0, 10, 0, 0},     // left edge cut
        {5, 5, 0, 0, 50, 50, 0, 0, 320, 240, 0, 10, 0, 10, 5, 5},      // end beyond the image
        {5, 5, 2, 3, 6, 8, 0, 0, 320, 240, 2, 6, 3, 8, 5, 5},          // part
        {315, 235, 0, 0, 10, 10, 0, 0, 320, 240, 0, 5, 0, 5, 315, 235},  // right and bottom
        {0, 0, 0, 0, 10, 10, 100, 50, 4, 3, 0, 4, 0, 3, 100, 50},      // small viewport
        {-2, -1, 0, 0, 10, 10, 100, 50, 20, 20, 2, 10, 1, 10, 100, 50},
        {5, 5, -2, -3, 4, 4, 0, 0, 320, 240, 0, 4, 0, 4, 7, 8},        // negative source corner
        {-4, 0, -2, 0, 10, 1, 0, 0, 320, 240, 2, 10, 0, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "draw " << c.x << "," << c.y << " src " << c.sx0 << "," << c.sy0 << "-"
                                          << c.sx1 << "," << c.sy1);
        FillPattern();
        SetViewport(c.vx, c.vy, c.vw, c.vh);
        std::vector<uint16_t> expected = Snapshot();
        // Writes exactly the expected source range into a copy of the pattern.
        for (int r = c.r0; r < c.r1; ++r) {
            for (int col = c.c0; col < c.c1; ++col) {
                Put(expected, c.screenX + col - c.c0, c.screenY + r - c.r0, NumberedAt(col, r));
            }
        }
        s.Draw(c.x, c.y, c.sx0, c.sy0, c.sx1, c.sy1);
        EXPECT_TRUE(SameScreen(Snapshot(), expected));
    }
}

TEST_F(Surface16Test, DrawWithFarOffNumbersDrawsNothing) {
    Surface16 s;
    MakeNumbered(s, 10, 10);
    const std::vector<uint16_t> before = Snapshot();
    // Positions and source corners at the integer limits, and an empty source range 10 to 10; none
    // may draw anything.
    const int far[][6] = {
        {INT_MAX, 0, 0, 0, 10, 10},  {INT_MIN, 0, 0, 0, 10, 10},       {0, INT_MAX, 0, 0, 10, 10},
        {0, 0, INT_MIN, 0, 10, 10},  {0, 0, INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, 0, 0, INT_MIN, 10},
        {-5, -5, INT_MAX, 0, 10, 10}, {10, 10, 10, 10, 10, 10}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX, INT_MAX, INT_MAX},
    };
    for (const auto& f : far) {
        s.Draw(f[0], f[1], f[2], f[3], f[4], f[5]);
        EXPECT_TRUE(SameScreen(Snapshot(), before)) << f[0] << "," << f[1] << "," << f[2] << "," << f[3];
    }
    // The same calls again through the alpha drawing path.
    g_gp2xScreen.SetAlpha(-128);
    for (const auto& f : far) s.Draw(f[0], f[1], f[2], f[3], f[4], f[5]);
    EXPECT_TRUE(SameScreen(Snapshot(), before));
}

TEST_F(Surface16Test, KeyPixelsAreSkippedWithAndWithoutAlpha) {
    const uint16_t key = 0xF810;
    Surface16 s;
    // Row 0 holds a key pixel, row 1 none.
    MakeSurface(s, 3, 2, {0x1234, key, 0x4321, 0x0F0F, 0x7777, 0xF0F0}, key, 1);
    ASSERT_EQ(s.rowFlags[0], 1);
    ASSERT_EQ(s.rowFlags[1], 0);
    // Alpha 0 copies, a negative alpha blends and a positive one adds; the expectation uses the
    // same blend and add functions.
    for (int alpha : {0, -128, 100}) {
        SCOPED_TRACE(alpha);
        FillPattern();
        g_gp2xScreen.SetAlpha(static_cast<int16_t>(alpha));
        std::vector<uint16_t> expected = Snapshot();
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 3; ++i) {
                const uint16_t p = s.pixels[j * 3 + i];
                if (p == key) continue;
                // The image is drawn at (10, 20).
                uint16_t& d = expected[(20 + j) * 320 + 10 + i];
                d = alpha == 0 ? p : alpha < 0 ? BlendPixel565(d, p, alpha) : AddPixel565(d, p, alpha);
            }
        }
        s.Draw(10, 20, 0, 0, 3, 2);
        EXPECT_TRUE(SameScreen(Snapshot(), expected));
    }
}

TEST_F(Surface16Test, ImagesWithoutKeyPixelsDrawTheirKeyValue) {
    // A keyless picture keeps white pixels even though its key reads 0xFFFF.
    Surface16 s;
    // White pixels with key 0xFFFF but hasKey 0, so none is treated as the key.
    MakeSolid(s, 2, 2, 0xFFFF, 0xFFFF, 0);
    for (int alpha : {0, 64}) {
        FillPattern();
        g_gp2xScreen.SetAlpha(static_cast<int16_t>(alpha));
        std::vector<uint16_t> expected = Snapshot();
        for (int j = 0; j < 2; ++j) {
            for (int i = 0; i < 2; ++i) {
                uint16_t& d = expected[(5 + j) * 320 + 5 + i];
                d = alpha == 0 ? 0xFFFF : AddPixel565(d, 0xFFFF, alpha);
            }
        }
        s.Draw(5, 5, 0, 0, 2, 2);
        EXPECT_TRUE(SameScreen(Snapshot(), expected)) << "draw, alpha " << alpha;

        FillPattern();
        expected = Snapshot();
        for (int j = 0; j < 4; ++j) {
            for (int i = 0; i < 4; ++i) {
                uint16_t& d = expected[(5 + j) * 320 + 5 + i];
                d = alpha == 0 ? 0xFFFF : AddPixel565(d, 0xFFFF, alpha);
            }
        }
        // The second corner is exclusive: (5, 5) to (9, 9) covers 4 x 4 pixels.
        s.DrawStretched(5, 5, 9, 9);
        EXPECT_TRUE(SameScreen(Snapshot(), expected)) << "stretched, alpha " << alpha;
    }
}

// The source column of destination column i when a side of n pixels is
// stretched over d.
int Sample(int n, int d, int i) { return (n * ((65536 / d) * i)) >> 16; }

TEST_F(Surface16Test, DrawStretchedCases) {
    Surface16 s;
    MakeNumbered(s, 2, 2);
    const std::vector<uint16_t> before = Snapshot();
    // Equal x or equal y corners give an empty stretch that draws nothing.
    s.DrawStretched(10, 10, 10, 50);  // no width
    s.DrawStretched(10, 10, 50, 10);  // no height
    EXPECT_TRUE(SameScreen(Snapshot(), before));

    // Corners in either order: (50, 50, 10, 10) covers (10, 10) to (49, 49),
    // sampled with 16.16 steps of 65536 / 40.
    std::vector<uint16_t> expected = before;
    for (int y = 10; y < 50; ++y) {
        for (int x = 10; x < 50; ++x) Put(expected, x, y, NumberedAt(Sample(2, 40, x - 10), Sample(2, 40, y - 10)));
    }
    s.DrawStretched(50, 50, 10, 10);
    EXPECT_TRUE(SameScreen(Snapshot(), expected));

    // Clipped by the viewport at (100, 100) of 10 x 10; the samples keep
    // their place in the unclipped stretch.
    FillPattern();
    SetViewport(100, 100, 10, 10);
    expected = Snapshot();
    for (int j = 0; j < 10; ++j) {
        for (int i = 0; i < 10; ++i) {
            // Destination rectangle (-5, -5) to (15, 15): 20 wide.
            const int di = i + 5, dj = j + 5;
            Put(expected, 100 + i, 100 + j, NumberedAt(Sample(2, 20, di), Sample(2, 20, dj)));
        }
    }
    s.DrawStretched(-5, -5, 15, 15);
    EXPECT_TRUE(SameScreen(Snapshot(), expected));
}

TEST_F(Surface16Test, DrawStretchedOverTheWholeIntegerRangeSamplesInsideTheImage) {
    Surface16 s;
    MakeNumbered(s, 7, 5);
    SetViewport(0, 0, 320, 240);
    // A stretch 2^32 - 1 wide, whose width does not fit in an int.
    s.DrawStretched(INT_MIN, INT_MIN, INT_MAX, INT_MAX);
    // The step 65536 / (2^32 - 1) is 0: every sample is the first pixel.
    EXPECT_EQ(BackAt(0, 0), NumberedAt(0, 0));
    EXPECT_EQ(BackAt(319, 239), NumberedAt(0, 0));
    // A stretch of 1000 pixels starting far left: the screen shows its
    // right end, the image's last column.
    s.DrawStretched(-990, 0, 10, 5);
    // The stretch from -990 to 10 is 1000 wide, so screen column 9 is its column 999: step 65536 /
    // 1000 = 65, and 65 * 999 * 7 >> 16 = 6.
    EXPECT_EQ(BackAt(9, 0), NumberedAt(Sample(7, 1000, 999), 0));
    EXPECT_EQ(BackAt(9, 0), NumberedAt(6, 0));
    g_gp2xScreen.SetAlpha(-200);
    // No expectation: these corners at the limits only exercise the blending path.
    s.DrawStretched(INT_MIN, 0, INT_MAX, 1);
    s.DrawStretched(0, INT_MAX, 1, INT_MIN);
}

TEST_F(Surface16Test, BlitToScreenIgnoresViewportAndAlpha) {
    Surface16 s;
    MakeNumbered(s, 5, 4);
    SetViewport(50, 50, 10, 10);
    g_gp2xScreen.SetAlpha(-100);
    std::vector<uint16_t> expected = Snapshot();
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 5; ++i) Put(expected, i, j, NumberedAt(i, j));
    }
    // The image lands at the buffer's corner (0, 0) in its own pixels, ignoring the 50, 50
    // viewport and the alpha -100.
    s.BlitToScreen();
    EXPECT_TRUE(SameScreen(Snapshot(), expected));

    // A picture larger than the screen is cut at its edges.
    Surface16 big;
    MakeSolid(big, 400, 300, 0x1111);
    big.BlitToScreen();
    // A 400 x 300 image keeps only the 320 x 240 that fit.
    std::vector<uint16_t> all(320 * 240, 0x1111);
    EXPECT_TRUE(SameScreen(Snapshot(), all));
}

// ---------------------------------------------------------------- rotation

TEST(RotoZoomTrig, SineAndCosineOfTheApproximation) {
    struct Case {
        float angle;
        int32_t sine, cosine;
    };
    // Values are 16.16 fixed point, 65536 being 1; not a number is treated as angle 0.
    const Case cases[] = {
        {0.0f, 0, 65536},
        {90.0f, 65536, 0},
        {45.0f, 46387, 46387},
        {-90.0f, -65536, 0},
        {180.0f, 0, -65536},
        {std::numeric_limits<float>::quiet_NaN(), 0, 65536},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RotoZoomSine(c.angle), c.sine) << c.angle;
        EXPECT_EQ(RotoZoomCosine(c.angle), c.cosine) << c.angle;
    }
    EXPECT_EQ(RotoZoomSine(270.0f), -65536);
    // 630 is 270 plus a whole turn and gives the same value.
    EXPECT_EQ(RotoZoomSine(630.0f), -65536);
    // Whole turns give the same values, also far from 0, while the steps of
    // 360 stay exact.
    for (float a : {30.0f, 135.0f, 200.0f}) {
        EXPECT_EQ(RotoZoomSine(a + 3600.0f), RotoZoomSine(a)) << a;
        EXPECT_EQ(RotoZoomSine(a - 7200.0f), RotoZoomSine(a)) << a;
    }
}

TEST(RotoZoomTrig, HugeAndEndlessAnglesEndQuickly) {
    // 2^24 + 360 can no longer be stepped down by 360; the remainder is
    // taken instead. Infinities count as not a number: angle 0.
    const float huge[] = {16777216.0f * 4, -16777216.0f * 4, 1e30f, -1e30f, std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (float a : huge) {
        const int32_t s = RotoZoomSine(a), c = RotoZoomCosine(a);
        // Results stay within 64 of the unit range.
        EXPECT_LE(std::abs(s), 65536 + 64) << a;
        EXPECT_LE(std::abs(c), 65536 + 64) << a;
    }
    EXPECT_EQ(RotoZoomSine(std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(RotoZoomCosine(-std::numeric_limits<float>::infinity()), 65536);
    // 1e30 is a multiple of 360 in float: sine 0 like angle 0.
    EXPECT_EQ(RotoZoomSine(std::fmod(1e30f, 360.0f)), RotoZoomSine(1e30f));
}

TEST_F(Surface16Test, RotoZoomByZeroCentresTheSource) {
    Surface16 s;
    MakeNumbered(s, 10, 4);
    s.key = 0xF810;
    Surface16 r;
    s.RotoZoom(0.0f, r);
    // 10 * 71 / 50 = 14: the square side is 1.42 times the longer side, truncated.
    ASSERT_EQ(r.width, 14);
    ASSERT_EQ(r.height, 14);
    EXPECT_EQ(r.key, 0xF810);
    EXPECT_EQ(r.hasKey, 1);
    for (int Y = 0; Y < 14; ++Y) {
        bool keyed = false;
        for (int X = 0; X < 14; ++X) {
            // With dx = X - 7 and dy = Y - 7 at angle 0, u = dx + 5 and v = dy + 2, i.e. X - 2 and
            // Y - 5.
            const int u = X - 2, v = Y - 5;
            const bool inside = u >= 0 && u < 10 && v >= 0 && v < 4;
            EXPECT_EQ(r.pixels[Y * 14 + X], inside ? NumberedAt(u, v) : 0xF810) << X << "," << Y;
            keyed = keyed || !inside;
        }
        // Columns 0, 1, 12 and 13 always lie outside the source, so every row is flagged.
        EXPECT_EQ(r.rowFlags[Y], keyed ? 1 : 0) << Y;
    }
}

TEST_F(Surface16Test, RotoZoomByNinetyDegrees) {
    Surface16 s;
    MakeNumbered(s, 4, 4);
    s.key = 0xF810;
    Surface16 r;
    s.RotoZoom(90.0f, r);
    ASSERT_EQ(r.width, 5);  // 4 * 71 / 50
    // sin 65536, cos 0: u = -dy + 2, v = dx + 2 with dx = X - 2, dy = Y - 2.
    for (int Y = 0; Y < 5; ++Y) {
        for (int X = 0; X < 5; ++X) {
            const int u = -(Y - 2) + 2, v = (X - 2) + 2;
            const bool inside = u >= 0 && u < 4 && v >= 0 && v < 4;
            EXPECT_EQ(r.pixels[Y * 5 + X], inside ? NumberedAt(u, v) : 0xF810) << X << "," << Y;
        }
    }
    // Not a number rotates like 0.
    Surface16 n, zero;
    s.RotoZoom(std::numeric_limits<float>::quiet_NaN(), n);
    s.RotoZoom(0.0f, zero);
    ASSERT_EQ(n.width, zero.width);
    // Compares both results byte for byte, two bytes per pixel.
    EXPECT_EQ(std::memcmp(n.pixels, zero.pixels, size_t(n.width) * n.height * 2), 0);
}

TEST_F(Surface16Test, RotoZoomRefusesWhatCannotBeHeld) {
    Surface16 dest;
    MakeSolid(dest, 2, 2, 1);
    Surface16 empty;
    // Rotating an empty image clears the destination's existing 2 x 2 picture.
    empty.RotoZoom(30.0f, dest);
    EXPECT_FALSE(dest.HasPixels());
    EXPECT_EQ(dest.width, 0);

    // 32637 x 1 would rotate into a square of 46344 pixels a side.
    Surface16 wide;
    // 32637 * 71 / 50 = 46344, and 46344 squared, 2147766336, is above INT_MAX.
    MakeSolid(wide, 32637, 1, 5);
    wide.RotoZoom(10.0f, dest);
    EXPECT_FALSE(dest.HasPixels());
    EXPECT_EQ(dest.width, 0);

    // An image with a size but no pixels rotates to nothing.
    Surface16 hollow;
    // A grab wholly off screen gives a 10 x 10 image with no pixels.
    hollow.GrabRect(400, 0, 410, 10, 0);
    ASSERT_EQ(hollow.width, 10);
    hollow.RotoZoom(10.0f, dest);
    EXPECT_FALSE(dest.HasPixels());
}

// -------------------------------------------------------------- collisions

TEST_F(Surface16Test, CollisionTable) {
    const uint16_t key = 0xF810;
    Surface16 plainA, plainB, empty, white, keyedLeft, keyedRight;
    MakeSolid(plainA, 4, 4, 0x1234);
    MakeSolid(plainB, 4, 4, 0x4321);
    MakeSolid(white, 4, 4, 0xFFFF, 0xFFFF, 0);
    // Opaque left half, transparent right half; and the mirror image.
    std::vector<uint16_t> left, right;
    for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) {
            left.push_back(i < 2 ? 0x0700 : key);
            right.push_back(i < 2 ? key : 0x0700);
        }
    }
    MakeSurface(keyedLeft, 4, 4, left, key, 1);
    MakeSurface(keyedRight, 4, 4, right, key, 1);

    struct Case {
        const char* what;
        const Surface16* a;
        int x, y;
        const Surface16* b;
        int ox, oy;
        int expected;
    };
    // A 4-wide box at 0 collides with one at x 4 but not at 5. When the white keyless image is the
    // other one, its pixels count as transparent; when it comes first, it collides wherever the
    // keyed image is opaque. An empty image collides with a keyless one when it lies on its box.
    const Case cases[] = {
        {"touching boxes collide", &plainA, 0, 0, &plainB, 4, 0, 1},
        {"apart", &plainA, 0, 0, &plainB, 5, 0, 0},
        {"apart vertically", &plainA, 0, 0, &plainB, 0, -5, 0},
        {"empty image on a keyless box", &empty, 2, 2, &plainA, 0, 0, 1},
        {"keyless on an empty image", &plainA, 0, 0, &empty, 2, 2, 1},
        {"empty image off the box", &empty, 9, 9, &plainA, 0, 0, 0},
        {"overlap only where one is transparent", &keyedLeft, 0, 0, &keyedRight, 0, 0, 0},
        {"one transparent half over the other", &keyedLeft, 0, 0, &keyedRight, 2, 0, 0},
        {"opaque halves overlap", &keyedLeft, 0, 0, &keyedRight, -1, 0, 1},
        {"white keyless counts as transparent", &keyedLeft, 0, 0, &white, 0, 0, 0},
        {"exchanged: the keyed one's opaque half", &white, 0, 0, &keyedLeft, 0, 0, 1},
        {"exchanged: only its transparent half", &white, 3, 0, &keyedLeft, 0, 0, 0},
        {"keyed on keyless", &keyedRight, 0, 0, &plainA, 3, 3, 1},
        {"keyed transparent part on keyless", &keyedRight, 0, 0, &plainA, -3, 0, 0},
        {"far off", &plainA, INT_MAX, INT_MAX, &plainB, INT_MIN, INT_MIN, 0},
        {"far off, both at the limit", &keyedLeft, INT_MAX - 1, 0, &keyedLeft, INT_MAX - 1, 0, 1},
    };
    for (const Case& c : cases) {
        // Called as a at (x, y) against b at (ox, oy); the order matters, as the exchanged cases
        // show.
        EXPECT_EQ(c.a->Collides(c.x, c.y, *c.b, c.ox, c.oy), c.expected) << c.what;
    }
}

TEST_F(Surface16Test, CollidesPartBeyondTheImagesCountsAsTransparent) {
    const uint16_t key = 0xF810;
    Surface16 sheet, plain;
    // A 4 x 4 sheet of 2 x 2 frames: top-left frame opaque, the rest keyed.
    std::vector<uint16_t> p(16, key);
    p[0] = p[1] = p[4] = p[5] = 0x0700;
    MakeSurface(sheet, 4, 4, p, key, 1);
    MakeSolid(plain, 2, 2, 0x1234);

    // Arguments per image: position, then frame x, y, width and height within the picture.
    EXPECT_EQ(sheet.CollidesPart(10, 10, 0, 0, 2, 2, plain, 10, 10, 0, 0, 2, 2), 1);
    // The frame at (2, 0) is wholly key, so nothing collides.
    EXPECT_EQ(sheet.CollidesPart(10, 10, 2, 0, 2, 2, plain, 10, 10, 0, 0, 2, 2), 0);
    // A frame below the sheet, and one left of it.
    EXPECT_EQ(sheet.CollidesPart(10, 10, 0, 4, 2, 2, plain, 10, 10, 0, 0, 2, 2), 0);
    EXPECT_EQ(sheet.CollidesPart(10, 10, -2, -2, 2, 2, plain, 10, 10, 0, 0, 2, 2), 0);
    // The other's frame beyond its picture.
    EXPECT_EQ(sheet.CollidesPart(10, 10, 0, 0, 2, 2, sheet, 10, 10, 6, 6, 2, 2), 0);
    EXPECT_EQ(plain.CollidesPart(0, 0, 0, 0, 2, 2, sheet, 0, 0, 0, 8, 2, 2), 0);
    // Huge frames end at once.
    EXPECT_EQ(sheet.CollidesPart(0, 0, 0, 0, INT_MAX, INT_MAX, sheet, 0, 0, 0, 0, INT_MAX, INT_MAX), 1);
    EXPECT_EQ(sheet.CollidesPart(INT_MIN, INT_MIN, INT_MIN, INT_MIN, INT_MAX, INT_MAX, sheet, 0, 0, 2, 2, INT_MAX,
                                 INT_MAX),
              0);
    // Two keyless images collide on their boxes whatever the frames.
    EXPECT_EQ(plain.CollidesPart(0, 0, 5, 5, 2, 2, plain, 1, 1, 7, 7, 2, 2), 1);
}

TEST_F(Surface16Test, PixelsOverlapReadsOnlyInsideTheImages) {
    Surface16 a, b;
    // Every pixel is the key, 0x0001, with hasKey set.
    MakeSolid(a, 3, 3, 0x0001, 0x0001, 1);  // fully transparent
    MakeSolid(b, 3, 3, 0x0002);
    // The last four arguments bound the area checked; here it is wider than both images.
    EXPECT_EQ(a.PixelsOverlap(0, 0, b, 0, 0, -100, 100, -100, 100), 0);
    // The centre pixel, (1, 1), becomes opaque.
    a.pixels[4] = 0x0005;
    EXPECT_EQ(a.PixelsOverlap(0, 0, b, 0, 0, -100, 100, -100, 100), 1);
    EXPECT_EQ(a.PixelsOverlap(0, 0, b, 0, 0, INT_MIN, INT_MAX, INT_MIN, INT_MAX), 1);
    EXPECT_EQ(b.PixelsOverlap(50, 50, a, 0, 0, INT_MIN, INT_MAX, INT_MIN, INT_MAX), 1);  // keyless first
    // The copy at (5, 5) covers 5 to 7, clear of 0 to 2.
    EXPECT_EQ(a.PixelsOverlap(0, 0, a, 5, 5, 0, 10, 0, 10), 0);
}

TEST_F(Surface16Test, ImageWithoutPixelsCollidesWithNothing) {
    Surface16 hollow, plain;
    hollow.GrabRect(-50, -50, -40, -40, 0);
    ASSERT_EQ(hollow.width, 10);
    ASSERT_FALSE(hollow.HasPixels());
    MakeSolid(plain, 20, 20, 0x1234);
    // Even a keyless image whose box covers it does not collide with a sizeless picture, in either
    // order.
    EXPECT_EQ(hollow.Collides(0, 0, plain, 0, 0), 0);
    EXPECT_EQ(plain.Collides(0, 0, hollow, 0, 0), 0);
}

// ------------------------------------------------------------------- grabs

TEST_F(Surface16Test, GrabRectTakesTheRectangleFromItsFirstCorner) {
    SetViewport(20, 30, 200, 150);
    Surface16 s;
    // Both (10, 10, 0, 0) and (10, 10, 20, 20) grab the 10 x 10 area starting at (10, 10) in the
    // viewport, i.e. back buffer (30, 40).
    s.GrabRect(10, 10, 0, 0, 0x8000FF);
    ASSERT_EQ(s.width, 10);
    ASSERT_EQ(s.height, 10);
    for (int j = 0; j < 10; ++j) {
        for (int i = 0; i < 10; ++i) EXPECT_EQ(s.pixels[j * 10 + i], BackAt(30 + i, 40 + j)) << i << "," << j;
    }
    // No pixel of the pattern is the key, so hasKey stays 0 and the key 0xFFFF.
    EXPECT_EQ(s.hasKey, 0);
    EXPECT_EQ(s.key, 0xFFFF);

    // A key pixel inside the grab flags its row.
    g_gp2xScreen.backBuffer[(40 + 3) * 320 + 31] = 0xF810;
    s.GrabRect(10, 10, 20, 20, 0x8000FF);
    EXPECT_EQ(s.hasKey, 1);
    EXPECT_EQ(s.key, 0xF810);
    for (int j = 0; j < 10; ++j) EXPECT_EQ(s.rowFlags[j], j == 3 ? 1 : 0) << j;
}

TEST_F(Surface16Test, GrabRectPartlyOutsideIsKeyedAround) {
    Surface16 s;
    s.GrabRect(-5, -5, 5, 5, 0x8000FF);
    ASSERT_EQ(s.width, 10);
    ASSERT_EQ(s.height, 10);
    EXPECT_EQ(s.hasKey, 1);
    for (int j = 0; j < 10; ++j) {
        EXPECT_EQ(s.rowFlags[j], 1);
        for (int i = 0; i < 10; ++i) {
            // Only the bottom-right quarter lies on screen; every row has keyed columns 0 to 4, so
            // every row is flagged.
            const uint16_t expected = (i >= 5 && j >= 5) ? BackAt(i - 5, j - 5) : 0xF810;
            EXPECT_EQ(s.pixels[j * 10 + i], expected) << i << "," << j;
        }
    }
    // The bottom-right corner of the screen.
    s.GrabRect(315, 235, 325, 245, 0);
    ASSERT_EQ(s.width, 10);
    EXPECT_EQ(s.pixels[0], BackAt(315, 235));
    // With 0 as the colour argument, pixels off screen read 0.
    EXPECT_EQ(s.pixels[99], 0);
}

TEST_F(Surface16Test, GrabRectWhollyOutsideOrTooLarge) {
    Surface16 s;
    // Each rectangle lies just beyond one edge of the screen.
    const int outside[][4] = {{320, 0, 330, 10}, {-20, 0, -10, 10}, {0, 240, 10, 250}, {0, -20, 10, -10}};
    for (const auto& r : outside) {
        MakeSolid(s, 2, 2, 1);
        s.GrabRect(r[0], r[1], r[2], r[3], 0);
        EXPECT_EQ(s.width, 10);
        EXPECT_EQ(s.height, 10);
        EXPECT_FALSE(s.HasPixels());
        const std::vector<uint16_t> before = Snapshot();
        s.Draw(0, 0, 0, 0, 10, 10);
        s.DrawStretched(0, 0, 50, 50);
        EXPECT_TRUE(SameScreen(Snapshot(), before));
        Surface16 copy;
        copy.CopyFrom(s);
        EXPECT_FALSE(copy.HasPixels());
        // An image with a size but no pixels is not saved.
        EXPECT_EQ(s.SaveBmp("/nonexistent/never-written.bmp"), 0);
    }

    // 40000 x 1, 1 x 32768, 4000 x 4000 and the whole integer range are each refused with "Out of
    // memory", leaving width 0.
    const int tooLarge[][4] = {{0, 0, 40000, 1}, {0, 0, 1, 32768}, {0, 0, 4000, 4000}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}};
    for (const auto& r : tooLarge) {
        ::testing::internal::CaptureStdout();
        s.GrabRect(r[0], r[1], r[2], r[3], 0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Out of memory\n");
        EXPECT_EQ(s.width, 0);
        EXPECT_FALSE(s.HasPixels());
    }
}

TEST_F(Surface16Test, GrabScreenCopiesTheBackBuffer) {
    Surface16 s;
    SetViewport(10, 10, 10, 10);
    // The grab takes the whole back buffer, ignoring the 10 x 10 viewport.
    s.GrabScreen();
    ASSERT_EQ(s.width, 320);
    ASSERT_EQ(s.height, 240);
    EXPECT_EQ(s.hasKey, 0);
    EXPECT_EQ(std::memcmp(s.pixels, Back(), 320 * 240 * 2), 0);
    for (int j = 0; j < 240; ++j) ASSERT_EQ(s.rowFlags[j], 0);
}

// ------------------------------------------------------- copies and turns

TEST_F(Surface16Test, CopyFromMakesADeepCopy) {
    Surface16 a, b;
    MakeSurface(a, 3, 2, {1, 2, 0xF810, 4, 5, 6}, 0xF810, 1);
    b.CopyFrom(a);
    ASSERT_EQ(b.width, 3);
    ASSERT_EQ(b.height, 2);
    // Own buffer, same contents.
    EXPECT_NE(b.pixels, a.pixels);
    EXPECT_EQ(std::memcmp(b.pixels, a.pixels, 12), 0);
    EXPECT_EQ(b.rowFlags[0], 1);
    EXPECT_EQ(b.rowFlags[1], 0);
    EXPECT_EQ(b.key, 0xF810);
    EXPECT_EQ(b.hasKey, 1);
    b.CopyFrom(b);  // onto itself: unchanged
    EXPECT_EQ(b.pixels[2], 0xF810);

    Surface16 empty;
    empty.key = 0x1234;
    // Copying an empty image still takes its key.
    b.CopyFrom(empty);
    EXPECT_FALSE(b.HasPixels());
    EXPECT_EQ(b.width, 0);
    EXPECT_EQ(b.key, 0x1234);
}

// Takes every free page of upper memory, in blocks of falling size.
std::vector<void*> ExhaustUpperMemory() {
    std::vector<void*> blocks;
    // The same halving walk as measuring free memory, but the blocks are kept so memory stays
    // taken.
    for (uint32_t size = platform::kUpperMemoryBytes; size >= kUpperPageSize;) {
        void* p = UpperMalloc(size);
        if (p) blocks.push_back(p);
        else size /= 2;
    }
    return blocks;
}

TEST_F(Surface16Test, CopyFromWithoutRoomForTheRowFlagsLeavesAnEmptyImage) {
    Surface16 source, copy;
    MakeSolid(source, 512, 1, 0x1234);  // 1 KB of pixels, 1 KB of row flags
    ::testing::internal::CaptureStdout();
    std::vector<void*> blocks = ExhaustUpperMemory();
    ASSERT_FALSE(blocks.empty());
    // Exactly one page free: the pixels fit, the row flags do not.
    void* spare = blocks.back();
    const int32_t spareSize = GetUpperSize(spare);
    UpperFree(spare);
    if (spareSize > static_cast<int32_t>(kUpperPageSize)) {
        spare = UpperMalloc(static_cast<uint32_t>(spareSize) - kUpperPageSize);
        ASSERT_NE(spare, nullptr);
        blocks.back() = spare;
    } else {
        blocks.pop_back();
        spare = nullptr;
    }
    // The 1 KB of pixels fits the free page, then the row flags find no room; the copy must not
    // keep the pixels.
    copy.CopyFrom(source);
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("Out of memory\n"), std::string::npos) << log;
    EXPECT_FALSE(copy.HasPixels());
    EXPECT_EQ(copy.rowFlags, nullptr);
    EXPECT_EQ(copy.width, 0);
    // Every block is returned before the copy is tried again.
    for (void* p : blocks) UpperFree(p);
    // Nothing leaked: the copy works once memory is back.
    copy.CopyFrom(source);
    EXPECT_TRUE(copy.HasPixels());
}

TEST_F(Surface16Test, Rotate90TransposesAndRebuildsRowFlags) {
    const uint16_t key = 0xF810;
    Surface16 s;
    // 4 wide, 2 high; the key pixel at column 3 of row 0.
    MakeSurface(s, 4, 2, {1, 2, 3, key, 5, 6, 7, 8}, key, 1);
    s.Rotate90();
    ASSERT_EQ(s.width, 2);
    ASSERT_EQ(s.height, 4);
    // A transpose: new row r is old column r, so the key from column 3 of row 0 ends at row 3,
    // column 0.
    const uint16_t expected[] = {1, 5, 2, 6, 3, 7, key, 8};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(s.pixels[i], expected[i]) << i;
    // The flags for the new 4 rows take one page.
    ASSERT_EQ(GetUpperSize(s.rowFlags), static_cast<int32_t>(kUpperPageSize));
    for (int j = 0; j < 4; ++j) EXPECT_EQ(s.rowFlags[j], j == 3 ? 1 : 0) << j;
    // Drawn through the pixel writer, every row flag read is its own.
    g_gp2xScreen.SetAlpha(-100);
    const uint16_t under = BackAt(0, 3);
    s.Draw(0, 0, 0, 0, 2, 4);
    // With alpha on, pixel (0, 3) is the key and is skipped, so the pattern below stays.
    EXPECT_EQ(BackAt(0, 3), under);

    Surface16 empty;
    empty.Rotate90();
    EXPECT_FALSE(empty.HasPixels());
}

// ------------------------------------------------------------------- files

TEST_F(Surface16Test, SaveBmpWritesA24BitFileThatReadsBack) {
    testsupport::TempDir dir;
    Surface16 s;
    MakeSurface(s, 3, 2, {0xF800, 0x07E0, 0x001F, 0xFFFF, 0xF810, 0x0000}, 0xF810, 1);
    const std::string path = dir.File("out.bmp");
    ASSERT_EQ(s.SaveBmp(path.c_str()), 1);
    const std::string bytes = testsupport::ReadFile(path);
    // 54 header bytes plus 2 rows of 3 * 3 = 9 bytes, each padded to 12.
    ASSERT_EQ(bytes.size(), 54u + 12u * 2u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    // The file size, 78, at byte 2; the pixel data offset, 54, at byte 10; 24 bits per pixel at
    // byte 28.
    EXPECT_EQ(static_cast<uint8_t>(bytes[2]), 54 + 24);
    EXPECT_EQ(static_cast<uint8_t>(bytes[10]), 54);
    EXPECT_EQ(static_cast<uint8_t>(bytes[28]), 24);

    RgbaImage picture;
    ASSERT_EQ(picture.LoadBmp(path.c_str(), -1), 1);
    ASSERT_EQ(picture.width(), 3);
    ASSERT_EQ(picture.height(), 2);
    // Key pixels are written as they are (widened).
    const uint8_t* k = picture.Pixel(1, 1);
    // 0xF810 widens to red 31 << 3 = 0xF8, green 0 and blue 16 << 3 = 0x80.
    EXPECT_EQ(k[0], 0xF8);
    EXPECT_EQ(k[1], 0x00);
    EXPECT_EQ(k[2], 0x80);
    for (int j = 0; j < 2; ++j) {
        for (int i = 0; i < 3; ++i) {
            const uint16_t p = s.pixels[j * 3 + i];
            const uint8_t* q = picture.Pixel(i, j);
            EXPECT_EQ(q[0], Red565(p));
            EXPECT_EQ(q[1], Green565(p));
            EXPECT_EQ(q[2], Blue565(p));
        }
    }

    ::testing::internal::CaptureStdout();
    // An unopenable path prints "can't open out file" with the path and returns 0, as does a null
    // name.
    EXPECT_EQ(s.SaveBmp(dir.File("no/such/folder.bmp").c_str()), 0);
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("can't open out file " + dir.File("no/such/folder.bmp") + "\n"), std::string::npos) << log;
    EXPECT_EQ(s.SaveBmp(nullptr), 0);
}

}  // namespace
