/*
 * Checks the GP2X screen layer by reading SoC registers back through SocRead16 and inspecting the
 * buffers it draws into. Opening sets clock and display registers and lays out front, back and
 * depth buffers. Drawing calls write only the back buffer, and Flip swaps the two buffers and
 * shows the drawn one. FillRect and DrawLine are compared pixel for pixel with 64-bit reference
 * versions, ReferenceFill and PlainLine, which use Combine to mix the colour into a snapshot the
 * way each alpha mode does. Further tests cover ReadPixel, portrait rotation, CPU clock values, a
 * teardown that puts the clock registers back, and the last text printed at exit.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "ScreenFixture.h"
#include "gfx2d/CpuClock.h"
#include "gfx2d/Gp2xScreen.h"
#include "gfx2d/PixelWriter.h"
#include "gfx2d/UpperMemory.h"
#include "platform/DeviceCatalogue.h"
#include "platform/Registers.h"
#include "platform/pc/Board.h"

namespace {

using platform::SocRead16;
using platform::SocWrite16;

// Joins two 16-bit registers into one 32-bit address, with 0x2914 as the high half and 0x2912 as
// the low half. The flip tests compare it with kFrontBufferPhys and kBackBufferPhys to see which
// buffer is being shown.
uint32_t ShownAddress() { return (uint32_t{SocRead16(0x2914)} << 16) | SocRead16(0x2912); }

// Follows the screen's three pixel modes for the reference images. Alpha 0 overwrites with the
// source, a positive alpha goes through AddPixel565 and a negative one through BlendPixel565, so
// each drawing test runs once per branch.
uint16_t Combine(uint16_t d, uint16_t s, int32_t alpha) {
    if (alpha == 0) return s;
    return alpha > 0 ? AddPixel565(d, s, alpha) : BlendPixel565(d, s, alpha);
}

TEST_F(ScreenFixture, OpeningSetsUpTheDisplay) {
    // The allocator came up anew for this test.
    EXPECT_EQ(openLog.find("Got /dev/mem at "), 0u) << openLog;
    // The blitter line must appear whole, with a newline on each side, and name the fixed blitter
    // address.
    EXPECT_NE(openLog.find("\nGot blitter at: 0xe0020000\n"), std::string::npos) << openLog;
    // The back buffer is printed with %p, so the expected line is built the same way from
    // FrameBuffer(kBackBufferPhys) rather than written out.
    const std::string backLine = "BackBuffer is " + [] {
        char text[32];
        std::snprintf(text, sizeof text, "%p", static_cast<void*>(FrameBuffer(platform::kBackBufferPhys)));
        return std::string(text);
    }() + " (virtual)\n";
    EXPECT_NE(openLog.find(backLine), std::string::npos) << openLog;
    // The blitter must be reported before the back buffer.
    EXPECT_LT(openLog.find("Got blitter at: "), openLog.find("BackBuffer is "));

    // 0x5904 is what CpuPllValue gives for 239 and 240 (see PllValues). Of register 0x0904 only
    // bit 0x0400 is required, whatever its other bits hold.
    EXPECT_EQ(SocRead16(0x0910), 0x5904);
    EXPECT_EQ(SocRead16(0x090A), 0xFFFF);
    EXPECT_TRUE(SocRead16(0x0904) & 0x0400);
    EXPECT_EQ(SocRead16(0x290E), 0x1000);
    EXPECT_EQ(SocRead16(0x2910), 0x0310);
    // After opening, the display points at the front buffer, not the back buffer that drawing
    // uses.
    EXPECT_EQ(ShownAddress(), platform::kFrontBufferPhys);

    EXPECT_EQ(g_gp2xScreen.backBuffer, FrameBuffer(platform::kBackBufferPhys));
    EXPECT_EQ(g_gp2xScreen.frontBuffer, FrameBuffer(platform::kFrontBufferPhys));
    EXPECT_EQ(g_backPhysAddress, platform::kBackBufferPhys);
    // The depth buffer holds one 16-bit value per pixel: 320 * 240 * 2 = 153600 bytes.
    EXPECT_EQ(GetUpperSize(g_gp2xScreen.depthBuffer), 320 * 240 * 2);
    EXPECT_EQ(g_gp2xScreen.viewportWidth, 320);
    EXPECT_EQ(g_gp2xScreen.viewportHeight, 240);
    EXPECT_EQ(g_gp2xScreen.portrait, 0);

    // Opening cleared the back buffer; a second opening drops the old depth
    // buffer and takes the same pages again.
    uint16_t* depth = g_gp2xScreen.depthBuffer;
    ::testing::internal::CaptureStdout();
    // Open prints to standard output, so that output is captured and dropped to keep the test log
    // quiet.
    g_gp2xScreen.Open(320, 240, 0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(g_gp2xScreen.depthBuffer, depth);
    for (int i = 0; i < kW * kH; ++i) ASSERT_EQ(Back()[i], 0) << i;
}

// The front buffer is filled with a marker value, so any write by Clear outside the back buffer
// would show up.
TEST_F(ScreenFixture, ClearBlackensOnlyTheBackBuffer) {
    uint16_t* front = g_gp2xScreen.frontBuffer;
    for (int i = 0; i < kW * kH; ++i) front[i] = 0x1234;
    g_gp2xScreen.Clear();
    for (int i = 0; i < kW * kH; ++i) {
        ASSERT_EQ(Back()[i], 0) << i;
        ASSERT_EQ(front[i], 0x1234) << i;
    }
}

// The first four fields are the viewport corner and size. The last four are the rectangle as
// passed to FillRect, relative to the viewport, with widths and heights that may be negative or
// run past 32 bits.
struct FillCase {
    int32_t vx, vy, vw, vh;
    int32_t x, y, w, h;
};

// The rectangle is normalised, moved by the viewport's corner and cut to the
// viewport and the screen.
void ReferenceFill(std::vector<uint16_t>& image, const FillCase& c, uint16_t colour, int32_t alpha) {
    // The ends are taken in 64 bits because x + w can pass INT_MAX, as in the INT_MAX - 5 cases.
    int64_t x0 = c.x, x1 = int64_t{c.x} + c.w, y0 = c.y, y1 = int64_t{c.y} + c.h;
    // A negative size runs leftward or upward, and the swap gives the same span. For example, x 10
    // and w -4 give [6, 10), so pixels 6 to 9.
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    x0 += c.vx, x1 += c.vx, y0 += c.vy, y1 += c.vy;
    // Clips to the viewport and to the screen. With viewport x 50, x -10 and w 30 give x0 =
    // max(40, 50, 0) = 50 and x1 = min(70, 150, 320) = 70, so columns 50 to 69.
    x0 = std::max<int64_t>({x0, c.vx, 0});
    y0 = std::max<int64_t>({y0, c.vy, 0});
    // A viewport running past the screen is cut at 320 and 240; for example 300 + 100 becomes 320.
    x1 = std::min<int64_t>({x1, int64_t{c.vx} + c.vw, 320});
    y1 = std::min<int64_t>({y1, int64_t{c.vy} + c.vh, 240});
    // When clipping leaves x1 <= x0 or y1 <= y0, the loops do nothing and the image is unchanged.
    for (int64_t y = y0; y < y1; ++y) {
        for (int64_t x = x0; x < x1; ++x) {
            uint16_t& p = image[static_cast<size_t>(y * 320 + x)];
            p = Combine(p, colour, alpha);
        }
    }
}

TEST_F(ScreenFixture, FillRectClipsToTheViewport) {
    const FillCase cases[] = {
        {0, 0, 320, 240, -5, -5, 10, 10},         // the 5 x 5 corner
        {0, 0, 320, 240, 10, 10, -4, -4},         // (6, 6) to (9, 9)
        {0, 0, 320, 240, 0, 0, 0, 10},            // nothing
        {0, 0, 320, 240, 330, 0, 10, 10},         // right of the viewport
        {0, 0, 320, 240, 0, 0, 320, 240},         // everything
        {0, 0, 320, 240, 317, 3, 9, 1},           // cut at the right edge, odd start
        {50, 40, 100, 80, -10, -10, 30, 30},
        {50, 40, 100, 80, 90, 70, 50, 50},
        {50, 40, 100, 80, 99, 79, 1, 1},
        {50, 40, 100, 80, 100, 0, 1, 1},          // just outside
        {300, 200, 20, 40, 0, 0, 50, 50},
        {300, 200, 100, 100, 0, 0, 50, 50},       // a viewport past the screen edge
        // Sums past 32 bits.
        {0, 0, 320, 240, INT_MAX - 5, 0, 100, 10},
        {0, 0, 320, 240, 0, INT_MAX - 5, 10, 100},
        {0, 0, 320, 240, 0, 0, INT_MAX, INT_MAX},
        {0, 0, 320, 240, 100, 50, INT_MIN, INT_MIN},
        {0, 0, 320, 240, INT_MIN, INT_MIN, -1, -1},
        {0, 0, 320, 240, -INT_MAX, 0, INT_MAX, 10},
        {10, 10, 300, 220, INT_MAX, INT_MAX, INT_MIN, INT_MIN},
        {50, 40, 100, 80, INT_MIN, 5, INT_MAX, 5},
    };
    const uint16_t colour = 0xA5C3;
    // Each case runs with plain, negative and positive alpha, one for each branch of Combine.
    for (int32_t alpha : {0, -128, 100}) {
        for (const FillCase& c : cases) {
            // Each case starts from the same known picture, so writes outside the expected area
            // show up in the comparison.
            FillPattern();
            g_gp2xScreen.viewportX = c.vx;
            g_gp2xScreen.viewportY = c.vy;
            g_gp2xScreen.viewportWidth = c.vw;
            g_gp2xScreen.viewportHeight = c.vh;
            g_gp2xScreen.SetAlpha(static_cast<int16_t>(alpha));
            // The snapshot is taken after the viewport and alpha are set, so the reference starts
            // from exactly the pixels FillRect will see.
            std::vector<uint16_t> expected = Snapshot();
            ReferenceFill(expected, c, colour, alpha);
            g_gp2xScreen.FillRect(c.x, c.y, c.w, c.h, colour);
            ASSERT_EQ(Snapshot(), expected) << "alpha " << alpha << " rect " << c.x << "," << c.y << " " << c.w
                                            << "x" << c.h << " viewport " << c.vx << "," << c.vy;
        }
    }
}

// After Release, every drawing call must leave the back buffer's memory untouched and ReadPixel
// must give 0.
TEST_F(ScreenFixture, NothingIsDrawnWhileTheDisplayIsClosed) {
    g_gp2xScreen.Release();
    // The memory is read straight through FrameBuffer(kBackBufferPhys) rather than through the
    // screen's own pointer.
    std::vector<uint16_t> before(FrameBuffer(platform::kBackBufferPhys), FrameBuffer(platform::kBackBufferPhys) + kW * kH);
    g_gp2xScreen.FillRect(0, 0, 10, 10, 0xFFFF);
    g_gp2xScreen.DrawLine(0, 0, 10, 10, 0xFFFF);
    g_gp2xScreen.Clear();
    EXPECT_EQ(g_gp2xScreen.ReadPixel(0, 0), 0);
    EXPECT_EQ(std::vector<uint16_t>(FrameBuffer(platform::kBackBufferPhys), FrameBuffer(platform::kBackBufferPhys) + kW * kH),
              before);
}

// The walk as written, plotting every point on the screen.
std::vector<std::pair<int64_t, int64_t>> PlainLine(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t vx,
                                                   int64_t vy) {
    // A Bresenham walk in 64-bit arithmetic. For (0,0) to (3,1), x drives with e = -1: it plots
    // (0,0), then (1,0) with e = 1, then y steps and it plots (2,1) with e = -3, then (3,1). That
    // matches the first small case.
    std::vector<std::pair<int64_t, int64_t>> points;
    auto plot = [&](int64_t x, int64_t y) {
        // Adds the viewport corner and keeps only points on the 320 x 240 screen. Points off the
        // screen are still walked but never recorded.
        int64_t px = vx + x, py = vy + y;
        if (px >= 0 && px < 320 && py >= 0 && py < 240) points.emplace_back(px, py);
    };
    int64_t dx = x2 > x1 ? x2 - x1 : x1 - x2, dy = y2 > y1 ? y2 - y1 : y1 - y2;
    // sx and sy are -1, 0 or +1, the direction of each axis.
    int64_t sx = (x2 > x1) - (x2 < x1), sy = (y2 > y1) - (y2 < y1);
    int64_t x = x1, y = y1;
    // Equal ends give one point, so the loops below never see dx and dy both zero.
    if (dx == 0 && dy == 0) {
        plot(x, y);
    } else if (dx <= dy) {
        int64_t e = 2 * dx - dy;
        // dy + 1 points, both ends included. Because the test is dx <= dy, a 45 degree line is
        // driven by y.
        for (int64_t i = 0; i <= dy; ++i) {
            plot(x, y);
            if (e > 0) {
                x += sx;
                e += 2 * dx - 2 * dy;
            } else {
                e += 2 * dx;
            }
            y += sy;
        }
    } else {
        int64_t e = 2 * dy - dx;
        for (int64_t i = 0; i <= dx; ++i) {
            plot(x, y);
            if (e > 0) {
                y += sy;
                e += 2 * dy - 2 * dx;
            } else {
                e += 2 * dy;
            }
            x += sx;
        }
    }
    return points;
}

// The image is taken by value, so the caller's snapshot stays intact. A point listed twice is
// combined twice.
std::vector<uint16_t> Draw(const std::vector<std::pair<int64_t, int64_t>>& points, std::vector<uint16_t> image,
                           uint16_t colour, int32_t alpha) {
    for (auto [x, y] : points) {
        uint16_t& p = image[static_cast<size_t>(y * 320 + x)];
        p = Combine(p, colour, alpha);
    }
    return image;
}

TEST_F(ScreenFixture, DrawLineSmallCases) {
    struct Case {
        int32_t x1, y1, x2, y2;
        std::vector<std::pair<int64_t, int64_t>> points;
    };
    // The points are given by hand. The last two cases show that points off the screen are dropped
    // while the rest of the line is still drawn.
    const Case cases[] = {
        {0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
        {0, 0, 2, 2, {{0, 0}, {1, 1}, {2, 2}}},
        {5, 5, 5, 5, {{5, 5}}},
        {-2, 0, 1, 0, {{0, 0}, {1, 0}}},
        {318, 238, 321, 240, {{318, 238}, {319, 239}}},
    };
    for (const Case& c : cases) {
        FillPattern();
        // Alpha 0, so the expected result is a plain overwrite with 0xFFFF.
        std::vector<uint16_t> expected = Draw(c.points, Snapshot(), 0xFFFF, 0);
        g_gp2xScreen.DrawLine(c.x1, c.y1, c.x2, c.y2, 0xFFFF);
        ASSERT_EQ(Snapshot(), expected) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

TEST_F(ScreenFixture, DrawLineMatchesThePlainWalk) {
    // A fixed seed makes any failing line repeat on the next run.
    std::mt19937 random(99);
    // Gives a value spread over [-range, range]; with range 3000000 the lines can start millions
    // of pixels off the screen.
    auto coordinate = [&](int32_t range) { return static_cast<int32_t>(random() % (2 * range + 1)) - range; };
    for (int n = 0; n < 400; ++n) {
        // Short lines near the screen, and long ones that start far off it.
        const int32_t range = n < 300 ? 400 : 3000000;
        const int32_t x1 = coordinate(range), y1 = coordinate(range), x2 = coordinate(range), y2 = coordinate(range);
        // The viewport offsets and the negative alpha vary with n, so both cover a share of the
        // random lines.
        const int32_t vx = n % 3 == 0 ? 40 : 0, vy = n % 5 == 0 ? 30 : 0;
        const int32_t alpha = n % 4 == 0 ? -100 : 0;
        FillPattern();
        g_gp2xScreen.viewportX = vx;
        g_gp2xScreen.viewportY = vy;
        g_gp2xScreen.SetAlpha(static_cast<int16_t>(alpha));
        // PlainLine works in 64 bits, so the expected set stays exact even for the long lines.
        std::vector<uint16_t> expected = Draw(PlainLine(x1, y1, x2, y2, vx, vy), Snapshot(), 0x07E0, alpha);
        g_gp2xScreen.DrawLine(x1, y1, x2, y2, 0x07E0);
        ASSERT_EQ(Snapshot(), expected) << x1 << "," << y1 << " - " << x2 << "," << y2;
    }
}

TEST_F(ScreenFixture, DrawLineWithEndpointsAtTheIntegerLimits) {
    struct Case {
        int32_t x1, y1, x2, y2;
        std::set<std::pair<int64_t, int64_t>> points;
    };
    // A full row at y 120, a full column at x 7, and the 240 diagonal points (i, i).
    std::set<std::pair<int64_t, int64_t>> row, column, diagonal;
    for (int64_t x = 0; x < 320; ++x) row.insert({x, 120});
    for (int64_t y = 0; y < 240; ++y) column.insert({7, y});
    for (int64_t i = 0; i < 240; ++i) diagonal.insert({i, i});
    // INT_MIN + 1 is -INT_MAX, so those diagonal lines are symmetric about the origin and pass
    // exactly through each (i, i). The last two cases lie wholly off the screen and must draw
    // nothing.
    const Case cases[] = {
        {INT_MIN, 120, INT_MAX, 120, row},
        {INT_MAX, 120, INT_MIN, 120, row},
        {7, INT_MAX, 7, INT_MIN, column},
        {INT_MIN + 1, INT_MIN + 1, INT_MAX, INT_MAX, diagonal},
        {INT_MAX, INT_MAX, INT_MIN + 1, INT_MIN + 1, diagonal},
        {INT_MIN, INT_MIN, INT_MIN, INT_MAX, {}},
        {INT_MAX, 0, INT_MAX, 0, {}},
    };
    for (const Case& c : cases) {
        FillPattern();
        // The set is copied into the vector Draw takes, so each point is drawn once.
        std::vector<uint16_t> expected = Draw({c.points.begin(), c.points.end()}, Snapshot(), 0xFFFF, 0);
        g_gp2xScreen.DrawLine(c.x1, c.y1, c.x2, c.y2, 0xFFFF);
        ASSERT_EQ(Snapshot(), expected) << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
    }
}

TEST_F(ScreenFixture, ReadPixelUsesTheScreenNotTheViewport) {
    Back()[5 * 320 + 7] = 0x1357;
    Back()[239 * 320 + 319] = 0x2468;
    g_gp2xScreen.viewportX = 5;
    g_gp2xScreen.viewportY = 2;
    // Coordinates are moved by the viewport corner: (2, 3) reads screen pixel (7, 5). The bounds,
    // though, are the screen's, so (314, 237) reads (319, 239).
    EXPECT_EQ(g_gp2xScreen.ReadPixel(2, 3), 0x1357);
    EXPECT_EQ(g_gp2xScreen.ReadPixel(314, 237), 0x2468);
    // 315 + 5 = 320 and -6 + 5 = -1 both land off the screen, so they read 0.
    EXPECT_EQ(g_gp2xScreen.ReadPixel(315, 0), 0);
    EXPECT_EQ(g_gp2xScreen.ReadPixel(-6, 0), 0);
    EXPECT_EQ(g_gp2xScreen.ReadPixel(-5, -2), Back()[0]);
    // Adding the viewport corner to INT_MAX or INT_MIN must still land off the screen and read 0.
    EXPECT_EQ(g_gp2xScreen.ReadPixel(INT_MAX, 0), 0);
    EXPECT_EQ(g_gp2xScreen.ReadPixel(0, INT_MAX), 0);
    EXPECT_EQ(g_gp2xScreen.ReadPixel(INT_MIN, INT_MIN), 0);
}

TEST_F(ScreenFixture, FlipShowsTheDrawnFrameOnVerticalSync) {
    uint16_t* drawn = Back();
    uint16_t* shown = g_gp2xScreen.frontBuffer;
    const long presented = platform::PresentedFrameCount();
    // A nonzero alpha before flipping checks that Flip resets alpha to 0 and restores
    // WritePixelPlain.
    g_gp2xScreen.SetAlpha(-50);
    g_gp2xScreen.Flip();
    // The buffer that was being drawn is now shown, and the physical addresses of the two buffers
    // have traded places.
    EXPECT_EQ(ShownAddress(), platform::kBackBufferPhys);
    EXPECT_EQ(g_shownPhysAddress, platform::kBackBufferPhys);
    EXPECT_EQ(g_backPhysAddress, platform::kFrontBufferPhys);
    EXPECT_EQ(g_gp2xScreen.frontBuffer, drawn);
    EXPECT_EQ(g_gp2xScreen.backBuffer, shown);
    EXPECT_EQ(g_gp2xScreen.alpha, 0);
    EXPECT_EQ(g_gp2xScreen.pixelWriter, WritePixelPlain);
    EXPECT_EQ(platform::PresentedFrameCount(), presented + 1);

    // Blitter drawing now lands in the other buffer.
    g_gp2xScreen.FillRect(0, 0, 1, 1, 0xF00F);
    // shown is the old front buffer, now the target of FillRect.
    EXPECT_EQ(shown[0], 0xF00F);

    // Two flips in a row return to the buffer at 0x3101000.
    g_gp2xScreen.Flip();
    EXPECT_EQ(ShownAddress(), platform::kFrontBufferPhys);
    EXPECT_EQ(platform::PresentedFrameCount(), presented + 2);

    // After an even number of flips showing the primary buffer does nothing;
    // after an odd number it flips once.
    ShowPrimaryFrameBuffer();
    EXPECT_EQ(platform::PresentedFrameCount(), presented + 2);
    // One more flip leaves an odd count, so ShowPrimaryFrameBuffer flips once more. That makes two
    // new presented frames, four in all, and the front buffer is shown again.
    g_gp2xScreen.Flip();
    ShowPrimaryFrameBuffer();
    EXPECT_EQ(ShownAddress(), platform::kFrontBufferPhys);
    EXPECT_EQ(platform::PresentedFrameCount(), presented + 4);
}

// In portrait mode GetSize swaps width and height.
TEST_F(ScreenFixture, SizeAndRotation) {
    int32_t w = 0, h = 0;
    g_gp2xScreen.GetSize(&w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 240);
    g_gp2xScreen.portrait = 1;
    g_gp2xScreen.GetSize(&w, &h);
    EXPECT_EQ(w, 240);
    EXPECT_EQ(h, 320);

    std::vector<uint16_t> picture(kW * kH);
    // Each pixel holds its own index, cut to 16 bits, so its rotated position can be checked.
    // Indexes from 65536 up wrap the same way on both sides of the comparison.
    for (int i = 0; i < kW * kH; ++i) picture[i] = static_cast<uint16_t>(i);
    g_gp2xScreen.RotateToPortrait(picture.data());
    // The right edge becomes the top row: (x, y) goes to (y, 319 - x) of a
    // 240-wide picture.
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            // For example, (319, 0) lands at index 0 and (0, 0) at 319 * 240.
            ASSERT_EQ(picture[(319 - x) * 240 + y], static_cast<uint16_t>(y * 320 + x)) << x << "," << y;
        }
    }
}

// 239 and 240 give the same value. SetCpuClock(200) writes CpuPllValue(200) to register 0x0910.
TEST(CpuClockTest, PllValues) {
    EXPECT_EQ(CpuPllValue(200), 0x4904);
    EXPECT_EQ(CpuPllValue(239), 0x5904);
    EXPECT_EQ(CpuPllValue(240), 0x5904);
    SetCpuClock(200);
    EXPECT_EQ(SocRead16(0x0910), 0x4904);
}

// Each DestroyScreenGlobal prints "Cleaning up..." with no newline, even when the display is
// already closed.
TEST_F(ScreenFixture, TeardownRestoresTheClocks) {
    // Start from a closed display with known clock registers; open twice.
    ::testing::internal::CaptureStdout();
    DestroyScreenGlobal();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Cleaning up...");
    // Known values are written before opening, so it can be checked that teardown restores them.
    SocWrite16(0x0904, 0x1234);
    SocWrite16(0x090A, 0x0042);
    ::testing::internal::CaptureStdout();
    // After two openings, teardown must restore the values from before the first one, not those
    // the second one found.
    g_gp2xScreen.Open(320, 240, 0);
    g_gp2xScreen.Open(320, 240, 0);
    ::testing::internal::GetCapturedStdout();
    // Only bit 0x0400 is added: 0x1234 | 0x0400 = 0x1634.
    EXPECT_EQ(SocRead16(0x0904), 0x1634);
    EXPECT_EQ(SocRead16(0x090A), 0xFFFF);
    EXPECT_EQ(SocRead16(0x0910), 0x5904);

    ::testing::internal::CaptureStdout();
    DestroyScreenGlobal();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Cleaning up...");
    // 0x0904 and 0x090A get their earlier values back, while 0x0910 is set to 0x4904, the
    // CpuPllValue(200) value.
    EXPECT_EQ(SocRead16(0x0904), 0x1234);
    EXPECT_EQ(SocRead16(0x090A), 0x0042);
    EXPECT_EQ(SocRead16(0x0910), 0x4904);
    EXPECT_EQ(g_gp2xScreen.depthBuffer, nullptr);
    EXPECT_EQ(g_gp2xScreen.backBuffer, nullptr);
    EXPECT_EQ(GetUpperBase(), nullptr);

    // A second teardown touches no register.
    SocWrite16(0x0910, 0x1111);
    ::testing::internal::CaptureStdout();
    DestroyScreenGlobal();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Cleaning up...");
    // A teardown of a closed display leaves the value just written in 0x0910.
    EXPECT_EQ(SocRead16(0x0910), 0x1111);
}

// Opening the screen must arrange for cleanup at normal exit. The pattern needs "Cleaning up..."
// right after the program's last text and at the very end of the output; the "|" marks the
// boundary and is escaped in the pattern.
TEST(ScreenExitTest, CleaningUpIsTheLastOutput) {
    // The child's standard output goes to its standard error, which the
    // expectation reads.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            g_gp2xScreen.Open(320, 240, 0);
            std::fputs("end of program|", stdout);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "end of program\\|Cleaning up\\.\\.\\.$");
}

}  // namespace
