/*
 * Programs the blitter through its registers. Each public operation writes its registers first,
 * then RunOperation waits for idle, starts it, waits for it to end and runs Settle, a fixed 32 x 1
 * operation on the front buffer. Fills and copies write to the back buffer at g_backPhysAddress.
 * The start bit must be written only after every register of the operation.
 */
#include "gfx2d/Blitter.h"

#include "gfx2d/Gp2xScreen.h"
#include "platform/DeviceCatalogue.h"
#include "platform/Registers.h"

namespace {

using platform::BlitRead32;
using platform::BlitWrite32;
using platform::kBlitBackground;
using platform::kBlitDstAddress;
using platform::kBlitDstControl;
using platform::kBlitDstStride;
using platform::kBlitForeground;
using platform::kBlitOddPixelFlag;
using platform::kBlitPatternControl;
using platform::kBlitRasterOp;
using platform::kBlitRun;
using platform::kBlitSize;
using platform::kBlitSrcAddress;
using platform::kBlitSrcControl;
using platform::kBlitSrcStride;
using platform::kFrameRowBytes;
using platform::kFrontBufferPhys;

// An address into the picture and the bit-4 control flag of its low half-word:
// the blitter takes addresses in words, so a pixel that starts at byte 2 of a
// word is flagged. The flag comes from the unrounded byte address, which also
// holds for pictures whose rows are 2 mod 4 bytes long.
struct BlitAddress {
    uint32_t word;
    uint32_t flag;
};

BlitAddress AddressOf(uint32_t basePhys, int32_t x, int32_t y, int64_t strideBytes) {
    // The byte address is base + y x stride + x x 2, at 2 bytes per pixel. For example, base
    // 0x1000 with x 3 and y 0 gives 0x1006: word 0x1004, with the flag set because bit 1 is on.
    uint64_t byteAddress = static_cast<uint64_t>(int64_t{basePhys} + int64_t{y} * strideBytes + int64_t{x} * 2);
    uint32_t address = static_cast<uint32_t>(byteAddress);
    return {address & ~3u, (address & 2u) ? kBlitOddPixelFlag : 0u};
}

uint32_t SizeWord(int32_t w, int32_t h) {
    // Width goes in the low half and height in the high half; for example, 320 x 240 packs to
    // 0x00F00140.
    return static_cast<uint32_t>(w) + (static_cast<uint32_t>(h) << 16);
}

void Run() {
    // Writes the start bit, then busy-waits until bit 0 of the run register clears.
    BlitWrite32(kBlitRun, 1);
    WaitBlitterIdle();
}

void Settle() {
    // Settle writes its own control, address, stride, pattern, colours, size and raster op before
    // running.
    BlitWrite32(kBlitDstControl, 0x60);
    BlitWrite32(kBlitDstAddress, kFrontBufferPhys);
    BlitWrite32(kBlitDstStride, 4);
    BlitWrite32(kBlitSrcControl, 0x120);
    BlitWrite32(kBlitPatternControl, 0x30);
    BlitWrite32(kBlitForeground, 0xFFFFFFFF);
    BlitWrite32(kBlitBackground, 0xFFFFFFFF);
    BlitWrite32(kBlitSize, 32 + (1u << 16));
    BlitWrite32(kBlitRasterOp, 0x7AA);
    Run();
}

// Once an operation's registers are written: wait for the blitter, start the
// operation, wait for its end, then run the settle operation.
void RunOperation() {
    // The first wait covers an operation still running from an earlier call before the start bit
    // is written.
    WaitBlitterIdle();
    Run();
    Settle();
}

// This is shared by both copies; each caller writes its own raster op afterwards, before
// RunOperation.
void WriteCopyRegisters(uint32_t srcPhys, int32_t sx, int32_t sy, int32_t srcStride, int32_t dx, int32_t dy,
                        int32_t w, int32_t h) {
    BlitAddress dst = AddressOf(g_backPhysAddress, dx, dy, kFrameRowBytes);
    BlitAddress src = AddressOf(srcPhys, sx, sy, srcStride);
    BlitWrite32(kBlitDstControl, 0x20 + dst.flag);
    BlitWrite32(kBlitDstAddress, dst.word);
    BlitWrite32(kBlitDstStride, kFrameRowBytes);
    BlitWrite32(kBlitSrcControl, 0x1A0 + src.flag);
    BlitWrite32(kBlitSrcAddress, src.word);
    // The source stride comes from the caller; the destination stride is always kFrameRowBytes.
    BlitWrite32(kBlitSrcStride, static_cast<uint32_t>(srcStride));
    BlitWrite32(kBlitPatternControl, 0);
    BlitWrite32(kBlitSize, SizeWord(w, h));
}

}  // namespace

void WaitBlitterIdle() {
    // Busy-waits with no timeout.
    while (BlitRead32(kBlitRun) & 1u) {
    }
}

void WaitBlitter() {
    WaitBlitterIdle();
    Settle();
}

void BlitterFillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
    BlitAddress dst = AddressOf(g_backPhysAddress, x, y, kFrameRowBytes);
    BlitWrite32(kBlitDstControl, 0x20 + dst.flag);
    BlitWrite32(kBlitDstAddress, dst.word);
    BlitWrite32(kBlitDstStride, kFrameRowBytes);
    // A fill reads no source; the colour goes into both the foreground and background pattern
    // registers.
    BlitWrite32(kBlitSrcControl, 0);
    BlitWrite32(kBlitPatternControl, 0x30);
    BlitWrite32(kBlitForeground, colour);
    BlitWrite32(kBlitBackground, colour);
    BlitWrite32(kBlitSize, SizeWord(w, h));
    BlitWrite32(kBlitRasterOp, 0x7F0);
    RunOperation();
}

void BlitterCopy(uint32_t srcPhys, int32_t sx, int32_t sy, int32_t srcStride, int32_t dx, int32_t dy, int32_t w,
                 int32_t h) {
    WriteCopyRegisters(srcPhys, sx, sy, srcStride, dx, dy, w, h);
    BlitWrite32(kBlitRasterOp, 0x7CC);
    RunOperation();
}

void BlitterCopyKeyed(uint32_t srcPhys, int32_t sx, int32_t sy, int32_t srcStride, int32_t dx, int32_t dy,
                      int32_t w, int32_t h, uint16_t key) {
    WriteCopyRegisters(srcPhys, sx, sy, srcStride, dx, dy, w, h);
    // The key colour is placed in the upper 16 bits of the raster-op word.
    BlitWrite32(kBlitRasterOp, 0xFCC + (uint32_t{key} << 16));
    RunOperation();
}

void BlitterClear() {
    BlitWrite32(kBlitDstControl, 0x20);
    // The clear starts at the back buffer's base with no half-word flag and covers the full screen
    // size.
    BlitWrite32(kBlitDstAddress, g_backPhysAddress);
    BlitWrite32(kBlitDstStride, kFrameRowBytes);
    BlitWrite32(kBlitPatternControl, 0x30);
    BlitWrite32(kBlitForeground, 0);
    BlitWrite32(kBlitBackground, 0);
    BlitWrite32(kBlitSize, SizeWord(platform::kScreenWidth, platform::kScreenHeight));
    BlitWrite32(kBlitRasterOp, 0x3F0);
    RunOperation();
}

void BlitterStartupKick() {
    // This 8 x 1 operation on the front buffer runs without the settle operation that follows the
    // other operations.
    BlitWrite32(kBlitDstControl, 0x60);
    BlitWrite32(kBlitDstAddress, kFrontBufferPhys);
    BlitWrite32(kBlitSrcControl, 0x100);
    BlitWrite32(kBlitPatternControl, 0);
    BlitWrite32(kBlitSize, 8 + (1u << 16));
    BlitWrite32(kBlitRasterOp, 0x3AA);
    Run();
}
