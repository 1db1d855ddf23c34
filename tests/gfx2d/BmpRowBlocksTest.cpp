// BMP files whose rows take several read blocks (the reader takes about
// 64 KB of rows at a time): every row lands where it belongs, bottom-up and
// top-down, and a file cut short in its last block fails as a whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "gfx2d/BmpReader.h"
#include "gfx2d/RgbaImage.h"
#include "support/TestSupport.h"

namespace {

constexpr int32_t kWidth = 301;   // stride 904 bytes: 72 rows a block
constexpr int32_t kHeight = 250;  // 4 blocks, the last one partly filled
constexpr int32_t kStride = (kWidth * 3 + 3) / 4 * 4;

void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * i));
}

// Blue, green and red of picture pixel (x, y): all three differ from pixel
// to pixel and from row to row.
uint8_t Blue(int32_t x, int32_t y) { return static_cast<uint8_t>(x * 7 + y); }
uint8_t Green(int32_t x, int32_t y) { return static_cast<uint8_t>(y * 3 + x / 2); }
uint8_t Red(int32_t x, int32_t y) { return static_cast<uint8_t>(x ^ y); }

// A 24-bit file of kWidth x kHeight pixels, rows stored bottom-up or, with a
// negative height, top-down.
std::string MakeFile(bool topDown) {
    std::string file = "BM";
    Put32(file, 54 + kStride * kHeight);
    Put32(file, 0);
    Put32(file, 54);
    Put32(file, 40);
    Put32(file, kWidth);
    Put32(file, static_cast<uint32_t>(topDown ? -kHeight : kHeight));
    Put32(file, 1 | 24 << 16);  // planes, bits a pixel
    for (int i = 0; i < 6; ++i) Put32(file, 0);
    for (int32_t stored = 0; stored < kHeight; ++stored) {
        const int32_t y = topDown ? stored : kHeight - 1 - stored;
        std::string row(kStride, '\0');
        for (int32_t x = 0; x < kWidth; ++x) {
            row[x * 3] = static_cast<char>(Blue(x, y));
            row[x * 3 + 1] = static_cast<char>(Green(x, y));
            row[x * 3 + 2] = static_cast<char>(Red(x, y));
        }
        file += row;
    }
    return file;
}

TEST(BmpRowBlocksTest, RowsFromEveryBlockLandInTheirPlace) {
    testsupport::TempDir dir;
    for (bool topDown : {false, true}) {
        SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
        testsupport::WriteFile(dir.File("tall.bmp"), MakeFile(topDown));
        RgbaImage picture;
        ASSERT_EQ(picture.LoadBmp(dir.File("tall.bmp").c_str(), kNoKeyColour), 1);
        ASSERT_EQ(picture.width(), kWidth);
        ASSERT_EQ(picture.height(), kHeight);
        for (int32_t y = 0; y < kHeight; ++y) {
            for (int32_t x = 0; x < kWidth; ++x) {
                const uint8_t* p = picture.Pixel(x, y);
                ASSERT_EQ(p[0], Red(x, y)) << x << "," << y;
                ASSERT_EQ(p[1], Green(x, y)) << x << "," << y;
                ASSERT_EQ(p[2], Blue(x, y)) << x << "," << y;
                ASSERT_EQ(p[3], 255) << x << "," << y;
            }
        }
    }
}

TEST(BmpRowBlocksTest, AFileCutInItsLastBlockLeavesThePictureInHand) {
    testsupport::TempDir dir;
    const std::string whole = MakeFile(false);
    testsupport::WriteFile(dir.File("cut.bmp"), whole.substr(0, whole.size() - kStride / 2));
    RgbaImage picture;
    ASSERT_TRUE(picture.Resize(2, 3));
    picture.Pixel(1, 2)[0] = 77;
    FILE* stream = std::fopen(dir.File("cut.bmp").c_str(), "rb");
    ASSERT_NE(stream, nullptr);
    EXPECT_FALSE(ReadBmpFile(stream, kNoKeyColour, picture));
    std::fclose(stream);
    EXPECT_EQ(picture.width(), 2);
    EXPECT_EQ(picture.height(), 3);
    EXPECT_EQ(picture.Pixel(1, 2)[0], 77);

    EXPECT_EQ(picture.LoadBmp(dir.File("cut.bmp").c_str(), kNoKeyColour), 0);
    EXPECT_EQ(picture.pixels(), nullptr);
}

}  // namespace
