// Driver of the GP2X blitter: every operation writes its registers, runs,
// waits until the blitter is idle and then runs the settle operation.
// Coordinates are screen coordinates of the back buffer; nothing is clipped
// here.
#pragma once

#include <cstdint>

void BlitterFillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour);
// Copies w x h pixels from (sx, sy) of a picture at srcPhys with rows of
// srcStride bytes to (dx, dy) of the back buffer.
void BlitterCopy(uint32_t srcPhys, int32_t sx, int32_t sy, int32_t srcStride, int32_t dx, int32_t dy, int32_t w,
                 int32_t h);
// The same, leaving the pixels whose source equals key.
void BlitterCopyKeyed(uint32_t srcPhys, int32_t sx, int32_t sy, int32_t srcStride, int32_t dx, int32_t dy,
                      int32_t w, int32_t h, uint16_t key);
// The whole back buffer black.
void BlitterClear();
// The start-up kick of the display's opening.
void BlitterStartupKick();
// Waits until the blitter is idle, then runs the settle operation.
void WaitBlitter();
// Waits until the blitter is idle.
void WaitBlitterIdle();
