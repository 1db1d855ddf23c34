// The language's 2D commands: argument conversions, box collision, the
// alpha command, loading commands with real files, the slot range checks
// and the background cross-fade on the virtual clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DrawingFixture.h"
#include "core/NumberConversion.h"
#include "gfx2d/AlphaCommands.h"
#include "gfx2d/AnimFrameCommands.h"
#include "gfx2d/BackgroundCommands.h"
#include "gfx2d/BmpWriter.h"
#include "gfx2d/CollisionCommands.h"
#include "gfx2d/PixelWriter.h"
#include "gfx2d/PngWriter.h"
#include "gfx2d/PolygonCommands.h"
#include "gfx2d/PolygonVertexList.h"
#include "gfx2d/PrimitiveCommands.h"
#include "gfx2d/ScreenSetupCommands.h"
#include "gfx2d/SpriteCommands.h"
#include "gfx2d/SpriteLoadCommands.h"
#include "support/TestSupport.h"

namespace {

using testsupport::TempDir;

// Ends the stdout capture begun by the last CaptureStdout and returns what was printed; each call
// must follow a capture started earlier, so the tests start one before every command whose output
// they read or throw away.
std::string CapturedOutput() { return ::testing::internal::GetCapturedStdout(); }

// A w x h PNG of one opaque colour (0xBBGGRR), with pixel (0, 0) transparent.
void WritePng(const std::string& path, int w, int h, int32_t colour) {
    // Four bytes a pixel in blue, green, red, alpha order; w is widened to size_t before the
    // multiply.
    std::vector<uint8_t> bgra(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < bgra.size(); i += 4) {
        // With colour as 0xBBGGRR, the top byte goes to blue and the low byte to red, so 0x0000FF
        // fills red 255.
        bgra[i] = static_cast<uint8_t>(colour >> 16);
        bgra[i + 1] = static_cast<uint8_t>(colour >> 8);
        bgra[i + 2] = static_cast<uint8_t>(colour);
        // Only the first pixel's alpha is 0; this transparent corner is what makes a loaded sprite
        // come out with hasKey set.
        bgra[i + 3] = i == 0 ? 0 : 255;
    }
    // ASSERT_EQ inside this void helper returns from the helper only; the calling test records the
    // failure and goes on.
    ASSERT_EQ(SavePngRgba(path.c_str(), bgra.data(), w, h), 1);
}

// Two boxes as x, y, width, height each, passed in that order to BoxCollision, and the result
// expected, 1.0 or 0.0.
struct BoxCase {
    double a[8];
    double want;
};

TEST(BoxCollisionTest, ClosedIntervalsOnBothAxes) {
    const BoxCase cases[] = {
        {{0, 0, 10, 10, 10, 10, 5, 5}, 1.0},     // corners touch
        {{0, 0, 10, 10, 10, 0, 5, 5}, 1.0},      // edges touch
        {{0, 0, 10, 10, 10.5, 0, 5, 5}, 0.0},
        {{10, 10, -10, -10, 0, 0, 1, 1}, 1.0},   // negative sizes extend left and up
        {{10, 10, -10, -10, -1.5, 0, 1, 1}, 0.0},
        {{0, 0, 10, 10, 3, 3, 1, 1}, 1.0},       // inside
        {{0, 0, 10, 10, 3, 11, 1, 1}, 0.0},      // apart on y only
        {{0, 0, 0, 0, 0, 0, 0, 0}, 1.0},         // two points at the same place
    };
    for (const BoxCase& c : cases) {
        const double* a = c.a;
        EXPECT_EQ(BoxCollision(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7]), c.want)
            << a[0] << "," << a[1] << "," << a[2] << "," << a[3] << " / " << a[4] << "," << a[5] << "," << a[6]
            << "," << a[7];
    }
}

// The mode follows the sign of the argument and the factor is its size capped at 1.
TEST_F(DrawingFixture, AlphaCommandSetsModeAndFactor) {
    struct AlphaCase {
        double a;
        int32_t mode;
        float factor;
    };
    const AlphaCase cases[] = {
        {0, 0, 1.0f},
        {0.001, 1, 0.001f},   // 0.255 truncates to 0, raised to 1
        {-0.001, -1, 0.001f},
        {0.5, 127, 0.5f},
        {-0.5, -127, 0.5f},
        {1, 255, 1.0f},
        {-2, -255, 1.0f},     // -510, held at -255 by the display
        {257, 1, 1.0f},       // 65535 taken as 16 bits is -1, raised to 1
        {300, 255, 1.0f},     // 76500 wraps to 10964
    };
    for (const AlphaCase& c : cases) {
        // A factor no case can give, so each expected factor proves this call wrote it rather than
        // the case before.
        Screen().alphaFactor = -7;
        SetAlphaMode(c.a);
        EXPECT_EQ(g_gp2xScreen.alpha, c.mode) << c.a;
        EXPECT_FLOAT_EQ(Screen().alphaFactor, c.factor) << c.a;
        // The writer is chosen by the sign of the mode: plain for 0, add for positive, blend for
        // negative.
        const PixelWriter want = c.mode == 0 ? WritePixelPlain : c.mode > 0 ? WritePixelAdd : WritePixelBlend;
        EXPECT_EQ(g_gp2xScreen.pixelWriter, want) << c.a;
    }
}

TEST_F(DrawingFixture, CommandsConvertTheirNumbers) {
    // Colours are truncated to unsigned: a fraction goes, a negative number is 0.
    DrawRect(0, 0, 1, 1, 0x123456 + 0.9);
    // 0x123456 + 0.9 truncates to 0x123456.
    EXPECT_EQ(At(0, 0), ColourTo565(0x123456));
    // Coordinates truncate too, so (1.9, 0.2) is pixel (1, 0), and -5 becomes colour 0.
    SetPixel(1.9, 0.2, -5);
    EXPECT_EQ(At(1, 0), 0);
    // Reading back goes through RGB565: 0x12 loses its low three bits to 0x10, 0x34 its low two
    // (still 0x34), 0x56 its low three to 0x50.
    EXPECT_EQ(GetPixel(0.7, 0.7), static_cast<double>(0x103450));
    // Both ends truncate to (5, 5), so the line is one white pixel.
    DrawLine(5, 5, 5.9, 5.9, 0xFFFFFF);
    EXPECT_EQ(At(5, 5), 0xFFFF);

    // DrawSpriteZoomed of a 10 x 10 sprite by 2 at (50, 50) is the stretch into (45, 45, 20, 20).
    MakeSolidSprite(3, 10, 10, 0x00FF00);
    FillPattern();
    DrawSpriteZoomed(3, 50, 50, 2, 2);
    auto zoomed = Snapshot();
    FillPattern();
    DrawSpriteStretched(3, 45, 45, 20, 20);
    EXPECT_EQ(Snapshot(), zoomed);
    EXPECT_EQ(At(45, 45), ColourTo565(0x00FF00));
    // 45 to 64 is 20 pixels centred on 55, the centre of the unzoomed sprite at 50 to 59.
    EXPECT_EQ(At(64, 64), ColourTo565(0x00FF00));

    double w = -1, h = -1;
    // 3.99 truncates to slot 3.
    GetSpriteSize(3.99, w, h);
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, 10);
    GetScreenSize(w, h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    // Two 10 x 10 copies at (0, 0) and (9, 9) share only pixel (9, 9), which is enough for 1.
    EXPECT_EQ(SpritesCollide(3, 0, 0, 3, 9, 9), 1.0);

    Screen().spriteInfo[3].word0 = 77;
    EXPECT_EQ(GetSpriteTextureWord(3), 77.0);

    SetTransparentColour(0xFF00FF);
    EXPECT_EQ(Screen().spriteKey, 0xFF00FF);
    // One call sets both the sprite key and the font key.
    EXPECT_EQ(Screen().fontKey, 0xFF00FF);
    SetFrameRate(50);
    // 50 frames a second is 1000 / 50 = 20 ms a frame.
    EXPECT_DOUBLE_EQ(Screen().frameInterval, 20.0);
    Screen().EnterFullScreen();
    EXPECT_EQ(IsFullScreen(), 1.0);
    Screen().LeaveFullScreen();
    EXPECT_EQ(IsFullScreen(), 0.0);

    ::testing::internal::CaptureStdout();
    // The text is printed as it stands, %d included; an empty StringValue prints nothing.
    PrintToStdout(StringValue("50%d\n"));
    PrintToStdout(StringValue());
    EXPECT_EQ(CapturedOutput(), "50%d\n");
}

TEST_F(DrawingFixture, OffscreenCommandsLeaveOnAnyNegativeNumber) {
    // Target 0 draws into sprite 100 of 30 x 20, so using it narrows the viewport to 30.
    CreateOffscreen(0, 100, 30, 20);
    UseOffscreen(0.9);
    EXPECT_EQ(Screen().currentOffscreen, 0);
    EXPECT_EQ(g_gp2xScreen.viewportWidth, 30);
    // -0.5 would truncate to 0, yet it still leaves the offscreen: the sign is what counts, and
    // the viewport returns to the full 320 x 240.
    UseOffscreen(-0.5);
    EXPECT_EQ(Screen().currentOffscreen, -1);
    EXPECT_EQ(g_gp2xScreen.viewportWidth, 320);
    EXPECT_EQ(g_gp2xScreen.viewportHeight, 240);

    // A width of 0 takes the rest of the row from x 10: 320 - 10 = 310.
    SetViewport(10, 20, 0, 50);
    EXPECT_EQ(g_gp2xScreen.viewportX, 10);
    EXPECT_EQ(g_gp2xScreen.viewportWidth, 310);
}

// Every command that takes a slot number, with numbers outside the slots:
// nothing changes and results are 0. Slots 0 and 65535 hold keyless
// pictures, so a number wrapped or clamped into range would show.
TEST_F(DrawingFixture, SlotNumbersOutOfRangeAreIgnored) {
    MakeSolidSprite(0, 6, 6, 0x0000FF);
    MakeSolidSprite(65535, 6, 6, 0x00FF00);
    Screen().SetAnimFrameSize(0, 3, 3);
    Screen().SetAnimFrameSize(65535, 3, 3);
    // Target 31 is filled in so a wrapped target number would show; the calls below use 32 for a
    // target outside the range.
    Screen().CreateOffscreen(31, 200, 8, 8);
    StartPolygon(0);
    // A polygon started on sprite 0 with one vertex: any command that touched it would change
    // g_polygonSprite or the vertex count.
    AddPolygonVertex(1, 2, 3, 4, 5);
    TempDir dir;
    const std::string picture = dir.File("pic.png");
    WritePng(picture, 4, 4, 0xFF0000);
    // Submitted arrays are recorded from here, so the loop can check that no call sends any.
    StartRecordingArrays();

    struct Call {
        const char* name;
        std::function<double(double)> run;  // the result, or 0 for commands without one
    };
    // Wraps a command without a result to return 0.0, so every call goes through the same result
    // check.
    auto none = [](auto f) { return [f](double n) { f(n); return 0.0; }; };
    const std::vector<Call> calls = {
        {"DrawSprite", none([](double n) { DrawSprite(n, 1, 1); })},
        {"DrawSpriteRotated", none([](double n) { DrawSpriteRotated(n, 1, 1, 30); })},
        {"DrawSpriteRotoZoom", none([](double n) { DrawSpriteRotoZoom(n, 1, 1, 30, 2); })},
        {"DrawSpriteStretched", none([](double n) { DrawSpriteStretched(n, 1, 1, 9, 9); })},
        {"DrawSpriteZoomed", none([](double n) { DrawSpriteZoomed(n, 1, 1, 2, 2); })},
        {"DrawAnimFrame", none([](double n) { DrawAnimFrame(n, 0, 1, 1); })},
        {"DrawAnimFrameRotoZoom", none([](double n) { DrawAnimFrameRotoZoom(n, 0, 1, 1, 0, 1); })},
        {"DrawAnimFrameStretched", none([](double n) { DrawAnimFrameStretched(n, 0, 1, 1, 5, 5); })},
        {"SpritesCollide first", [](double n) { return SpritesCollide(n, 2, 2, 0, 0, 0); }},
        {"SpritesCollide second", [](double n) { return SpritesCollide(0, 0, 0, n, 2, 2); }},
        {"AnimFramesCollide first", [](double n) { return AnimFramesCollide(n, 0, 1, 1, 65535, 0, 0, 0); }},
        {"AnimFramesCollide second", [](double n) { return AnimFramesCollide(0, 0, 0, 0, n, 0, 1, 1); }},
        {"GrabSprite", none([](double n) { GrabSprite(n, 0, 0, 4, 4); })},
        {"GetSpriteTextureWord", [](double n) { return GetSpriteTextureWord(NumberToInt(n)); }},
        {"GetSpriteSize",
         [](double n) {
             double w = -1, h = -1;
             GetSpriteSize(n, w, h);
             // Both sizes start at -1, so this is 0 only when the command writes 0 into both for a
             // slot out of range.
             return w != 0 || h != 0 ? 1.0 : 0.0;
         }},
        {"LOADSPRITE", none([&picture](double n) {
             StringValue name(picture.c_str());
             LOADSPRITE(name, n);
         })},
        {"LoadSpriteDefaultKey",
         [&picture](double n) {
             StringValue name(picture.c_str());
             return LoadSpriteDefaultKey(name, n);
         }},
        {"LoadAnim", none([&picture](double n) { LoadAnim(StringValue(picture.c_str()), n, 2, 2); })},
        {"CreateOffscreen target", none([](double n) { CreateOffscreen(n < 0 ? -1 : 32, 5, 4, 4); })},
        {"CreateOffscreen sprite", none([](double n) { CreateOffscreen(0, n, 4, 4); })},
        {"UseOffscreen", none([](double n) { UseOffscreen(n < 0 ? n : 32); })},
    };

    // One below the slots, one past 65535, one that truncates to 65536, and two beyond the 32-bit
    // range.
    const double numbers[] = {-1, 65536, 65536.9, 1e10, -1e10};
    for (const Call& call : calls) {
        for (double n : numbers) {
            FillPattern();
            // The screen is refilled before each call, so any change found comes from that call
            // alone.
            auto before = Snapshot();
            ::testing::internal::CaptureStdout();
            const double result = call.run(n);
            const std::string output = CapturedOutput();
            SCOPED_TRACE(std::string(call.name) + " with " + std::to_string(n));
            EXPECT_EQ(result, 0.0);
            // Out-of-range slots are ignored silently, with no failed-to-open message.
            EXPECT_EQ(output, "");
            EXPECT_EQ(ChangedSince(before).count, 0);
            EXPECT_TRUE(SubmittedArrays().empty());
            EXPECT_EQ(Screen().sprites[0].width, 6);
            EXPECT_EQ(Screen().sprites[65535].width, 6);
            EXPECT_EQ(Screen().spriteInfo[0].frameWidth, 3);
            EXPECT_EQ(Screen().spriteInfo[65535].frameWidth, 3);
            EXPECT_EQ(Screen().spriteInfo[65535].storedWidth, 6);
            EXPECT_EQ(Screen().offscreenTargets[0].sprite, 0);
            EXPECT_EQ(Screen().offscreenTargets[31].sprite, 200);
            // -1 means no offscreen target is in use.
            EXPECT_EQ(Screen().currentOffscreen, -1);
            EXPECT_EQ(g_polygonSprite, 0);
            EXPECT_EQ(PolygonVertexList.count, 1);
        }
    }
}

TEST_F(DrawingFixture, LoadingCommandsResolveAndLoad) {
    TempDir dir;
    const std::string png = dir.File("Card.png");
    WritePng(png, 64, 32, 0x00FF00);
    // A BMP with the default key colour (255, 0, 128) in its top-left pixel.
    std::vector<uint8_t> bgr(8 * 4 * 3, 0x40);
    bgr[0] = 128;
    bgr[1] = 0;
    // Stored blue, green, red: the top-left pixel is the default key (255, 0, 128); every other
    // byte is 0x40.
    bgr[2] = 255;
    const std::string bmp = dir.File("key.bmp");
    ASSERT_EQ(SaveBmp24(bmp.c_str(), bgr.data(), 8, 4, 8, true, nullptr), 1);

    // The name is looked up without regard to case.
    StringValue name(dir.File("CARD.PNG").c_str());
    ::testing::internal::CaptureStdout();
    // The file was saved as Card.png; the upper-case name still finds it.
    LOADSPRITE(name, 20);
    CapturedOutput();
    EXPECT_EQ(Screen().sprites[20].width, 64);
    EXPECT_EQ(Screen().spriteInfo[20].storedHeight, 32);
    // Set by the transparent pixel (0, 0) that WritePng leaves.
    EXPECT_EQ(Screen().sprites[20].hasKey, 1);  // the PNG's transparent pixel

    StringValue keyed(bmp.c_str());
    LOADSPRITE(keyed, 21);
    EXPECT_EQ(Screen().sprites[21].width, 8);
    EXPECT_EQ(Screen().sprites[21].hasKey, 1);
    // The key-coloured corner of the BMP is stored as the key value itself.
    EXPECT_EQ(Screen().sprites[21].pixels[0], Screen().sprites[21].key);

    // A name that does not resolve: the message, and the slot emptied
    // even though it held a picture.
    StringValue missing(dir.File("nothing.png").c_str());
    ::testing::internal::CaptureStdout();
    LOADSPRITE(missing, 20);
    const std::string out = CapturedOutput();
    EXPECT_NE(out.find("LOADSPRITE: failed to open file: " + dir.File("nothing.png") + "\n"), std::string::npos)
        << out;
    EXPECT_FALSE(Screen().sprites[20].HasPixels());
    // A stored width of -1 marks the slot as holding nothing.
    EXPECT_EQ(Screen().spriteInfo[20].storedWidth, -1);

    // The default-key load: the fixed key 0x8000FF whatever the current key.
    SetTransparentColour(0);
    StringValue again(bmp.c_str());
    EXPECT_EQ(LoadSpriteDefaultKey(again, 22), 1.0);
    // In RGB565 red 255 gives 31 << 11 = 0xF800 and blue 128 gives 128 >> 3 = 16, so the key pixel
    // is 0xF810.
    EXPECT_EQ(Screen().sprites[22].pixels[0], 0xF810);
    EXPECT_EQ(Screen().sprites[22].hasKey, 1);
    StringValue gone(dir.File("gone.bmp").c_str());
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(LoadSpriteDefaultKey(gone, 22), 0.0);
    // This load fails with result 0 and prints no LOADSPRITE message, yet it still empties slot
    // 22.
    EXPECT_EQ(CapturedOutput().find("LOADSPRITE"), std::string::npos);
    EXPECT_FALSE(Screen().sprites[22].HasPixels());

    // LoadAnim keeps the caller's text and sets the frame size only when a
    // picture loaded.
    const StringValue animName(dir.File("card.png").c_str());
    LoadAnim(animName, 23, 16, 8);
    // The lower-case name also resolves to Card.png, and the caller's text is left unchanged.
    EXPECT_STREQ(animName.CStr(), dir.File("card.png").c_str());
    EXPECT_EQ(Screen().spriteInfo[23].frameWidth, 16);
    EXPECT_EQ(Screen().spriteInfo[23].frameHeight, 8);
    ::testing::internal::CaptureStdout();
    LoadAnim(StringValue(dir.File("none.png").c_str()), 24, 16, 8);
    CapturedOutput();
    // With no picture loaded the frame size stays 0.
    EXPECT_EQ(Screen().spriteInfo[24].frameWidth, 0);
}

TEST_F(DrawingFixture, LoadbmpDrawsTheBackgroundOrClears) {
    TempDir dir;
    const std::string png = dir.File("back.png");
    WritePng(png, 320, 240, 0x0000FF);
    StringValue name(png.c_str());
    ::testing::internal::CaptureStdout();
    Loadbmp(name);
    // The three lines are printed in this exact order on success, and the picture is drawn onto
    // the screen.
    EXPECT_EQ(CapturedOutput(), "Loadbmp\nDravlining\nOK?\n");
    EXPECT_EQ(Screen().backgrounds[0].width, 320);
    EXPECT_EQ(At(10, 10), ColourTo565(0x0000FF));

    StringValue missing(dir.File("missing.png").c_str());
    ::testing::internal::CaptureStdout();
    Loadbmp(missing);
    const std::string out = CapturedOutput();
    EXPECT_EQ(out.rfind("Loadbmp\nDravlining\n", 0), 0u) << out;
    // The last 7 characters are the length of "failed\n".
    EXPECT_EQ(out.substr(out.size() - 7), "failed\n") << out;
    EXPECT_FALSE(Screen().backgrounds[0].HasPixels());
    // Compared with an all-zero screen, no pixel differs: the screen is black.
    EXPECT_EQ(ChangedSince(std::vector<uint16_t>(kW * kH, 0)).count, 0);

    // A file that is no picture: background 0 emptied, the screen black,
    // and the file named.
    const std::string junk = dir.File("junk.png");
    testsupport::WriteFile(junk, "not a picture");
    StringValue junkName(junk.c_str());
    FillPattern();
    ::testing::internal::CaptureStdout();
    Loadbmp(junkName);
    EXPECT_EQ(CapturedOutput(), "Loadbmp\nDravlining\nOK?\nimage: failed to decode file: " + junk +
                                    " (neither a BMP nor a PNG picture)\n");
    // A file that does not decode also clears the screen even though the pattern was drawn just
    // before.
    EXPECT_EQ(ChangedSince(std::vector<uint16_t>(kW * kH, 0)).count, 0);

    FillPattern();
    Screen().GrabBackground(0);
    // Clears background 0 even after a grab, and blacks out the screen.
    ClearScreenAndBackground();
    EXPECT_FALSE(Screen().backgrounds[0].HasPixels());
    EXPECT_EQ(ChangedSince(std::vector<uint16_t>(kW * kH, 0)).count, 0);
}

}  // namespace
