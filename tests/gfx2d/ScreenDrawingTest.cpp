// The screen object's drawing on the board's back buffer: rectangles,
// pixels, lines, sprites plain, stretched and rotated, animation frames,
// collisions, grabs and off-screen round trips.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "gfx2d/Colour565.h"
#include "gfx2d/Gp2xScreen.h"
#include "gfx2d/OpenGLRainbows.h"
#include "gfx2d/PixelWriter.h"

namespace {

constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kGreen = 0x00FF00;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kWhite = 0xFFFFFF;

struct RectCase {
    const char* name;
    int32_t vx, vy, vw, vh;     // viewport request
    float x, y, w, h;           // DrawRect arguments
    int left, top, right, bottom;  // expected screen pixels, end exclusive
};

const RectCase kRectCases[] = {
    {"negative width draws leftward inclusive", 0, 0, 0, 0, 10, 10, -3, 2, 8, 10, 11, 12},
    {"negative height draws upward inclusive", 0, 0, 0, 0, 10, 10, 2, -3, 10, 8, 12, 11},
    {"fractions truncate after the sum", 0, 0, 0, 0, 10.9f, 10.9f, 2.9f, 2.9f, 10, 10, 12, 12},
    {"viewport relative", 100, 50, 40, 40, 5, 5, 10, 10, 105, 55, 115, 65},
    {"clipped to the viewport", 100, 50, 40, 40, -5, 30, 100, 100, 100, 80, 140, 90},
    {"zero width draws nothing", 0, 0, 0, 0, 10, 10, 0, 5, 0, 0, 0, 0},
    {"far off sizes stay clipped", 0, 0, 0, 0, 5, 200, 3e12f, 1e12f, 5, 200, 320, 240},
};

class RectTest : public DrawingFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectTest, FillsExactlyItsPixels) {
    const RectCase& c = GetParam();
    Screen().SetViewport(c.vx, c.vy, c.vw, c.vh);
    for (int32_t alpha : {0, -128}) {
        FillPattern();
        g_gp2xScreen.SetAlpha(static_cast<int16_t>(alpha));
        Screen().DrawRect(c.x, c.y, c.w, c.h, 0x123456);
        const uint16_t colour = ColourTo565(0x123456);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                const uint16_t before = PatternAt(y * kW + x);
                const bool inside = x >= c.left && x < c.right && y >= c.top && y < c.bottom;
                const uint16_t want = !inside ? before : alpha == 0 ? colour : BlendPixel565(before, colour, alpha);
                ASSERT_EQ(At(x, y), want) << c.name << " alpha " << alpha << " at " << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rectangles, RectTest, ::testing::ValuesIn(kRectCases), [](const auto& info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

TEST_F(DrawingFixture, PixelsClipToTheScreenNotTheViewport) {
    Screen().SetViewport(100, 100, 50, 50);
    auto before = Snapshot();
    Screen().SetPixel(-10.7f, -10.2f, 0x123456);
    EXPECT_EQ(At(90, 90), ColourTo565(0x123456));
    Screen().SetPixel(-101, 0, kWhite);  // left of the screen
    Screen().SetPixel(0, 140, kWhite);   // below it
    Screen().SetPixel(3e9f, 3e9f, kWhite);
    EXPECT_EQ(ChangedSince(before).count, 1);

    // Read back relative to the viewport, each channel's low bits 0.
    EXPECT_EQ(Screen().GetPixel(-10, -10), 0x103450);
    Screen().SetPixel(0, 0, kWhite);
    EXPECT_EQ(Screen().GetPixel(0, 0), 0xF8FCF8);
    EXPECT_EQ(Screen().GetPixel(-101, 0), 0);
    EXPECT_EQ(Screen().GetPixel(300, 300), 0);

    // Through the pixel writer of the alpha mode.
    g_gp2xScreen.SetAlpha(255);
    const uint16_t under = At(110, 110);
    Screen().SetPixel(10, 10, 0x0000F8);
    EXPECT_EQ(At(110, 110), AddPixel565(under, ColourTo565(0x0000F8), 255));
}

TEST_F(DrawingFixture, LinesTruncateTheirEnds) {
    auto before = Snapshot();
    Screen().DrawLine(0.9f, 0.9f, 3.7f, 1.2f, kRed);
    const uint16_t red = ColourTo565(kRed);
    EXPECT_EQ(At(0, 0), red);
    EXPECT_EQ(At(1, 0), red);
    EXPECT_EQ(At(2, 1), red);
    EXPECT_EQ(At(3, 1), red);
    EXPECT_EQ(ChangedSince(before).count, 4);

    // Ends far beyond the integer range saturate; the visible row is drawn.
    FillPattern();
    before = Snapshot();
    Screen().DrawLine(-1e12f, 7, 1e12f, 7, kRed);
    Changes c = ChangedSince(before);
    EXPECT_EQ(c.count, kW);
    EXPECT_EQ(c.top, 7);
    EXPECT_EQ(c.bottom, 7);
}

TEST_F(DrawingFixture, KeyedSpriteDrawsItsOpaquePixelsClipped) {
    // 8 x 6: a transparent left column, red elsewhere.
    MakeSprite(7, 8, 6, [](int x, int) { return x == 0 ? kClear : kRed; });
    for (int32_t alpha : {0, -200}) {
        FillPattern();
        g_gp2xScreen.SetAlpha(static_cast<int16_t>(alpha));
        auto before = Snapshot();
        Screen().SetViewport(20, 30, 10, 100);
        Screen().DrawSprite(7, 5.9f, -2.5f);  // (5, -2): rows 2..5 and columns 0..4 land in the viewport
        Changes c = ChangedSince(before);
        EXPECT_EQ(c.left, 26);
        EXPECT_EQ(c.right, 29);
        EXPECT_EQ(c.top, 30);
        EXPECT_EQ(c.bottom, 33);
        EXPECT_EQ(c.count, 16);
        const uint16_t red = ColourTo565(kRed);
        const uint16_t want = alpha == 0 ? red : BlendPixel565(before[30 * kW + 27], red, alpha);
        EXPECT_EQ(At(27, 30), want);
        EXPECT_EQ(At(25, 30), before[30 * kW + 25]);  // the key column
    }
}

TEST_F(DrawingFixture, StretchedAndZoomedSpritesCoverTheirRectangles) {
    MakeSolidSprite(3, 10, 10, kGreen);
    auto before = Snapshot();
    // The far corner is the single-precision sum: 10.5 + 9.7 = 20.2 -> 20.
    Screen().DrawSpriteStretched(3, 10.5f, 10.5f, 9.7f, 4.6f);
    Changes c = ChangedSince(before);
    EXPECT_EQ(c.left, 10);
    EXPECT_EQ(c.right, 19);
    EXPECT_EQ(c.top, 10);
    EXPECT_EQ(c.bottom, 14);
    EXPECT_EQ(c.count, 50);
}

TEST_F(DrawingFixture, RotatedSpriteIsCentredOnTheUnrotatedOne) {
    // A keyless 10 x 10 sprite; its rotated picture is 14 x 14 with a
    // transparent border.
    MakeSprite(9, 10, 10, [](int x, int y) { return x < 5 ? kRed : (y < 5 ? kGreen : kBlue); });
    auto before = Snapshot();
    Screen().DrawSpriteRotoZoom(9, 50, 50, 0, 1);
    Changes c = ChangedSince(before);
    EXPECT_EQ(c.left, 50);
    EXPECT_EQ(c.top, 50);
    EXPECT_EQ(c.right, 59);
    EXPECT_EQ(c.bottom, 59);
    EXPECT_EQ(At(50, 50), ColourTo565(kRed));
    EXPECT_EQ(At(59, 50), ColourTo565(kGreen));
    EXPECT_EQ(At(59, 59), ColourTo565(kBlue));

    // A quarter turn keeps the centre; the red half moves to one side.
    FillPattern();
    before = Snapshot();
    Screen().DrawSpriteRotoZoom(9, 50, 50, 90, 1);
    c = ChangedSince(before);
    EXPECT_GE(c.left, 48);
    EXPECT_LE(c.right, 61);
    EXPECT_NEAR((c.left + c.right) / 2.0, 54.5, 1.0);
    EXPECT_NEAR((c.top + c.bottom) / 2.0, 54.5, 1.0);

    // Zoom 2: the 14 x 14 picture stretched over (41, 41) .. (69, 69), so
    // the sprite part covers about 20 x 20 around the same centre.
    FillPattern();
    before = Snapshot();
    Screen().DrawSpriteRotoZoom(9, 50, 50, 0, 2);
    c = ChangedSince(before);
    EXPECT_GE(c.left, 41);
    EXPECT_GE(c.top, 41);
    EXPECT_LE(c.right, 68);
    EXPECT_LE(c.bottom, 68);
    EXPECT_EQ(c.right - c.left + 1, 20);
    EXPECT_EQ(c.bottom - c.top + 1, 20);
    EXPECT_NEAR((c.left + c.right) / 2.0, 55.0, 1.0);
    // Exactly the stretch of the rotated picture over those corners.
    auto zoomed = Snapshot();
    FillPattern();
    Surface16 rotated;
    Screen().sprites[9].RotoZoom(0, rotated);
    rotated.DrawStretched(41, 41, 69, 69);
    EXPECT_EQ(Snapshot(), zoomed);
    // Negative zoom draws the same size (its magnitude).
    FillPattern();
    Screen().DrawSpriteRotoZoom(9, 50, 50, 0, -2);
    EXPECT_EQ(Snapshot(), zoomed);
}

// A 64 x 32 sprite of 16 x 16 frames, frame k filled with colour k + 1.
class FrameTest : public DrawingFixture {
protected:
    static constexpr int kSprite = 40;
    void SetUp() override {
        DrawingFixture::SetUp();
        if (HasFatalFailure()) return;
        MakeSprite(kSprite, 64, 32, [](int x, int y) { return FrameColour((y / 16) * 4 + x / 16); });
        Screen().SetAnimFrameSize(kSprite, 16, 16);
    }
    static int32_t FrameColour(int k) { return (k + 1) * 0x081020; }
};

TEST_F(FrameTest, FramesAreCellsNumberedRowByRow) {
    for (int k = 0; k < 8; ++k) {
        FillPattern();
        auto before = Snapshot();
        Screen().DrawAnimFrame(kSprite, k, 100.7f, 50.2f);
        Changes c = ChangedSince(before);
        EXPECT_EQ(c.count, 256) << k;
        EXPECT_EQ(c.left, 100);
        EXPECT_EQ(c.top, 50);
        EXPECT_EQ(At(107, 57), ColourTo565(FrameColour(k))) << k;
    }
}

TEST_F(FrameTest, FramesThatDoNotExistDrawNothing) {
    auto before = Snapshot();
    Screen().DrawAnimFrame(kSprite, 9, 100, 50);  // below the picture
    Screen().DrawAnimFrame(kSprite, -1, 100, 50);
    Screen().DrawAnimFrame(kSprite, INT32_MIN, 100, 50);
    Screen().DrawAnimFrame(kSprite, INT32_MAX, 100, 50);
    Screen().SetAnimFrameSize(kSprite, 0, 16);
    Screen().DrawAnimFrame(kSprite, 0, 100, 50);
    Screen().SetAnimFrameSize(kSprite, 16, 0);
    Screen().DrawAnimFrame(kSprite, 0, 100, 50);
    // A frame wider than the picture: no whole frame in a row.
    Screen().SetAnimFrameSize(kSprite, 65, 16);
    Screen().DrawAnimFrame(kSprite, 0, 100, 50);
    Screen().DrawAnimFrame(kSprite, 3, 100, 50);
    // An emptied slot keeps its frame size but has no width.
    Screen().SetAnimFrameSize(kSprite, 16, 16);
    Screen().FreeSprite(kSprite);
    EXPECT_EQ(Screen().spriteInfo[kSprite].frameWidth, 16);
    Screen().DrawAnimFrame(kSprite, 0, 100, 50);
    EXPECT_EQ(ChangedSince(before).count, 0);
}

TEST_F(FrameTest, FrameCollisionsUseTheirCells) {
    // Sprite 41: 16 x 16, opaque only in its top-left 4 x 4.
    MakeSprite(41, 16, 16, [](int x, int y) { return x < 4 && y < 4 ? kWhite : kClear; });
    // Sprite 40 with a transparent hole over frame 5's cell, keyed.
    MakeSprite(kSprite, 64, 32, [](int x, int y) {
        return x >= 16 && x < 32 && y >= 16 ? kClear : FrameColour((y / 16) * 4 + x / 16);
    });
    OpenGLRainbows& s = Screen();
    EXPECT_EQ(s.AnimFramesCollide(kSprite, 0, 0, 0, 41, 0, 10, 10), 1);
    EXPECT_EQ(s.AnimFramesCollide(kSprite, 5, 0, 0, 41, 0, 10, 10), 0);  // the hole
    EXPECT_EQ(s.AnimFramesCollide(kSprite, 0, 0, 0, 41, 0, 16, 0), 0);   // beside it
    // Sprite 41 has no frame size: its whole visible area counts.
    EXPECT_EQ(s.AnimFramesCollide(41, 7, 0, 0, kSprite, 1, -2, -2), 1);
    // Frames that do not exist collide with nothing.
    EXPECT_EQ(s.AnimFramesCollide(kSprite, -1, 0, 0, 41, 0, 0, 0), 0);
    s.SetAnimFrameSize(kSprite, 100, 16);
    EXPECT_EQ(s.AnimFramesCollide(kSprite, 0, 0, 0, 41, 0, 0, 0), 0);
    EXPECT_EQ(s.AnimFramesCollide(41, 0, 0, 0, kSprite, 0, 0, 0), 0);
}

TEST_F(DrawingFixture, SpritesCollideOnOpaquePixelsOnly) {
    OpenGLRainbows& s = Screen();
    // 8 x 8 sprites opaque only in their left half.
    MakeSprite(1, 8, 8, [](int x, int) { return x < 4 ? kRed : kClear; });
    MakeSprite(2, 8, 8, [](int x, int) { return x < 4 ? kGreen : kClear; });
    EXPECT_EQ(s.SpritesCollide(1, 2, 0, 0, 3, 5), 1);
    EXPECT_EQ(s.SpritesCollide(1, 2, 0, 0, 4, 0), 0);  // 2's opaque half lies on 1's transparent half
    EXPECT_EQ(s.SpritesCollide(2, 1, 4, 0, 0, 0), 0);
    EXPECT_EQ(s.SpritesCollide(1, 2, 0, 0, 0, 8), 0);  // only the edges touch

    // Keyless sprites collide on their boxes, touching edges included; an
    // empty slot is a 0 x 0 box that collides with a keyless sprite it lies on.
    MakeSolidSprite(3, 4, 4, kBlue);
    MakeSolidSprite(4, 4, 4, kBlue);
    EXPECT_EQ(s.SpritesCollide(3, 4, 0, 0, 4, 0), 1);
    EXPECT_EQ(s.SpritesCollide(3, 4, 0, 0, 5, 0), 0);
    s.FreeSprite(5);
    EXPECT_EQ(s.SpritesCollide(5, 3, 2, 2, 0, 0), 1);
    EXPECT_EQ(s.SpritesCollide(5, 3, 9, 9, 0, 0), 0);
}

TEST_F(DrawingFixture, GrabbedSpritesRecordTheirSizes) {
    OpenGLRainbows& s = Screen();
    s.DrawRect(10, 10, 4, 3, kRed);
    EXPECT_EQ(s.GrabSprite(12, 10, 10, 4, 3), 1);
    EXPECT_EQ(s.sprites[12].width, 4);
    EXPECT_EQ(s.sprites[12].height, 3);
    EXPECT_EQ(s.spriteInfo[12].storedWidth, 4);
    EXPECT_EQ(s.spriteInfo[12].visibleHeight, 3);
    auto before = Snapshot();
    s.DrawSprite(12, 100, 100);
    Changes c = ChangedSince(before);
    EXPECT_EQ(c.count, 12);
    EXPECT_EQ(At(100, 100), ColourTo565(kRed));

    // The sizes are stored as 16-bit numbers.
    EXPECT_EQ(s.GrabSprite(13, 0, 0, 70000, 1), 1);
    EXPECT_EQ(s.spriteInfo[13].storedWidth, static_cast<int16_t>(70000));
    EXPECT_FALSE(s.sprites[13].HasPixels());

    // The background grab takes the whole screen.
    s.GrabBackground(3);
    EXPECT_EQ(s.backgrounds[3].width, kW);
    EXPECT_EQ(s.backgrounds[3].height, kH);
    EXPECT_EQ(s.backgrounds[3].pixels[10 * kW + 10], ColourTo565(kRed));
}

TEST_F(DrawingFixture, OffscreenTargetRoundTrip) {
    OpenGLRainbows& s = Screen();
    s.CreateOffscreen(0, 100, 100, 60);
    const SpriteInfo& info = s.spriteInfo[100];
    EXPECT_EQ(s.sprites[100].width, 128);
    EXPECT_EQ(s.sprites[100].height, 64);
    EXPECT_EQ(info.storedWidth, 128);
    EXPECT_EQ(info.storedHeight, 64);
    EXPECT_EQ(info.visibleWidth, 100);
    EXPECT_EQ(info.visibleHeight, 60);
    EXPECT_EQ(s.sprites[100].pixels[0], ColourTo565(s.spriteKey));

    // Drawing in the target with an alpha mode in force: the screen under
    // the target comes back unchanged all the same.
    auto before = Snapshot();
    g_gp2xScreen.SetAlpha(-128);
    s.UseOffscreen(0);
    s.DrawRect(5, 5, 10, 10, kRed);
    s.DrawRect(90, 50, 50, 50, kBlue);  // clipped to the target
    s.LeaveOffscreen();
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(s.sprites[100].width, 100);
    EXPECT_EQ(s.sprites[100].height, 60);
    EXPECT_EQ(info.storedWidth, 100);
    const uint16_t key = ColourTo565(s.spriteKey);
    EXPECT_EQ(s.sprites[100].pixels[7 * 100 + 7], BlendPixel565(key, ColourTo565(kRed), -128));
    EXPECT_EQ(s.sprites[100].pixels[0], key);
    EXPECT_EQ(s.sprites[100].pixels[59 * 100 + 99], BlendPixel565(key, ColourTo565(kBlue), -128));

    // What the target holds is drawn like any sprite: its key pixels stay out.
    g_gp2xScreen.SetAlpha(0);
    s.DrawSprite(100, 200, 100);
    EXPECT_EQ(At(200, 100), before[100 * kW + 200]);
    EXPECT_EQ(At(207, 107), BlendPixel565(key, ColourTo565(kRed), -128));
}

}  // namespace
