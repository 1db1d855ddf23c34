/*
 * Drives the GP2X display through SoC registers and two physically mapped RGB565 frame buffers.
 * Open saves the clock-enable registers the first time, maps both buffers, sets the PLL and the
 * display start registers, clears the back buffer with the blitter, and gives the back buffer and
 * an upper-memory depth buffer to RenderContext. Flip swaps the buffer pointers together with
 * their physical addresses, waits for the blitter and the rising vertical-sync edge, and then
 * points the display at the new shown buffer. Drawing adds the viewport offset and writes pixels
 * through the pixelWriter that SetAlpha picks. Teardown restores the saved clocks and closes upper
 * memory.
 */
#include "gfx2d/Gp2xScreen.h"

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "core/StaticOrder.h"
#include "gfx2d/Blitter.h"
#include "gfx2d/CpuClock.h"
#include "gfx2d/UpperMemory.h"
#include "gl/RenderContext.h"
#include "platform/DeviceCatalogue.h"
#include "platform/PhysicalMemory.h"
#include "platform/Registers.h"

using platform::kBackBufferPhys;
using platform::kFrontBufferPhys;
using platform::SocRead16;
using platform::SocWrite16;

// Built before the runtime's other static objects and destroyed after them
// (its teardown prints the last output); the display's place in the static
// order.
Gp2xScreen g_gp2xScreen GP2X_STATIC_ORDER(kStaticOrderDisplay);
// These two swap on every flip; after Open the back buffer is kBackBufferPhys and the shown buffer
// is kFrontBufferPhys.
uint32_t g_backPhysAddress = kBackBufferPhys;
uint32_t g_shownPhysAddress = kFrontBufferPhys;

namespace {

using platform::kRegClockEnable0;
using platform::kRegClockEnable1;
using platform::kRegCpuPll;
using platform::kRegDisplayStartHigh;
using platform::kRegDisplayStartLow;
using platform::kRegDisplayStartSecondHigh;
using platform::kRegDisplayStartSecondLow;
using platform::kRegPinLevels;
using platform::kVerticalSyncBit;

constexpr int32_t kMaxWidth = platform::kScreenWidth;
constexpr int32_t kMaxHeight = platform::kScreenHeight;

// FlipFrameBuffers and the register restore in Teardown run only while this is set.
bool g_displayOpened = false;
bool g_clocksSaved = false;
uint16_t g_savedClock0 = 0;
uint16_t g_savedClock1 = 0;
// The back buffer is mapped once and the mapping is reused each time Open is called again.
uint16_t* g_backMapping = nullptr;
// RotateToPortrait uses this as scratch only at the full screen size.
uint16_t g_rotationScratch[kMaxWidth * kMaxHeight];

// The display starts with portrait set, no buffers, a zero size, and the plain pixel writer, so
// IsOpen stays false until Open runs.
void SetInitialState(Gp2xScreen& s) {
    s.portrait = 1;
    s.alpha = 0;
    s.frontBuffer = nullptr;
    s.width = 0;
    s.height = 0;
    s.viewportX = s.viewportY = s.viewportWidth = s.viewportHeight = 0;
    s.backBuffer = nullptr;
    s.depthBuffer = nullptr;
    s.pixelWriter = WritePixelPlain;
}

// Maps kFrameBufferBytes of physical memory at phys and reads it as RGB565 pixels.
uint16_t* MapFrameBuffer(uint32_t phys) {
    return reinterpret_cast<uint16_t*>(platform::PhysMap(phys, platform::kFrameBufferBytes));
}

// Where the line walk stands after its first `first` steps: the minor steps
// taken, ceil((2 minor first - major) / (2 major)), and the error term then.
// The products would pass 64 bits for far-away lines, so first is split by
// major (minor <= major < 2^32 keeps minor * r below 2^64).
struct WalkPosition {
    int64_t minorSteps;
    int64_t error;
};

// Requires major > 0. Example: major = 4, minor = 1, first = 3 gives q = 0, r = 3, b = 3, carry =
// 9 / 8 = 1, so 1 minor step and error 2 - 4 + 2 * (3 - 4) = -4. Three steps of the plain walk
// from error -2 give the same values: -2 to 0, 0 to 2, then 2 > 0 takes the minor step and gives
// -4.
WalkPosition SkipSteps(uint64_t major, uint64_t minor, uint64_t first) {
    const uint64_t q = first / major, r = first % major;
    const uint64_t x = minor * r;
    const uint64_t a = x / major, b = x % major;
    const uint64_t carry = (2 * b + major - 1) / (2 * major);  // 0 or 1
    return {static_cast<int64_t>(minor * q + a + carry),
            static_cast<int64_t>(2 * minor) - static_cast<int64_t>(major) +
                2 * (static_cast<int64_t>(b) - static_cast<int64_t>(major * carry))};
}

}  // namespace

Gp2xScreen::Gp2xScreen() { SetInitialState(*this); }

// The exit-time cleanup runs from this static object's destructor.
Gp2xScreen::~Gp2xScreen() { Teardown(); }

// Resets the fields only; it maps nothing and writes no registers.
void InitScreenGlobal() { SetInitialState(g_gp2xScreen); }

void DestroyScreenGlobal() { g_gp2xScreen.Teardown(); }

void Gp2xScreen::Open(int32_t w, int32_t h, uint8_t portraitFlag) {
    // Upper memory is set up before the old depth buffer is returned to it and a new one is taken
    // from it.
    InitUpperMemory();
    if (depthBuffer) {
        UpperFree(depthBuffer);
        depthBuffer = nullptr;
    }
    // Clearing backBuffer keeps IsOpen false until the buffers are mapped again.
    backBuffer = nullptr;

    // The frame buffers, strides and the clear are made for 320 x 240; a
    // larger size would draw past the buffers.
    portrait = portraitFlag;
    width = std::clamp(w, 0, kMaxWidth);
    height = std::clamp(h, 0, kMaxHeight);
    viewportX = 0;
    viewportY = 0;
    // The viewport is reset to cover the whole clamped screen.
    viewportWidth = width;
    viewportHeight = height;
    frontBuffer = nullptr;

    std::printf("Got blitter at: %p\n", platform::BlitterBlockAddress());

    // Only the first opening saves the clock enables, so that the teardown
    // restores what the system had before the program.
    if (!g_clocksSaved) {
        g_savedClock0 = SocRead16(kRegClockEnable0);
        g_savedClock1 = SocRead16(kRegClockEnable1);
        g_clocksSaved = true;
    }
    // Sets every bit of the second clock-enable register, and sets bit 0x0400 of the first while
    // keeping its other bits.
    SocWrite16(kRegClockEnable1, 0xFFFF);
    SocWrite16(kRegClockEnable0, SocRead16(kRegClockEnable0) | 0x0400);

    frontBuffer = MapFrameBuffer(kFrontBufferPhys);
    if (!g_backMapping) g_backMapping = MapFrameBuffer(kBackBufferPhys);

    // This is the PLL value CpuPllValue gives for 239 MHz.
    SocWrite16(kRegCpuPll, 0x5904);

    SocWrite16(kRegDisplayStartLow, 0x1000);
    // Each second display-start register is given the value of the first by reading that value
    // back.
    SocWrite16(kRegDisplayStartSecondLow, SocRead16(kRegDisplayStartLow));
    SocWrite16(kRegDisplayStartHigh, 0x0310);
    SocWrite16(kRegDisplayStartSecondHigh, SocRead16(kRegDisplayStartHigh));

    // These are reset so that the shown buffer is kFrontBufferPhys again, which is the state
    // ShowPrimaryFrameBuffer checks for.
    g_backPhysAddress = kBackBufferPhys;
    g_shownPhysAddress = kFrontBufferPhys;
    g_displayOpened = true;

    BlitterStartupKick();
    // backBuffer must be set before Clear, because Clear does nothing while IsOpen is false.
    backBuffer = g_backMapping;

    Clear();
    std::printf("BackBuffer is %p (virtual)\n", static_cast<void*>(backBuffer));

    // Two bytes per pixel, so 320 x 240 takes 153600 bytes.
    depthBuffer = static_cast<uint16_t*>(UpperMalloc(static_cast<uint32_t>(width) * static_cast<uint32_t>(height) * 2));
    // width is passed as the row stride of both buffers.
    RenderContext::Reset(backBuffer, depthBuffer, width);
}

// Does nothing before Open. Otherwise it swaps the buffers, so the old back buffer becomes the one
// shown.
void FlipFrameBuffers() {
    if (!g_displayOpened) return;
    Gp2xScreen& s = g_gp2xScreen;
    // The addresses and the mapped pointers are swapped together so that g_shownPhysAddress always
    // names the memory behind frontBuffer.
    std::swap(g_backPhysAddress, g_shownPhysAddress);
    std::swap(s.frontBuffer, s.backBuffer);
    // Pending blitter work is finished before the display start registers change.
    WaitBlitterIdle();
    // The flip happens on the rising edge of the vertical-sync signal.
    while (SocRead16(kRegPinLevels) & kVerticalSyncBit) {
    }
    while (!(SocRead16(kRegPinLevels) & kVerticalSyncBit)) {
    }
    // The display start is written as its low 16 bits and then its high 16 bits.
    SocWrite16(kRegDisplayStartLow, static_cast<uint16_t>(g_shownPhysAddress & 0xFFFF));
    SocWrite16(kRegDisplayStartHigh, static_cast<uint16_t>(g_shownPhysAddress >> 16));
}

void ShowPrimaryFrameBuffer() {
    // There are only two buffers, so one flip is enough to show the primary buffer.
    if (g_shownPhysAddress == kFrontBufferPhys) return;
    FlipFrameBuffers();
}

void Gp2xScreen::Flip() {
    FlipFrameBuffers();
    // After the swap, backBuffer is the buffer that was shown before, so GL rendering is pointed
    // at it.
    RenderContext::SetRenderTarget(backBuffer, depthBuffer);
    pixelWriter = WritePixelPlain;
    alpha = 0;
}

void Gp2xScreen::Clear() {
    if (!IsOpen()) return;
    BlitterClear();
}

void Gp2xScreen::SetAlpha(int16_t a) {
    // Clamps the alpha: -300 and -256 become -255, and 300 becomes 255. The sign then picks the
    // writer: 0 writes plainly, a positive value adds, and a negative value blends.
    if (a <= -256) alpha = -255;
    else if (a >= 255) alpha = 255;
    else alpha = a;
    if (alpha == 0) pixelWriter = WritePixelPlain;
    else if (alpha > 0) pixelWriter = WritePixelAdd;
    else pixelWriter = WritePixelBlend;
}

void Gp2xScreen::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
    if (!IsOpen()) return;
    // 64-bit values keep the offset and clipping sums from overflowing.
    int64_t left = x, top = y, cw = w, ch = h;
    // A negative size starts the rectangle at the far corner; for example, x = 10 and w = -4 give
    // left 6 and cw 4.
    if (cw < 0) {
        left += cw;
        cw = -cw;
    }
    if (ch < 0) {
        top += ch;
        ch = -ch;
    }
    // Clips against the viewport's left and top edges while still in viewport coordinates.
    if (left < 0) {
        cw += left;
        left = 0;
    }
    if (top < 0) {
        ch += top;
        top = 0;
    }
    // Moves the rectangle to screen coordinates and clips its right and bottom edges to the
    // viewport.
    left += viewportX;
    top += viewportY;
    const int64_t right = int64_t{viewportX} + viewportWidth;
    const int64_t bottom = int64_t{viewportY} + viewportHeight;
    if (left + cw > right) cw = right - left;
    if (top + ch > bottom) ch = bottom - top;
    // The viewport is kept inside the screen by its owner; the buffer's own
    // edges are enforced here all the same.
    if (left < 0) {
        cw += left;
        left = 0;
    }
    if (top < 0) {
        ch += top;
        top = 0;
    }
    if (left + cw > width) cw = width - left;
    if (top + ch > height) ch = height - top;
    // Nothing is left after clipping.
    if (cw <= 0 || ch <= 0) return;

    const int32_t l = static_cast<int32_t>(left), t = static_cast<int32_t>(top);
    const int32_t n = static_cast<int32_t>(cw), rows = static_cast<int32_t>(ch);
    // With alpha 0 the blitter fills the rectangle. Any other alpha goes pixel by pixel through
    // the writer so that the add or blend takes effect.
    if (alpha == 0) {
        BlitterFillRect(l, t, n, rows, colour);
        return;
    }
    const PixelWriter write = pixelWriter;
    for (int32_t r = 0; r < rows; ++r) {
        // Rows are width pixels apart in the back buffer.
        uint16_t* p = backBuffer + static_cast<ptrdiff_t>(t + r) * width + l;
        int32_t i = 0;
        // Writes four pixels per pass, and the loop after it writes the remaining 0 to 3 pixels.
        for (; i + 4 <= n; i += 4) {
            write(p + i, colour);
            write(p + i + 1, colour);
            write(p + i + 2, colour);
            write(p + i + 3, colour);
        }
        for (; i < n; ++i) write(p + i, colour);
    }
}

// Takes screen coordinates. Points off the screen are dropped, and points on it are written with
// the current alpha writer.
void Gp2xScreen::PlotPoint(int64_t px, int64_t py, uint16_t colour) {
    if (px < 0 || px >= width || py < 0 || py >= height) return;
    pixelWriter(backBuffer + py * width + px, colour);
}

void Gp2xScreen::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour) {
    if (!IsOpen()) return;
    // Absolute differences in 64 bits; x2 - x1 can overflow int32.
    const int64_t dx = x2 >= x1 ? int64_t{x2} - x1 : int64_t{x1} - x2;
    const int64_t dy = y2 >= y1 ? int64_t{y2} - y1 : int64_t{y1} - y2;
    const int64_t sx = x2 > x1 ? 1 : (x2 < x1 ? -1 : 0);
    const int64_t sy = y2 > y1 ? 1 : (y2 < y1 ? -1 : 0);
    // The start point in screen coordinates.
    const int64_t px = int64_t{viewportX} + x1;
    const int64_t py = int64_t{viewportY} + y1;
    if (dx == 0 && dy == 0) {
        PlotPoint(px, py, colour);
        return;
    }

    // Walk along the major axis (y for diagonals). Only the steps whose major
    // coordinate lies on the screen can plot anything, so the walk starts at
    // the first of them with the error term the plain walk would have there.
    const bool yMajor = dx <= dy;
    const int64_t major = yMajor ? dy : dx;
    const int64_t minor = yMajor ? dx : dy;
    const int64_t majorStep = yMajor ? sy : sx;
    const int64_t minorStep = yMajor ? sx : sy;
    int64_t majorPos = yMajor ? py : px;
    int64_t minorPos = yMajor ? px : py;
    const int64_t limit = yMajor ? height : width;

    int64_t first, last;
    // first and last are the step indices at which majorPos + majorStep * i lies in 0 ... limit -
    // 1. For example, majorPos -5 going up with limit 240 gives 5 ... 244, and majorPos 300 going
    // down gives 61 ... 300.
    if (majorStep > 0) {
        first = -majorPos;
        last = limit - 1 - majorPos;
    } else {
        first = majorPos - (limit - 1);
        last = majorPos;
    }
    // Clamps those indices to the line's own steps 0 ... major.
    first = std::max<int64_t>(first, 0);
    last = std::min(last, major);
    // The line never crosses the screen along its major axis.
    if (first > last) return;

    // When first is 0 this gives no minor steps and the plain starting error 2 * minor - major.
    const WalkPosition start = SkipSteps(static_cast<uint64_t>(major), static_cast<uint64_t>(minor),
                                         static_cast<uint64_t>(first));
    int64_t error = start.error;
    majorPos += majorStep * first;
    minorPos += minorStep * start.minorSteps;

    for (int64_t i = first; i <= last; ++i) {
        // The minor axis is not clipped ahead of time; PlotPoint drops each pixel that is off the
        // screen.
        if (yMajor) PlotPoint(minorPos, majorPos, colour);
        else PlotPoint(majorPos, minorPos, colour);
        // A positive error takes one step along the minor axis, as the plain midpoint walk would.
        if (error > 0) {
            minorPos += minorStep;
            error += 2 * minor - 2 * major;
        } else {
            error += 2 * minor;
        }
        majorPos += majorStep;
    }
}

// Reads the back buffer, not the buffer being shown. The point is checked against the screen and
// not the viewport, and 0 is returned both when the display is closed and when the point is off
// the screen.
uint16_t Gp2xScreen::ReadPixel(int32_t x, int32_t y) const {
    if (!IsOpen()) return 0;
    const int64_t px = int64_t{viewportX} + x;
    const int64_t py = int64_t{viewportY} + y;
    if (px < 0 || px >= width || py < 0 || py >= height) return 0;
    return backBuffer[py * width + px];
}

void Gp2xScreen::GetSize(int32_t* w, int32_t* h) const {
    if (portrait) {
        *w = height;
        *h = width;
    } else {
        *w = width;
        *h = height;
    }
}

// The result is h pixels wide and w rows high.
void Gp2xScreen::RotateToPortrait(uint16_t* buffer) {
    const int32_t w = width, h = height;
    if (w <= 0 || h <= 0 || !buffer) return;
    std::vector<uint16_t> temporary;
    uint16_t* rotated = g_rotationScratch;
    // width is at most kMaxWidth and height is at most kMaxHeight, so this sum matches only at the
    // full 320 x 240 size, which the static scratch is made for. Any other size uses a vector.
    if (w + h != kMaxWidth + kMaxHeight) {
        temporary.resize(static_cast<size_t>(w) * h);
        rotated = temporary.data();
    }
    // (x, y) of the w-wide picture goes to (y, w - 1 - x) of the h-wide one.
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            // For 320 x 240, pixel (0, 0) goes to index 319 * 240, which is the start of the last
            // row.
            rotated[static_cast<size_t>(w - 1 - x) * h + y] = buffer[static_cast<size_t>(y) * w + x];
        }
    }
    // The rotated picture has the same pixel count, so it is copied back over the source.
    std::memcpy(buffer, rotated, static_cast<size_t>(w) * h * sizeof(uint16_t));
}

// Unlike Teardown, this writes no registers and leaves upper memory open.
void Gp2xScreen::Release() {
    if (depthBuffer) UpperFree(depthBuffer);
    depthBuffer = nullptr;
    backBuffer = nullptr;
    frontBuffer = nullptr;
}

void Gp2xScreen::Teardown() {
    if (depthBuffer) UpperFree(depthBuffer);
    depthBuffer = nullptr;
    backBuffer = nullptr;
    std::fputs("Cleaning up...", stdout);
    // The registers are restored only after an Open. g_clocksSaved is cleared so that a later Open
    // saves the clock enables again.
    if (g_displayOpened) {
        SocWrite16(kRegClockEnable0, g_savedClock0);
        SocWrite16(kRegClockEnable1, g_savedClock1);
        WaitBlitterIdle();
        // The CPU returns to 200 MHz, which is PLL value 0x4904.
        SocWrite16(kRegCpuPll, CpuPllValue(200));
        g_displayOpened = false;
        g_clocksSaved = false;
    }
    // Upper memory is closed even when the display was never opened.
    CloseUpperMemory();
}
