// The blitter driver and the board's blitter are written from the same table
// of register values; these tests hold both against plain pixel loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "ScreenFixture.h"
#include "gfx2d/Blitter.h"
#include "gfx2d/UpperMemory.h"
#include "platform/DeviceCatalogue.h"

namespace {

class BlitterTest : public ScreenFixture {
protected:
    // A picture of width x height pixels in upper memory, every pixel random
    // and about a quarter of them the key.
    uint16_t* MakePicture(int32_t width, int32_t height, uint16_t key, uint32_t seed) {
        auto* p = static_cast<uint16_t*>(UpperMalloc(static_cast<uint32_t>(width * height * 2)));
        EXPECT_NE(p, nullptr);
        std::mt19937 random(seed);
        for (int32_t i = 0; i < width * height; ++i) {
            p[i] = random() % 4 == 0 ? key : static_cast<uint16_t>(random());
        }
        return p;
    }

    // The back buffer compared with expected at once, naming the first pixel
    // that differs.
    ::testing::AssertionResult BackIs(const std::vector<uint16_t>& expected) {
        if (std::memcmp(Back(), expected.data(), expected.size() * sizeof(uint16_t)) == 0) {
            return ::testing::AssertionSuccess();
        }
        size_t i = 0;
        while (Back()[i] == expected[i]) ++i;
        return ::testing::AssertionFailure() << "pixel (" << i % kW << ", " << i / kW << ") is " << Back()[i]
                                             << ", expected " << expected[i];
    }
};

TEST_F(BlitterTest, FillMatchesAPlainLoop) {
    const int32_t xs[] = {0, 1, 2, 3, 158, 317, 319};
    const int32_t widths[] = {1, 2, 3, 4, 5, 17, 64, 320};
    for (int32_t x : xs) {
        for (int32_t w : widths) {
            if (x + w > kW) continue;
            for (auto [y, h] : {std::pair{0, 1}, {1, 3}, {117, 6}, {230, 10}}) {
                FillPattern();
                std::vector<uint16_t> expected = Snapshot();
                for (int32_t r = y; r < y + h; ++r)
                    for (int32_t c = x; c < x + w; ++c) expected[r * kW + c] = 0x5AA5;
                BlitterFillRect(x, y, w, h, 0x5AA5);
                ASSERT_EQ(Snapshot(), expected) << x << "," << y << " " << w << "x" << h;
            }
        }
    }
}

TEST_F(BlitterTest, CopyAndKeyedCopyMatchAPlainLoop) {
    const uint16_t key = 0xF810;
    // After every blit the whole screen is compared; then the rows a blit
    // may change are put back to the pattern, so each starts from it.
    const std::vector<uint16_t> pattern = Snapshot();
    std::vector<uint16_t> expected = pattern;
    // Odd widths make rows 2 mod 4 bytes long, so the half-word position of a
    // source pixel depends on its row as well as its column.
    for (int32_t width : {1, 2, 3, 5, 8, 17, 64, 65}) {
        const int32_t height = 7;
        uint16_t* picture = MakePicture(width, height, key, static_cast<uint32_t>(width));
        const uint32_t phys = UpperVirtToPhys(picture);
        for (int32_t sx = 0; sx < width; sx += (width > 8 ? 3 : 1)) {
            for (int32_t sy : {0, 1, 2, 5}) {
                for (int32_t dx : {0, 1, 2, 3, 301}) {
                    for (int32_t w : {1, 2, 3, width - sx}) {
                        if (w <= 0 || sx + w > width || dx + w > kW) continue;
                        for (bool keyed : {false, true}) {
                            const int32_t h = height - sy, dy = 3 + sy;
                            for (int32_t r = 0; r < h; ++r) {
                                for (int32_t c = 0; c < w; ++c) {
                                    const uint16_t s = picture[(sy + r) * width + sx + c];
                                    if (!keyed || s != key) expected[(dy + r) * kW + dx + c] = s;
                                }
                            }
                            if (keyed) BlitterCopyKeyed(phys, sx, sy, width * 2, dx, dy, w, h, key);
                            else BlitterCopy(phys, sx, sy, width * 2, dx, dy, w, h);
                            ASSERT_TRUE(BackIs(expected))
                                << "width " << width << " src " << sx << "," << sy << " dst " << dx << "," << dy
                                << " " << w << "x" << h << (keyed ? " keyed" : "");
                            const size_t rows = static_cast<size_t>(dy) * kW, count = static_cast<size_t>(h) * kW;
                            std::copy_n(pattern.begin() + rows, count, Back() + rows);
                            std::copy_n(pattern.begin() + rows, count, expected.begin() + rows);
                        }
                    }
                }
            }
        }
        UpperFree(picture);
    }
}

TEST_F(BlitterTest, CopyFromTheShownBuffer) {
    // A copy may take the other frame buffer as its source.
    uint16_t* front = g_gp2xScreen.frontBuffer;
    for (int i = 0; i < kW * kH; ++i) front[i] = static_cast<uint16_t>(i * 7);
    FillPattern();
    std::vector<uint16_t> expected = Snapshot();
    for (int r = 0; r < 20; ++r)
        for (int c = 0; c < 33; ++c) expected[(100 + r) * kW + 50 + c] = front[(10 + r) * kW + 5 + c];
    BlitterCopy(platform::kFrontBufferPhys, 5, 10, 640, 50, 100, 33, 20);
    EXPECT_EQ(Snapshot(), expected);
}

TEST_F(BlitterTest, ClearAndWaitLeaveEverythingElse) {
    FillPattern();
    uint16_t* front = g_gp2xScreen.frontBuffer;
    for (int i = 0; i < kW * kH; ++i) front[i] = 0x4321;
    WaitBlitter();
    BlitterStartupKick();
    for (int i = 0; i < kW * kH; ++i) ASSERT_EQ(Back()[i], PatternAt(i)) << i;
    for (int i = 0; i < kW * kH; ++i) ASSERT_EQ(front[i], 0x4321) << i;
    BlitterClear();
    for (int i = 0; i < kW * kH; ++i) ASSERT_EQ(Back()[i], 0) << i;
}

}  // namespace
