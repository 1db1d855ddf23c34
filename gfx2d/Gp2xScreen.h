// Gp2xScreen: the one display object of the process. Two 320 x 240 RGB565
// frame buffers in upper memory (one shown, one drawn into) flipped on
// vertical sync, the depth buffer shared with the GL front end, blitter fills
// and copies, and pixel-by-pixel drawing through the PixelWriter of the
// alpha mode. While the display is open the CPU runs at 239 MHz.
#pragma once

#include <cstdint>

#include "gfx2d/PixelWriter.h"

class Gp2xScreen {
public:
    Gp2xScreen();
    ~Gp2xScreen();
    Gp2xScreen(const Gp2xScreen&) = delete;
    Gp2xScreen& operator=(const Gp2xScreen&) = delete;

    // Opens the display (always 320 x 240 here); may be called again.
    void Open(int32_t w, int32_t h, uint8_t portraitFlag);
    // Page flip on vertical sync; hands the new back buffer to the GL front
    // end; alpha mode back to 0.
    void Flip();
    // The back buffer to black, by the blitter.
    void Clear();
    // Viewport-relative rectangle, clipped to the viewport.
    void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour);
    // Viewport-relative line, clipped pixel by pixel to the screen.
    void DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint16_t colour);
    // Alpha mode -255..255 and its pixel writer.
    void SetAlpha(int16_t a);
    // Back-buffer pixel at a viewport-relative point; 0 outside the screen.
    uint16_t ReadPixel(int32_t x, int32_t y) const;
    // The size, swapped when the portrait flag is set.
    void GetSize(int32_t* w, int32_t* h) const;
    // Turns a picture of the screen's size a quarter turn in place (its right
    // edge becomes the top row).
    void RotateToPortrait(uint16_t* buffer);
    // Returns the depth buffer to upper memory, forgets the buffers.
    void Release();
    // The exit-time teardown: "Cleaning up...", clock registers restored,
    // upper memory closed.
    void Teardown();

    bool IsOpen() const { return width > 0 && height > 0 && backBuffer != nullptr; }

    uint8_t portrait;
    int32_t alpha;
    uint16_t* frontBuffer;
    int32_t width;
    int32_t height;
    int32_t viewportX;
    int32_t viewportY;
    int32_t viewportWidth;
    int32_t viewportHeight;
    uint16_t* backBuffer;
    uint16_t* depthBuffer;
    PixelWriter pixelWriter;

private:
    void PlotPoint(int64_t x, int64_t y, uint16_t colour);
};

extern Gp2xScreen g_gp2xScreen;

// Physical addresses of the buffer drawn into and the one shown.
extern uint32_t g_backPhysAddress;
extern uint32_t g_shownPhysAddress;

// The page flip without the hand-over to the GL front end or the alpha reset.
void FlipFrameBuffers();
// Flips once when the buffer shown is not the one at 0x3101000.
void ShowPrimaryFrameBuffer();
// Static set-up and exit-time teardown of the display object.
void InitScreenGlobal();
void DestroyScreenGlobal();
