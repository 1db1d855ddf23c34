/*
 * Tests the alpha mode of the global g_gp2xScreen. SetAlpha clamps and stores the alpha and picks
 * the pixelWriter: blend for negative values, plain for 0, and add for positive ones. Each table
 * case writes a source RGB565 pixel over a destination through that writer. Every test puts the
 * alpha back to 0, because the screen object is shared with the other tests.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "gfx2d/Gp2xScreen.h"
#include "gfx2d/PixelWriter.h"

namespace {

// alpha goes to SetAlpha, dst is the pixel before the write, src is the colour written, and
// expected is the pixel after it.
struct WriterCase {
    int16_t alpha;
    uint16_t dst;
    uint16_t src;
    uint16_t expected;
};

class PixelWriterTest : public ::testing::TestWithParam<WriterCase> {};

TEST_P(PixelWriterTest, CombinesThroughTheCurrentWriter) {
    const WriterCase& c = GetParam();
    // The writer is chosen by SetAlpha, so it has to run before pixelWriter is called.
    g_gp2xScreen.SetAlpha(c.alpha);
    uint16_t pixel = c.dst;
    g_gp2xScreen.pixelWriter(&pixel, c.src);
    EXPECT_EQ(pixel, c.expected) << std::hex << "alpha " << std::dec << c.alpha;
    g_gp2xScreen.SetAlpha(0);
}

// Worked example for -128 of 0xFFFF over 0x0000: red 31 becomes 15, green 63 becomes 31, and blue
// 31 becomes 15. That gives 0x7800 | 0x03E0 | 0x000F = 0x7BEF.
INSTANTIATE_TEST_SUITE_P(
    Table, PixelWriterTest,
    ::testing::Values(
        // Plain.
        WriterCase{0, 0x1234, 0xBEEF, 0xBEEF},
        // Blend: -a is the source's weight out of 256.
        WriterCase{-128, 0x0000, 0xFFFF, 0x7BEF},   // each channel halved
        WriterCase{-128, 0xFFFF, 0x0000, 0x7BEF},
        WriterCase{-255, 0x0000, 0xFFFF, 0xF7DE},   // nearly all source
        WriterCase{-1, 0xFFFF, 0x0000, 0xF7DE},     // nearly all destination
        WriterCase{-300, 0x0000, 0xFFFF, 0xF7DE},   // clamped to -255
        WriterCase{-64, 0xF800, 0x001F, 0xB807},    // red 3/4, blue 1/4
        // Add: saturated per channel.
        WriterCase{255, 0xF800, 0xF800, 0xF800},
        WriterCase{255, 0x0010, 0x001F, 0x001F},
        WriterCase{255, 0x07E0, 0x0020, 0x07E0},    // green saturates alone
        WriterCase{255, 0x07C0, 0x0020, 0x07C0},    // 0x1F below the green step is cut
        WriterCase{128, 0x0000, 0x0841, 0x0020},    // red and blue halves vanish
        WriterCase{300, 0x0000, 0xFFFF, 0xF7DE},    // clamped to 255
        WriterCase{1, 0x1234, 0xFFFF, 0x1234}),       // 1/256 of a channel is below its step
    [](const auto& info) {
        // Test names must be unique. For {-128, 0x0000, 0xFFFF} this gives
        // "AlphaMinus128_FFFF_Over_0000", and 48 characters hold the longest name.
        char name[48];
        std::snprintf(name, sizeof name, "Alpha%s%d_%04X_Over_%04X", info.param.alpha < 0 ? "Minus" : "",
                      std::abs(info.param.alpha), info.param.src, info.param.dst);
        return std::string(name);
    });

TEST(SetAlphaTest, ClampsAndPicksTheWriter) {
    struct Case {
        int16_t input;
        int32_t stored;
        PixelWriter writer;
    };
    // The cases include the int16 extremes. Everything below -255 is stored as -255, and
    // everything above 255 is stored as 255.
    const Case cases[] = {{-300, -255, WritePixelBlend}, {-256, -255, WritePixelBlend}, {-255, -255, WritePixelBlend},
                          {-1, -1, WritePixelBlend},     {0, 0, WritePixelPlain},       {1, 1, WritePixelAdd},
                          {254, 254, WritePixelAdd},     {255, 255, WritePixelAdd},     {300, 255, WritePixelAdd},
                          {-32768, -255, WritePixelBlend}, {32767, 255, WritePixelAdd}};
    for (const Case& c : cases) {
        g_gp2xScreen.SetAlpha(c.input);
        EXPECT_EQ(g_gp2xScreen.alpha, c.stored) << c.input;
        EXPECT_EQ(g_gp2xScreen.pixelWriter, c.writer) << c.input;
    }
    // EXPECT failures are non-fatal, so this reset still runs after a mismatch.
    g_gp2xScreen.SetAlpha(0);
}

}  // namespace
