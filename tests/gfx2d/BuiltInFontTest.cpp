// The built-in font's picture, against one drawn independently from the
// glyph words by a Python script.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "ImageTestSupport.h"
#include "gfx2d/BuiltInFont.h"
#include "gfx2d/RgbaImage.h"
#include "support/TestSupport.h"

namespace {

TEST(BuiltInFont, PictureMatchesAnIndependentDrawing) {
    testsupport::TempDir dir;
    ASSERT_TRUE(imagetest::RunHelper("builtin_font_reference.py", {dir.File("font.rgba")}));
    imagetest::RawPicture reference{128, 64, testsupport::ReadFile(dir.File("font.rgba"))};
    RgbaImage picture;
    ASSERT_TRUE(picture.MakeBuiltinFont());
    EXPECT_TRUE(imagetest::SamePicture(picture, reference));
}

// Character 33 (word 0x08021080): glyph pixels (2, 1), (2, 2), (2, 3) and
// (2, 5), in the cell at column 1, row 2 of the grid.
TEST(BuiltInFont, ExclamationMarkCell) {
    RgbaImage picture;
    ASSERT_TRUE(picture.MakeBuiltinFont());
    const std::set<std::pair<int, int>> white = {{3, 2}, {3, 3}, {3, 4}, {3, 6}};
    const std::set<std::pair<int, int>> outline = {{2, 2}, {2, 3}, {2, 4}, {4, 2}, {4, 3}, {4, 4},
                                                   {3, 1}, {3, 5}, {2, 6}, {4, 6}, {3, 7}};
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const uint8_t* p = picture.Pixel(8 + x, 16 + y);
            uint8_t want[4] = {0, 0, 0, 0};
            if (white.count({x, y})) std::memset(want, 255, 4);
            if (outline.count({x, y})) want[0] = want[1] = want[2] = 8, want[3] = 255;
            EXPECT_EQ(std::memcmp(p, want, 4), 0) << "cell pixel (" << x << ", " << y << ")";
        }
    }
    EXPECT_TRUE(BuiltinGlyphPixel(33, 2, 5));
    EXPECT_FALSE(BuiltinGlyphPixel(33, 2, 4));
    EXPECT_FALSE(BuiltinGlyphPixel(31, 0, 0));
    EXPECT_FALSE(BuiltinGlyphPixel(128, 0, 0));
}

// Cell rows 0 and 1 (codes 0 ... 31) stay transparent; an earlier picture
// with room enough keeps its array and is cleared first.
TEST(BuiltInFont, ReusesTheArrayAndLeavesTheFirstRowsEmpty) {
    RgbaImage picture;
    ASSERT_TRUE(picture.Resize(200, 100));
    std::memset(picture.pixels(), 0x77, static_cast<size_t>(picture.capacity()));
    const uint8_t* array = picture.pixels();
    ASSERT_TRUE(picture.MakeBuiltinFont());
    EXPECT_EQ(picture.pixels(), array);
    EXPECT_EQ(picture.width(), 128);
    EXPECT_EQ(picture.height(), 64);
    for (int i = 0; i < 128 * 16 * 4; ++i) ASSERT_EQ(picture.pixels()[i], 0) << i;
}

}  // namespace
