// The screen object's sprite and background slots loaded from BMP and PNG
// files made by PIL, against PIL's own reading of the same files (both made
// once per build by sprite_fixtures.py).
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "ScreenObjectFixture.h"
#include "gfx2d/Colour565.h"
#include "gfx2d/RgbaImage.h"
#include "gfx2d/UpperMemory.h"
#include "support/TestSupport.h"

namespace {

using imagetest::RawPicture;

// A whole PNG file of a black 8-bit grey picture: 109 bytes for 32768 x 1,
// 8,228 for 2897 x 2897.
std::string BlackPng(uint32_t width, uint32_t height) {
    std::string header;
    imagetest::AppendBe32(header, width);
    imagetest::AppendBe32(header, height);
    header += std::string("\x08\x00\x00\x00\x00", 5);
    const std::vector<unsigned char> rows((static_cast<size_t>(width) + 1) * height, 0);
    std::vector<unsigned char> packed(compressBound(static_cast<uLong>(rows.size())));
    uLongf packedSize = static_cast<uLongf>(packed.size());
    compress(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()));
    return std::string("\x89PNG\r\n\x1a\n", 8) + imagetest::PngChunkBytes("IHDR", header) +
           imagetest::PngChunkBytes("IDAT", std::string(reinterpret_cast<const char*>(packed.data()), packedSize)) +
           imagetest::PngChunkBytes("IEND", "");
}

class ScreenImageLoading : public ScreenObjectFixture {
protected:
    static std::string Path(const char* name) { return imagetest::FixturePath("sprites", name); }

    // The image a loader must build: PIL's pixels, transparent where the
    // file's alpha is 0 or (when the key applies to the file) where the
    // colour is the key colour.
    ::testing::AssertionResult Matches(const Surface16& image, const char* file, int32_t keyColour,
                                       bool keyApplies) {
        const RawPicture pil = imagetest::ReadExpected(Path(file) + ".rgba");
        if (image.width != pil.width || image.height != pil.height) {
            return ::testing::AssertionFailure() << "size " << image.width << "x" << image.height;
        }
        const uint16_t key = ColourTo565(keyColour);
        bool anyKey = false;
        for (int y = 0; y < pil.height; ++y) {
            bool rowKey = false;
            for (int x = 0; x < pil.width; ++x) {
                const auto* p = reinterpret_cast<const uint8_t*>(&pil.rgba[(static_cast<size_t>(y) * pil.width + x) * 4]);
                const bool transparent =
                    p[3] == 0 || (keyApplies && MatchesKeyColour(p[0], p[1], p[2], keyColour));
                const uint16_t want = transparent
                                          ? key
                                          : static_cast<uint16_t>((p[0] >> 3) << 11 | (p[1] >> 2) << 5 | p[2] >> 3);
                rowKey |= transparent;
                const uint16_t got = image.pixels[y * image.width + x];
                if (got != want) {
                    return ::testing::AssertionFailure()
                           << "pixel (" << x << ", " << y << ") is " << got << ", expected " << want;
                }
            }
            if (image.rowFlags[y] != rowKey) return ::testing::AssertionFailure() << "row flag " << y;
            anyKey |= rowKey;
        }
        if (image.hasKey != anyKey) return ::testing::AssertionFailure() << "has key " << int(image.hasKey);
        if (image.key != (anyKey ? key : kNoKeyPixelsKey)) return ::testing::AssertionFailure() << "key " << image.key;
        return ::testing::AssertionSuccess();
    }

    void ExpectEmptySprite(int32_t n, int16_t frameWidth = 0, int16_t frameHeight = 0) {
        const SpriteInfo& info = Screen().spriteInfo[n];
        EXPECT_FALSE(Screen().sprites[n].HasPixels());
        EXPECT_EQ(Screen().sprites[n].width, 0);
        EXPECT_EQ(info.storedWidth, -1);
        EXPECT_EQ(info.storedHeight, -1);
        EXPECT_EQ(info.visibleWidth, 0);
        EXPECT_EQ(info.visibleHeight, 0);
        EXPECT_EQ(info.frameWidth, frameWidth);
        EXPECT_EQ(info.frameHeight, frameHeight);
    }
};

TEST_F(ScreenImageLoading, SpritesLoadWithTheirKeyColours) {
    struct Case {
        const char* file;
        int32_t key;
        bool keyApplies;  // BMP and three-channel PNG files only
    };
    const Case cases[] = {
        {"keyed.bmp", 0x8000FF, true},      {"keyed.bmp", kNoKeyColour, false},
        {"keyed_rgb.png", 0x8000FF, true},  {"keyed_rgb.png", 0x000000, true},
        {"alpha.png", 0x8000FF, false},     {"palette.png", 0xFF00FF, false},
    };
    int32_t n = 1000;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " key " + std::to_string(c.key));
        ASSERT_EQ(Screen().LoadSprite(n, Path(c.file).c_str(), c.key), 1);
        const Surface16& sprite = Screen().sprites[n];
        EXPECT_TRUE(Matches(sprite, c.file, c.key, c.keyApplies));
        const SpriteInfo& info = Screen().spriteInfo[n];
        EXPECT_EQ(info.storedWidth, sprite.width);
        EXPECT_EQ(info.storedHeight, sprite.height);
        EXPECT_EQ(info.visibleWidth, sprite.width);
        EXPECT_EQ(info.visibleHeight, sprite.height);
        ++n;
    }
}

// A file that is no readable picture leaves the sprite empty (its frame
// size kept), whatever it held before; numbers outside the slots do nothing.
TEST_F(ScreenImageLoading, FailedSpriteLoadsLeaveTheSlotEmpty) {
    testsupport::WriteFile(dir_.File("broken.png"), std::string("\x89PNG\r\n\x1a\n", 8) + "truncated");
    testsupport::WriteFile(dir_.File("empty.bmp"), "");
    for (const char* file : {"missing.bmp", "broken.png", "empty.bmp"}) {
        SCOPED_TRACE(file);
        ASSERT_EQ(Screen().LoadSprite(7, Path("keyed.bmp").c_str(), 0x8000FF), 1);
        Screen().spriteInfo[7].frameWidth = 4;  // an animation frame size
        Screen().spriteInfo[7].frameHeight = 3;
        EXPECT_EQ(Screen().LoadSprite(7, dir_.File(file).c_str(), 0x8000FF), 0);
        ExpectEmptySprite(7, 4, 3);
    }
    for (int32_t n : {-1, 65536, INT32_MIN}) {
        EXPECT_EQ(Screen().LoadSprite(n, Path("keyed.bmp").c_str(), 0x8000FF), 0) << n;
    }
    EXPECT_EQ(Screen().LoadSprite(8, nullptr, 0x8000FF), 0);
}

// A file that is there but holds no picture is logged once, with the
// reason, also when it is found under another letter case (the lookup's own
// lines then come before); a missing file is its caller's to report.
TEST_F(ScreenImageLoading, AFileThatHoldsNoPictureIsLoggedOnceWithTheReason) {
    testsupport::WriteFile(dir_.File("broken.png"), std::string("\x89PNG\r\n\x1a\n", 8) + "truncated");
    testsupport::WriteFile(dir_.File("broken.bmp"), "BM and then nothing a reader takes");
    testsupport::WriteFile(dir_.File("empty.bmp"), "");
    testsupport::WriteFile(dir_.File("text.png"), "a letter");
    // Sides and area one past the cap (32767 a side, 8388608 pixels in all).
    testsupport::WriteFile(dir_.File("wide.png"), BlackPng(32768, 1));
    testsupport::WriteFile(dir_.File("tall.png"), BlackPng(1, 40000));
    testsupport::WriteFile(dir_.File("large.png"), BlackPng(2897, 2897));
    testsupport::WriteFile(dir_.File("CASED.PNG"), BlackPng(32768, 1));
    const struct {
        const char* file;  // the name asked for
        const char* reason;
    } cases[] = {
        {"broken.png", "a broken or unsupported PNG picture"},
        {"broken.bmp", "a broken or unsupported BMP picture"},
        {"empty.bmp", "an empty file"},
        {"text.png", "neither a BMP nor a PNG picture"},
        {"wide.png", "32768x1 pixels, more than the 32767 a side this runtime takes"},
        {"tall.png", "1x40000 pixels, more than the 32767 a side this runtime takes"},
        {"large.png", "2897x2897 pixels, more than the 8388608 pixels (32 MB) this runtime takes"},
        {"cased.png", "32768x1 pixels, more than the 32767 a side this runtime takes"},  // CASED.PNG
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(Screen().LoadSprite(7, dir_.File(c.file).c_str(), 0x8000FF), 0);
        EXPECT_EQ(Screen().LoadBackground(1, dir_.File(c.file).c_str()), 0);
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string line = "image: failed to decode file: " + dir_.File(c.file) + " (" + c.reason + ")\n";
        if (std::string(c.file) == "cased.png") {
            std::string imageLines;  // the lookup's lines left out
            std::istringstream lines(out);
            for (std::string l; std::getline(lines, l);) {
                if (l.starts_with("image: ")) imageLines += l + "\n";
            }
            EXPECT_EQ(imageLines, line) << out;
        } else {
            EXPECT_EQ(out, line);
        }
    }
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Screen().LoadSprite(7, dir_.File("missing.bmp").c_str(), 0x8000FF), 0);
    const std::string missing = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(missing.find("failed to decode"), std::string::npos) << missing;
}

// Backgrounds take no key colour: only PNG alpha makes pixels transparent.
// A failed load leaves the slot as it was.
TEST_F(ScreenImageLoading, BackgroundsLoadWithoutKeyColour) {
    ASSERT_EQ(Screen().LoadBackground(3, Path("keyed.bmp").c_str()), 1);
    EXPECT_TRUE(Matches(Screen().backgrounds[3], "keyed.bmp", kNoKeyColour, false));
    EXPECT_EQ(Screen().backgrounds[3].hasKey, 0);

    ASSERT_EQ(Screen().LoadBackground(0, Path("alpha.png").c_str()), 1);
    EXPECT_TRUE(Matches(Screen().backgrounds[0], "alpha.png", kNoKeyColour, false));

    const uint16_t* before = Screen().backgrounds[0].pixels;
    EXPECT_EQ(Screen().LoadBackground(0, dir_.File("missing.png").c_str()), 0);
    EXPECT_EQ(Screen().backgrounds[0].pixels, before);
    EXPECT_EQ(Screen().backgrounds[0].width, 9);
    for (int32_t b : {-1, 8}) EXPECT_EQ(Screen().LoadBackground(b, Path("keyed.bmp").c_str()), 0) << b;
}

// A readable picture without upper memory for it: "Out of memory", the
// slot empty, and no decode-failure line (the file itself is sound).
TEST_F(ScreenImageLoading, APictureWithoutUpperMemoryLeavesTheSlotEmpty) {
    std::vector<void*> taken;
    ::testing::internal::CaptureStdout();
    for (uint32_t size : {64 * 1024, 1024}) {
        while (void* block = UpperMalloc(size)) taken.push_back(block);
    }
    ::testing::internal::GetCapturedStdout();  // the allocator's own complaints
    for (const char* file : {"keyed.bmp", "alpha.png"}) {
        SCOPED_TRACE(file);
        ::testing::internal::CaptureStdout();
        EXPECT_EQ(Screen().LoadSprite(7, Path(file).c_str(), 0x8000FF), 0);
        EXPECT_EQ(Screen().LoadBackground(2, Path(file).c_str()), 0);
        const std::string printed = ::testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find("Out of memory\n"), std::string::npos) << printed;
        EXPECT_EQ(printed.find("failed to decode"), std::string::npos) << printed;
        ExpectEmptySprite(7);
        EXPECT_FALSE(Screen().backgrounds[2].HasPixels());
    }
    for (void* block : taken) UpperFree(block);
}

// A whole BMP file of a black 8-bit picture (rows of palette index 0).
std::string BlackBmp(int32_t width, int32_t height) {
    constexpr uint32_t kHeaders = 14 + 40, kPalette = 256 * 4;
    const uint32_t stride = (static_cast<uint32_t>(width) * 8 + 31) / 32 * 4;
    const uint32_t pixels = stride * static_cast<uint32_t>(height);
    std::string file;
    auto le = [&file](uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) file += static_cast<char>(v >> (8 * i));
    };
    file += "BM";
    le(kHeaders + kPalette + pixels, 4), le(0, 4), le(kHeaders + kPalette, 4);
    le(40, 4), le(static_cast<uint32_t>(width), 4), le(static_cast<uint32_t>(height), 4), le(1, 2), le(8, 2);
    for (int i = 0; i < 6; ++i) le(0, 4);  // uncompressed; sizes and colour counts left to the reader
    file.append(kPalette + pixels, '\0');
    return file;
}

// On a bare screen one picture finds the 16 MB piece of upper memory less
// the screen's depth buffer (150 KB): 16,234 KB for its pixels (2 bytes
// each) and its row flags (a byte a row), each rounded up to whole KB.
// 4,058 x 2,048 takes 16,232 + 2 KB; one column more does not fit.
TEST_F(ScreenImageLoading, OnePictureTakesTheUpperMemoryTheScreenLeaves) {
    constexpr int32_t kDepthBufferKb = kW * kH * 2 / 1024;
    ASSERT_EQ(kDepthBufferKb, 150);
    EXPECT_EQ(UpperPagesInUse() - kDepthBufferKb, 512 + 150 + 150 + 32);  // the fixed runs
    testsupport::WriteFile(dir_.File("fits.bmp"), BlackBmp(4058, 2048));
    testsupport::WriteFile(dir_.File("wider.bmp"), BlackBmp(4059, 2048));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(Screen().LoadBackground(2, dir_.File("wider.bmp").c_str()), 0);
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("Out of memory\n"), std::string::npos) << printed;
    ASSERT_EQ(Screen().LoadBackground(2, dir_.File("fits.bmp").c_str()), 1);
    EXPECT_EQ(GetUpperSize(Screen().backgrounds[2].pixels), 16232 * 1024);
    EXPECT_EQ(GetUpperSize(Screen().backgrounds[2].rowFlags), 2 * 1024);
    Screen().FreeBackground(2);
}

TEST_F(ScreenImageLoading, FreeAllSpritesEmptiesSpritesAndBackgrounds) {
    for (int32_t n : {0, 1, 65503, 65535}) ASSERT_EQ(Screen().LoadSprite(n, Path("alpha.png").c_str(), 0x8000FF), 1);
    for (int32_t b : {0, 7}) ASSERT_EQ(Screen().LoadBackground(b, Path("keyed.bmp").c_str()), 1);
    Screen().FreeAllSprites();
    for (int32_t n : {0, 1, 65503, 65535}) ExpectEmptySprite(n);
    for (int32_t b = 0; b < 8; ++b) EXPECT_FALSE(Screen().backgrounds[b].HasPixels()) << b;
}

// The built-in font goes into any font slot as 128 glyphs of 8 x 8; other
// numbers are ignored.
TEST_F(ScreenImageLoading, BuiltinFontFillsAFontSlot) {
    Screen().LoadBuiltinFont(31);
    const BitmapFont& font = Screen().fonts[31];
    EXPECT_EQ(font.glyphCount, 128);
    EXPECT_EQ(font.charWidth, 8);
    EXPECT_EQ(font.charHeight, 8);
    EXPECT_EQ(font.glyphs['A'].width, 8);
    EXPECT_FALSE(font.glyphs[200].HasPixels());
    Screen().LoadBuiltinFont(32);
    Screen().LoadBuiltinFont(-1);
}

}  // namespace
