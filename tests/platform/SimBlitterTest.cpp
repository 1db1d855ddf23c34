// The board's blitter driven through its registers, held against plain loops.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/PhysicalMemory.h"
#include "platform/Registers.h"
#include "platform/pc/SimBlitter.h"

namespace {

using platform::BlitRead32;
using platform::BlitWrite32;

// The screen is 320×240 pixels of 16 bits, 640 bytes to a row, as SetUp and Fill use it.
constexpr uint32_t kScreen = 0x3381000;
constexpr uint32_t kPicture = 0x2100000;  // somewhere in upper memory

// Maps count 16-bit pixels at a physical address, so the test can seed and read the memory the
// blitter works on.
uint16_t* Pixels(uint32_t phys, uint32_t count) {
    return reinterpret_cast<uint16_t*>(platform::PhysMap(phys, count * 2));
}

class SimBlitterTest : public ::testing::Test {
protected:
    // Strict mode makes faults abort, which the death test needs. Distinct patterns make any
    // misplaced pixel show: every fifth picture pixel is 0xF810, the colour the keyed copy skips.
    // CopiesHonourHalfWordAddresses calls this again to reset each case.
    void SetUp() override {
        platform::SetBlitterStrict(true);
        screen = Pixels(kScreen, 320 * 240);
        for (int i = 0; i < 320 * 240; ++i) screen[i] = static_cast<uint16_t>(i * 31);
        picture = Pixels(kPicture, 64 * 64);
        for (int i = 0; i < 64 * 64; ++i) picture[i] = static_cast<uint16_t>(i % 5 == 0 ? 0xF810 : 0x8000 + i);
    }
    std::vector<uint16_t> Screen() const { return std::vector<uint16_t>(screen, screen + 320 * 240); }

    // The fill operation of the driver's table at a byte address.
    static void Fill(uint32_t byteAddress, uint32_t w, uint32_t h, uint16_t colour) {
        // Bit 4 of register 0x00 marks a destination at 2 mod 4, while 0x04 takes the word-aligned
        // address. For kScreen+6414 the low bits are 2, so 0x00 gets 0x30 and 0x04 gets the
        // address minus 2.
        BlitWrite32(0x00, 0x20 + ((byteAddress & 2) << 3));
        BlitWrite32(0x04, byteAddress & ~3u);
        BlitWrite32(0x08, 640);
        // 0x0C is zero because a fill has no source.
        BlitWrite32(0x0C, 0);
        BlitWrite32(0x20, 0x30);
        BlitWrite32(0x24, colour);
        BlitWrite32(0x28, colour);
        // Width goes in the low half and height in the high half: 5 by 3 becomes 0x30005.
        BlitWrite32(0x2C, w + (h << 16));
        BlitWrite32(0x30, 0x7F0);
        // Writing 1 starts the operation. The next test reads bit 0 as clear at once, so the board
        // finishes before the write returns.
        BlitWrite32(0x34, 1);
    }
    static void Copy(uint32_t dst, uint32_t src, uint32_t srcStride, uint32_t w, uint32_t h, uint32_t rop) {
        BlitWrite32(0x00, 0x20 + ((dst & 2) << 3));
        BlitWrite32(0x04, dst & ~3u);
        BlitWrite32(0x08, 640);
        // Source setup mirrors the destination: 0x1A0 plus the same half-word bit, then the
        // aligned source address and its stride in bytes.
        BlitWrite32(0x0C, 0x1A0 + ((src & 2) << 3));
        BlitWrite32(0x10, src & ~3u);
        BlitWrite32(0x14, srcStride);
        BlitWrite32(0x20, 0);
        BlitWrite32(0x2C, w + (h << 16));
        BlitWrite32(0x30, rop);
        BlitWrite32(0x34, 1);
    }

    uint16_t* screen = nullptr;
    uint16_t* picture = nullptr;
};

TEST_F(SimBlitterTest, RegistersAndIdleFlag) {
    BlitWrite32(0x24, 0x12345678);
    EXPECT_EQ(BlitRead32(0x24), 0x12345678u);
    Fill(kScreen, 1, 1, 0);
    // The idle flag is clear right after the start write.
    EXPECT_EQ(BlitRead32(0x34) & 1, 0u);
}

TEST_F(SimBlitterTest, FillIgnoresStaleSourceRegisters) {
    // Leftover source address and stride must not affect a fill.
    BlitWrite32(0x10, 0xFFFFFFF0);
    BlitWrite32(0x14, 0x7FFFFFFF);
    std::vector<uint16_t> expected = Screen();
    for (int r = 10; r < 13; ++r)
        for (int c = 7; c < 12; ++c) expected[r * 320 + c] = 0xBEEF;
    Fill(kScreen + 10 * 640 + 7 * 2, 5, 3, 0xBEEF);
    EXPECT_EQ(Screen(), expected);
}

TEST_F(SimBlitterTest, CopiesHonourHalfWordAddresses) {
    // 0x7CC copies every pixel. 0xFCC with 0xF810 in the high half leaves destination pixels alone
    // wherever the source holds 0xF810.
    const uint32_t rops[] = {0x7CC, 0xFCC + (0xF810u << 16)};
    for (uint32_t rop : rops) {
        // Even and odd pixel offsets on both sides exercise every half-word alignment.
        for (uint32_t sx : {0u, 1u, 2u}) {
            for (uint32_t dx : {0u, 1u, 5u}) {
                SetUp();
                std::vector<uint16_t> expected = Screen();
                for (uint32_t r = 0; r < 4; ++r) {
                    for (uint32_t c = 0; c < 9; ++c) {
                        const uint16_t s = picture[(2 + r) * 63 + sx + c];
                        if (rop == 0x7CC || s != 0xF810) expected[(20 + r) * 320 + dx + c] = s;
                    }
                }
                // Rows of 63 pixels: 126 bytes, 2 mod 4.
                Copy(kScreen + 20 * 640 + dx * 2, kPicture + 2 * 126 + sx * 2, 126, 9, 4, rop);
                ASSERT_EQ(Screen(), expected) << std::hex << rop << std::dec << " sx " << sx << " dx " << dx;
            }
        }
    }
}

// Operation 0x60 with raster operation 0x7AA must leave the screen untouched.
TEST_F(SimBlitterTest, LeaveOperationsChangeNothing) {
    std::vector<uint16_t> before = Screen();
    BlitWrite32(0x00, 0x60);
    BlitWrite32(0x04, 0x3101000);
    BlitWrite32(0x2C, 32 + (1 << 16));
    BlitWrite32(0x30, 0x7AA);
    BlitWrite32(0x34, 1);
    EXPECT_EQ(Screen(), before);
}

TEST_F(SimBlitterTest, StrictChecksStopFaultyOperations) {
    // In order: columns 310 to 329 pass the 320-pixel row, and rows 239 to 240 pass the last row.
    // Then an address outside the bank, and 8 bytes from 0x3FFFFFC that cross 0x4000000. Then a
    // read past the same end, and raster operation 0x766.
    EXPECT_DEATH(Fill(kScreen + 5 * 640 + 310 * 2, 20, 1, 0), "write past the end of a screen row");
    EXPECT_DEATH(Fill(kScreen + 239 * 640, 10, 2, 0), "write across the edge of a frame buffer");
    EXPECT_DEATH(Fill(0x1000000, 4, 4, 0), "write outside the memory bank");
    EXPECT_DEATH(Fill(0x3FFFFFC, 4, 1, 0), "write outside the memory bank");
    EXPECT_DEATH(Copy(kScreen, 0x3FFFFF8, 8, 8, 1, 0x7CC), "read outside the memory bank");
    EXPECT_DEATH(Copy(kScreen, kPicture, 128, 4, 1, 0x766), "unknown operation");
}

// Without strict mode, faulty operations are dropped with a stderr message.
TEST_F(SimBlitterTest, LenientModeDropsOnlyWhatLeavesTheBank) {
    platform::SetBlitterStrict(false);
    std::vector<uint16_t> expected = Screen();
    ::testing::internal::CaptureStderr();
    Fill(0x3FFFFFC, 4, 1, 0);
    Copy(kScreen, 0x3FFFFF8, 8, 8, 1, 0x7CC);
    Copy(kScreen, kPicture, 128, 4, 1, 0x766);
    EXPECT_EQ(Screen(), expected);
    // A row that runs on into the next screen row stays in the bank: the
    // hardware would draw it, and so does the board.
    for (int c = 310; c < 330; ++c) expected[5 * 320 + c] = 0x1111;
    Fill(kScreen + 5 * 640 + 310 * 2, 20, 1, 0x1111);
    std::string messages = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Screen(), expected);
    EXPECT_NE(messages.find("write outside the memory bank"), std::string::npos) << messages;
    EXPECT_NE(messages.find("read outside the memory bank"), std::string::npos) << messages;
    EXPECT_NE(messages.find("unknown raster operation"), std::string::npos) << messages;
    // Strict mode is global state and SetUp does not reset it for the next fixture, so it is set
    // back here.
    platform::SetBlitterStrict(true);
}

}  // namespace
