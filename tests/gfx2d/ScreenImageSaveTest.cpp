// Sprites and the screen written as PNG and BMP files, read back by PIL and
// checked by pngcheck.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "ScreenObjectFixture.h"
#include "gfx2d/Colour565.h"
#include "gfx2d/ImageFileCommands.h"
#include "gfx2d/RgbaImage.h"
#include "support/TestSupport.h"

namespace {

using imagetest::RawPicture;
using testsupport::FileExists;
using testsupport::ReadFile;

enum class Kind { Png, Bmp };

// How a written file shows an RGB565 pixel: widened, except pixels of the
// key (as the screen holds it), which a PNG makes transparent blue and a
// BMP writes as red 255, green 0, blue 128.
std::string FilePixel(uint16_t p, bool isKey, Kind kind) {
    if (isKey) return kind == Kind::Png ? std::string("\0\0\xFF\0", 4) : std::string("\xFF\0\x80\xFF", 4);
    return {static_cast<char>(Red565(p)), static_cast<char>(Green565(p)), static_cast<char>(Blue565(p)),
            static_cast<char>(255)};
}

Kind KindOfFile(const std::string& path) {
    const std::string bytes = ReadFile(path);
    if (bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) return Kind::Png;
    EXPECT_EQ(bytes.substr(0, 2), "BM") << path;
    return Kind::Bmp;
}

class ScreenImageSaving : public ScreenObjectFixture {
protected:
    // A picture made by the build (sprite_fixtures.py).
    static std::string Source(const char* name) { return imagetest::FixturePath("sprites", name); }

    // What PIL must read from a file written from these pixels with the
    // key pixels (RGB565) given.
    static RawPicture Expected(const uint16_t* pixels, int w, int h, int stride, uint16_t key, bool keyed,
                               Kind kind) {
        RawPicture p{w, h, {}};
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const uint16_t v = pixels[y * stride + x];
                p.rgba += FilePixel(v, keyed && v == key, kind);
            }
        }
        return p;
    }

    RawPicture Pil(const std::string& path) { return imagetest::DecodeWithPil(path, dir_.File("pil.rgba")); }
};

// A sprite loaded with transparent pixels comes back from PNG and BMP files
// as the pixels it holds, its key pixels marked.
TEST_F(ScreenImageSaving, SpritesRoundTripThroughPngAndBmp) {
    for (const char* source : {"alpha.png", "keyed.bmp"}) {
        SCOPED_TRACE(source);
        ASSERT_EQ(Screen().LoadSprite(12, Source(source).c_str(), 0x8000FF), 1);
        const Surface16& sprite = Screen().sprites[12];
        ASSERT_EQ(sprite.hasKey, 1);
        for (auto [name, kind] : {std::pair{"sprite.png", Kind::Png}, {"sprite.bmp", Kind::Bmp}}) {
            const std::string path = dir_.File(name);
            ASSERT_EQ(Screen().SaveSprite(12, path.c_str()), 1);
            EXPECT_EQ(KindOfFile(path), kind);
            if (kind == Kind::Png) {
                EXPECT_TRUE(imagetest::PngcheckAccepts(path));
            }
            EXPECT_TRUE(SamePixels(Pil(path), Expected(sprite.pixels, sprite.width, sprite.height, sprite.width,
                                                       0xF810, true, kind)));
        }
        // The BMP loads back with the default key to the same sprite.
        ASSERT_EQ(Screen().LoadSprite(13, dir_.File("sprite.bmp").c_str(), 0x8000FF), 1);
        const Surface16& back = Screen().sprites[13];
        EXPECT_EQ(std::vector<uint16_t>(back.pixels, back.pixels + back.width * back.height),
                  std::vector<uint16_t>(sprite.pixels, sprite.pixels + sprite.width * sprite.height));
    }
}

// The written size is the picture's own, whatever the slot's recorded
// sizes say (a grab records the size asked for, which may be negative or
// wrap past 32767).
TEST_F(ScreenImageSaving, SaveSpriteWritesThePicturesOwnSize) {
    ASSERT_EQ(Screen().LoadSprite(3, Source("keyed.bmp").c_str(), 0x8000FF), 1);
    const int16_t recorded[][2] = {{-13, -7}, {-25536, 7}, {100, 60}, {0, 0}};
    for (auto [w, h] : recorded) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        SpriteInfo& info = Screen().spriteInfo[3];
        info.storedWidth = info.visibleWidth = w;
        info.storedHeight = info.visibleHeight = h;
        const std::string path = dir_.File("own.png");
        ASSERT_EQ(Screen().SaveSprite(3, path.c_str()), 1);
        const RawPicture pil = Pil(path);
        EXPECT_EQ(pil.width, 13);
        EXPECT_EQ(pil.height, 7);
    }

    // A grab taken right to left and bottom to top.
    Screen().sprites[4].GrabRect(40, 30, 10, 20, Screen().spriteKey);
    Screen().spriteInfo[4].storedWidth = Screen().spriteInfo[4].visibleWidth = -30;
    Screen().spriteInfo[4].storedHeight = Screen().spriteInfo[4].visibleHeight = -10;
    const std::string path = dir_.File("grab.bmp");
    ASSERT_EQ(Screen().SaveSprite(4, path.c_str()), 1);
    EXPECT_TRUE(SamePixels(Pil(path), Expected(Back() + 30 * kW + 40, 30, 10, kW, 0xF810, true, Kind::Bmp)));
}

// Nothing is written for a slot without pixels or outside the slots, and
// a file of that name stays as it was.
TEST_F(ScreenImageSaving, EmptySlotsWriteNothing) {
    const std::string path = dir_.File("keep.png");
    testsupport::WriteFile(path, "old picture");
    Screen().sprites[9].GrabRect(400, 0, 410, 10, Screen().spriteKey);  // a size but no pixels
    ASSERT_FALSE(Screen().sprites[9].HasPixels());
    for (int32_t n : {8, 9, -1, 65536}) {
        EXPECT_EQ(Screen().SaveSprite(n, path.c_str()), 0) << n;
        EXPECT_EQ(ReadFile(path), "old picture");
    }
    EXPECT_EQ(Screen().SaveScreen(dir_.File("no/such/folder/shot.png").c_str()), 0);
    EXPECT_EQ(Screen().SaveScreen(nullptr), 0);
}

// The screen comes back as the back buffer's pixels; pixels of the sprite
// key colour are marked as key pixels, black ones too when the key is 0.
TEST_F(ScreenImageSaving, ScreenRoundTripsThroughPngAndBmp) {
    for (int i = 0; i < 50; ++i) Back()[i * 997 % (kW * kH)] = 0xF810;
    for (int i = 0; i < 50; ++i) Back()[i * 1231 % (kW * kH)] = 0x0000;
    struct Case {
        int32_t spriteKey;
        uint16_t key565;
        bool keyed;
    };
    for (Case c : {Case{0x8000FF, 0xF810, true}, Case{0x000000, 0x0000, true}, Case{0x00FF00, 0x07E0, true}}) {
        Screen().SetTransparentColour(c.spriteKey);
        for (auto [name, kind] : {std::pair{"screen.png", Kind::Png}, {"screen.bmp", Kind::Bmp}}) {
            SCOPED_TRACE(std::string(name) + " key " + std::to_string(c.spriteKey));
            const std::string path = dir_.File(name);
            const std::vector<uint16_t> before = Snapshot();
            ASSERT_EQ(Screen().SaveScreen(path.c_str()), 1);
            EXPECT_EQ(Snapshot(), before) << "saving leaves the screen alone";
            EXPECT_EQ(KindOfFile(path), kind);
            if (kind == Kind::Png) {
                EXPECT_TRUE(imagetest::PngcheckAccepts(path));
            }
            EXPECT_TRUE(SamePixels(Pil(path), Expected(Back(), kW, kH, kW, c.key565, c.keyed, kind)));
        }
    }
}

// ".png" at the end of a name of more than four characters, in any case,
// writes PNG; every other name BMP.
TEST_F(ScreenImageSaving, TheNameChoosesTheFormat) {
    char previous[1024];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir_.Path().c_str()), 0);
    const std::pair<const char*, Kind> names[] = {
        {"shot.PnG", Kind::Png}, {"a.png", Kind::Png}, {"shot.bmp", Kind::Bmp},
        {"png", Kind::Bmp},      {".png", Kind::Bmp},  {"shot.png.txt", Kind::Bmp},
    };
    for (auto [name, kind] : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ(SaveScreen(StringValue(name)), 1.0);
        EXPECT_EQ(KindOfFile(name), kind);
    }
    ASSERT_EQ(chdir(previous), 0);
}

// A file whose name differs only in case is rewritten, not joined by a
// second one.
TEST_F(ScreenImageSaving, AFileInAnotherCaseIsOverwritten) {
    testsupport::WriteFile(dir_.File("SHOT.BMP"), "old picture");
    ASSERT_EQ(Screen().SaveScreen(dir_.File("shot.bmp").c_str()), 1);
    EXPECT_FALSE(FileExists(dir_.File("shot.bmp")));
    EXPECT_EQ(KindOfFile(dir_.File("SHOT.BMP")), Kind::Bmp);
    EXPECT_EQ(ReadFile(dir_.File("SHOT.BMP")).size(), 54u + 960u * 240u);
}

// The key is what the screen would hold for it, whatever the alpha mode
// and the viewport; the screen is not touched.
TEST_F(ScreenImageSaving, ProbeKeyColourIgnoresAlphaAndViewport) {
    g_gp2xScreen.SetAlpha(-128);
    Screen().SetViewport(318, 238, 2, 2);
    const std::vector<uint16_t> before = Snapshot();
    const std::pair<int32_t, uint32_t> keys[] = {
        {0x8000FF, 0xF8008000u}, {0xFFFFFF, 0xF8FCF800u}, {0x000000, 0u}, {0x123456, 0x50341000u}};
    for (auto [key, probed] : keys) {
        Screen().SetTransparentColour(key);
        EXPECT_EQ(Screen().ProbeKeyColour(), probed) << std::hex << key;
    }
    EXPECT_EQ(Snapshot(), before);
}

// WriteImageFile takes width x height pixels from rows of stride pixels.
TEST_F(ScreenImageSaving, WriteImageFileReadsRowsOfTheirStride) {
    // 3 x 2 pixels inside rows of 5 pixels, B, G, R.
    std::vector<uint8_t> bgr(5 * 2 * 3);
    for (size_t i = 0; i < bgr.size(); ++i) bgr[i] = static_cast<uint8_t>(i * 9);
    RawPicture want{3, 2, {}};
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const uint8_t* p = &bgr[(y * 5 + x) * 3];
            want.rgba += std::string{static_cast<char>(p[2]), static_cast<char>(p[1]), static_cast<char>(p[0]),
                                     static_cast<char>(255)};
        }
    }
    for (const char* name : {"rows.png", "rows.bmp"}) {
        SCOPED_TRACE(name);
        const std::string path = dir_.File(name);
        ASSERT_EQ(Screen().WriteImageFile(path.c_str(), bgr.data(), 3, 2, 5, 2, 1), 1);
        EXPECT_TRUE(SamePixels(Pil(path), want));
    }
    EXPECT_EQ(Screen().WriteImageFile(dir_.File("bad.png").c_str(), bgr.data(), 6, 2, 5, 2, 1), 0);
    EXPECT_EQ(Screen().WriteImageFile(dir_.File("bad.png").c_str(), bgr.data(), 3, 3, 5, 2, 1), 0);
    EXPECT_EQ(Screen().WriteImageFile(dir_.File("bad.png").c_str(), nullptr, 3, 2, 5, 2, 1), 0);
    EXPECT_FALSE(FileExists(dir_.File("bad.png")));
}

TEST_F(ScreenImageSaving, CommandsTakeTheSpriteNumberTruncated) {
    ASSERT_EQ(Screen().LoadSprite(5, Source("alpha.png").c_str(), 0x8000FF), 1);
    EXPECT_EQ(SaveSprite(StringValue(dir_.File("five.png").c_str()), 5.9), 1.0);
    EXPECT_EQ(Pil(dir_.File("five.png")).width, 9);
    EXPECT_EQ(SaveSprite(StringValue(dir_.File("none.png").c_str()), 70000), 0.0);
    EXPECT_EQ(SaveSprite(StringValue(dir_.File("none.png").c_str()), -0.5), 0.0) << "slot 0 is empty";
    EXPECT_EQ(SaveSprite(StringValue(""), 5), 0.0);
    EXPECT_FALSE(FileExists(dir_.File("none.png")));
}

}  // namespace
