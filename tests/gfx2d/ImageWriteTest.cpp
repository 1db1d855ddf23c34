// Writing PNG and BMP files: read back by PIL, checked by pngcheck, and
// read again by the runtime's own readers.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "gfx2d/BmpWriter.h"
#include "gfx2d/PngWriter.h"
#include "gfx2d/RgbaImage.h"
#include "support/DeathTestChild.h"
#include "support/TestSupport.h"

namespace {

using imagetest::RawPicture;
using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::TempDir;

// A picture of w x h pixels with many colours, given as B, G, R, A bytes.
std::vector<uint8_t> BgraPicture(int w, int h) {
    std::vector<uint8_t> p(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* px = &p[(static_cast<size_t>(y) * w + x) * 4];
            px[0] = static_cast<uint8_t>(x * 19 + y);
            px[1] = static_cast<uint8_t>(y * 23 + x * x);
            px[2] = static_cast<uint8_t>(x * y * 7 + 3);
            px[3] = static_cast<uint8_t>((x + y) % 3 == 0 ? 0 : (x + y) % 3 == 1 ? 255 : 128);
        }
    }
    return p;
}

// The same picture as PIL gives it: R, G, B, A.
RawPicture AsRgba(const std::vector<uint8_t>& bgra, int w, int h) {
    RawPicture r{w, h, std::string(bgra.size(), '\0')};
    for (size_t i = 0; i < bgra.size(); i += 4) {
        r.rgba[i] = static_cast<char>(bgra[i + 2]);
        r.rgba[i + 1] = static_cast<char>(bgra[i + 1]);
        r.rgba[i + 2] = static_cast<char>(bgra[i]);
        r.rgba[i + 3] = static_cast<char>(bgra[i + 3]);
    }
    return r;
}

bool SameAsPil(const RawPicture& pil, const RawPicture& want) {
    return pil.width == want.width && pil.height == want.height && pil.rgba == want.rgba;
}

class ImageWriting : public ::testing::Test {
protected:
    TempDir dir_;
};

TEST_F(ImageWriting, PngRoundTripsThroughPilPngcheckAndTheReader) {
    for (auto [w, h] : {std::pair{13, 7}, {1, 1}, {320, 240}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        const std::vector<uint8_t> bgra = BgraPicture(w, h);
        const std::string path = dir_.File("shot.png");
        ASSERT_EQ(SavePngRgba(path.c_str(), bgra.data(), w, h), 1);

        const std::string file = ReadFile(path);
        ASSERT_GT(file.size(), 33u);
        EXPECT_EQ(file.substr(12, 4), "IHDR");
        EXPECT_EQ(file[24], 8) << "bit depth";
        EXPECT_EQ(file[25], 6) << "colour type RGBA";
        EXPECT_EQ(file[28], 0) << "not interlaced";
        ::testing::AssertionResult check = imagetest::PngcheckAccepts(path);
        EXPECT_TRUE(check);

        const RawPicture want = AsRgba(bgra, w, h);
        EXPECT_TRUE(SameAsPil(imagetest::DecodeWithPil(path, dir_.File("pil.rgba")), want));
        RgbaImage picture;
        ASSERT_EQ(picture.LoadPng(path.c_str(), kNoKeyColour), 1);
        EXPECT_TRUE(imagetest::SamePicture(picture, want));
    }
}

// The BMP layout, byte by byte, for a picture of width 3 (rows padded from
// 9 to 12 bytes) with one key pixel.
TEST_F(ImageWriting, BmpHasTheStandardLayout) {
    const uint8_t bgr[] = {
        1, 2, 3, 4, 5, 6, 7, 8, 9,          // top row
        10, 20, 30, 0, 0, 0, 40, 50, 60,    // bottom row; (1, 1) is the key colour black
    };
    const BgrColour key{0, 0, 0};
    const std::string path = dir_.File("shot.bmp");
    ASSERT_EQ(SaveBmp24(path.c_str(), bgr, 3, 2, 3, true, &key), 1);
    const std::string file = ReadFile(path);
    ASSERT_EQ(file.size(), 54u + 12 * 2);
    auto u32 = [&](size_t at) {
        return static_cast<uint32_t>(static_cast<uint8_t>(file[at]) | static_cast<uint8_t>(file[at + 1]) << 8 |
                                     static_cast<uint8_t>(file[at + 2]) << 16 |
                                     static_cast<uint32_t>(static_cast<uint8_t>(file[at + 3])) << 24);
    };
    auto u16 = [&](size_t at) { return u32(at) & 0xFFFF; };
    EXPECT_EQ(file.substr(0, 2), "BM");
    EXPECT_EQ(u32(2), 78u);
    EXPECT_EQ(u32(6), 0u);
    EXPECT_EQ(u32(10), 54u);
    EXPECT_EQ(u32(14), 40u);
    EXPECT_EQ(u32(18), 3u);
    EXPECT_EQ(u32(22), 2u);
    EXPECT_EQ(u16(26), 1u);
    EXPECT_EQ(u16(28), 24u);
    EXPECT_EQ(u32(30), 0u);
    EXPECT_EQ(u32(34), 0u);
    EXPECT_EQ(u32(38), 10000u);
    EXPECT_EQ(u32(42), 10000u);
    EXPECT_EQ(u32(46), 0u);
    EXPECT_EQ(u32(50), 0u);
    const std::string rows(
        "\x0A\x14\x1E\x80\x00\xFF\x28\x32\x3C\0\0\0"   // bottom row first, key pixel as 128, 0, 255
        "\x01\x02\x03\x04\x05\x06\x07\x08\x09\0\0\0",
        24);
    EXPECT_EQ(file.substr(54), rows);

    // Read back: PIL sees the colours; the reader with the default sprite key
    // 0x8000FF drops the key pixel again.
    const uint8_t rgba[] = {3, 2, 1, 255, 6, 5, 4, 255, 9, 8, 7, 255,
                            30, 20, 10, 255, 255, 0, 128, 255, 60, 50, 40, 255};
    RawPicture want{3, 2, std::string(reinterpret_cast<const char*>(rgba), sizeof rgba)};
    EXPECT_TRUE(SameAsPil(imagetest::DecodeWithPil(path, dir_.File("pil.rgba")), want));
    RgbaImage picture;
    ASSERT_EQ(picture.LoadBmp(path.c_str(), 0x8000FF), 1);
    std::memset(&want.rgba[16], 0, 4);
    EXPECT_TRUE(imagetest::SamePicture(picture, want));
}

TEST_F(ImageWriting, BmpRoundTripsWithRowLengthsAndOrders) {
    const int w = 37, h = 11, rowPixels = 40, rows = 12;
    std::vector<uint8_t> bgr(static_cast<size_t>(rowPixels) * rows * 3);
    for (size_t i = 0; i < bgr.size(); ++i) bgr[i] = static_cast<uint8_t>(i * 7 + i / 5);
    for (bool topDown : {true, false}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        const std::string path = dir_.File("out.bmp");
        ASSERT_EQ(SaveBmp24(path.c_str(), bgr.data(), w, h, rowPixels, topDown, nullptr), 1);
        RawPicture want{w, h, std::string(static_cast<size_t>(w) * h * 4, '\0')};
        for (int y = 0; y < h; ++y) {
            const int sourceRow = topDown ? y : h - 1 - y;
            for (int x = 0; x < w; ++x) {
                const uint8_t* in = &bgr[(static_cast<size_t>(sourceRow) * rowPixels + x) * 3];
                char* out = &want.rgba[(static_cast<size_t>(y) * w + x) * 4];
                out[0] = static_cast<char>(in[2]);
                out[1] = static_cast<char>(in[1]);
                out[2] = static_cast<char>(in[0]);
                out[3] = static_cast<char>(255);
            }
        }
        EXPECT_TRUE(SameAsPil(imagetest::DecodeWithPil(path, dir_.File("pil.rgba")), want));
        RgbaImage picture;
        ASSERT_EQ(picture.LoadBmp(path.c_str(), kNoKeyColour), 1);
        EXPECT_TRUE(imagetest::SamePicture(picture, want));
    }
}

// Pictures without pixels or beyond the size cap write nothing, and leave
// a file of the same name alone; a folder that does not exist gives 0.
TEST_F(ImageWriting, RefusedPicturesWriteNothing) {
    const std::vector<uint8_t> pixels = BgraPicture(4, 4);
    const std::string existing = dir_.File("keep.png");
    testsupport::WriteFile(existing, "old contents");
    for (auto [w, h] : {std::pair{0, 4}, {4, 0}, {-4, 4}, {32768, 1}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EXPECT_EQ(SavePngRgba(existing.c_str(), pixels.data(), w, h), 0);
        EXPECT_EQ(SaveBmp24(existing.c_str(), pixels.data(), w, h, 4, true, nullptr), 0);
        EXPECT_EQ(ReadFile(existing), "old contents");
    }
    EXPECT_EQ(SaveBmp24(existing.c_str(), pixels.data(), 4, 4, 3, true, nullptr), 0) << "rows too short";
    EXPECT_EQ(ReadFile(existing), "old contents");
    const std::string nowhere = dir_.File("missing/folder/shot.png");
    EXPECT_EQ(SavePngRgba(nowhere.c_str(), pixels.data(), 4, 4), 0);
    EXPECT_EQ(SaveBmp24(nowhere.c_str(), pixels.data(), 4, 4, 4, true, nullptr), 0);
}

// A write that fails part way (here: the file-size limit) reports 0
// without a word on standard error, leaves no partial file behind and keeps
// the file it was to replace. Run in a child process, which lowers its own
// limit.
TEST_F(ImageWriting, FailedWritesLeaveNoPartialFileAndKeepTheOldOne) {
    const std::vector<uint8_t> noise = [] {
        std::vector<uint8_t> p(256 * 256 * 4);
        uint32_t x = 12345;
        for (uint8_t& b : p) {
            x = x * 1103515245u + 12345u;
            b = static_cast<uint8_t>(x >> 16);
        }
        return p;
    }();
    const std::string png = dir_.File("big.png");
    const std::string bmp = dir_.File("big.bmp");
    auto writeUnderLimit = [&] {
        testsupport::EndChildBeforeTheParentsExitHandlers();
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) std::exit(3);
        const bool pngRefused = SavePngRgba(png.c_str(), noise.data(), 256, 256) == 0 && !FileExists(png);
        const bool bmpRefused =
            SaveBmp24(bmp.c_str(), noise.data(), 256, 256, 256, true, nullptr) == 0 && !FileExists(bmp);
        const bool smallWritten = SavePngRgba(png.c_str(), noise.data(), 4, 4) == 1 && FileExists(png);
        // The player's earlier pictures survive a failed replacement.
        const std::string before = ReadFile(png);
        const bool oldPngKept = SavePngRgba(png.c_str(), noise.data(), 256, 256) == 0 && ReadFile(png) == before;
        testsupport::WriteFile(bmp, "old picture");
        const bool oldBmpKept =
            SaveBmp24(bmp.c_str(), noise.data(), 256, 256, 256, true, nullptr) == 0 && ReadFile(bmp) == "old picture";
        std::exit(pngRefused && bmpRefused && smallWritten && oldPngKept && oldBmpKept ? 0 : 1);
    };
    EXPECT_EXIT(writeUnderLimit(), ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
