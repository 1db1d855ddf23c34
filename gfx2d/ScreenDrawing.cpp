// The screen object's drawing: sprites plain, stretched and rotated,
// animation frames, backgrounds grabbed from the screen, rectangles, pixels
// and lines. Positions are relative to the viewport's corner; floats become
// integers by truncation toward zero; colours come as 0xBBGGRR.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/NumberConvert.h"
#include "gfx2d/AnimFrameCell.h"
#include "gfx2d/Colour565.h"
#include "gfx2d/Gp2xScreen.h"
#include "gfx2d/OpenGLRainbows.h"

namespace {

// Positions far beyond any image or screen keep their side of it.
int32_t ClampToInt32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

}  // namespace

void OpenGLRainbows::DrawSprite(int32_t n, float x, float y) {
    if (!IsSpriteSlot(n)) return;
    const Surface16& sprite = sprites[n];
    sprite.Draw(TruncateToInt32(x), TruncateToInt32(y), 0, 0, sprite.width, sprite.height);
}

void OpenGLRainbows::DrawSpriteStretched(int32_t n, float x, float y, float w, float h) {
    if (!IsSpriteSlot(n)) return;
    // The far corner is summed in single precision, then truncated.
    const float x1 = x + w;
    const float y1 = y + h;
    sprites[n].DrawStretched(TruncateToInt32(x), TruncateToInt32(y), TruncateToInt32(x1), TruncateToInt32(y1));
}

void OpenGLRainbows::DrawSpriteRotoZoom(int32_t n, float x, float y, float angle, float zoom) {
    if (!IsSpriteSlot(n)) return;
    const Surface16& sprite = sprites[n];
    Surface16 rotated;
    sprite.RotoZoom(angle, rotated);
    if (!rotated.HasPixels()) return;

    if (zoom == 1.0f) {
        // Centred where the unrotated sprite's centre would be.
        const int64_t left = int64_t{TruncateToInt32(x)} - (rotated.width - sprite.width) / 2;
        const int64_t top = int64_t{TruncateToInt32(y)} - (rotated.height - sprite.height) / 2;
        rotated.Draw(ClampToInt32(left), ClampToInt32(top), 0, 0, rotated.width, rotated.height);
        return;
    }
    // Stretched about the unzoomed sprite's centre.
    const float zw = std::fabs(zoom * static_cast<float>(rotated.width));
    const float zh = std::fabs(zoom * static_cast<float>(rotated.height));
    const int32_t x0 = TruncateToInt32((zw - static_cast<float>(sprite.width)) * -0.5f + x);
    const int32_t y0 = TruncateToInt32((zh - static_cast<float>(sprite.height)) * -0.5f + y);
    const int64_t x1 = int64_t{x0} + TruncateToInt32(zw);
    const int64_t y1 = int64_t{y0} + TruncateToInt32(zh);
    rotated.DrawStretched(x0, y0, ClampToInt32(x1), ClampToInt32(y1));
}

void OpenGLRainbows::SetAnimFrameSize(int32_t n, int32_t frameWidth, int32_t frameHeight) {
    if (!IsSpriteSlot(n)) return;
    spriteInfo[n].frameWidth = static_cast<int16_t>(frameWidth);
    spriteInfo[n].frameHeight = static_cast<int16_t>(frameHeight);
}

void OpenGLRainbows::DrawAnimFrame(int32_t n, int32_t frame, float x, float y) {
    if (!IsSpriteSlot(n)) return;
    const SpriteInfo& info = spriteInfo[n];
    const int32_t frameWidth = info.frameWidth;
    const int32_t frameHeight = info.frameHeight;
    // No frame size, no whole frame in a row, or a frame before the first:
    // nothing to draw.
    if (frameWidth <= 0 || frameHeight <= 0 || frame < 0) return;
    AnimFrameCell cell;
    if (!LocateAnimFrame(info, frame, &cell)) return;
    // A frame past every image's last row draws nothing.
    if (cell.sourceY > INT32_MAX - frameHeight) return;
    const int32_t sx = static_cast<int32_t>(cell.sourceX);
    const int32_t sy = static_cast<int32_t>(cell.sourceY);
    sprites[n].Draw(TruncateToInt32(x), TruncateToInt32(y), sx, sy, sx + frameWidth, sy + frameHeight);
}

int OpenGLRainbows::GrabSprite(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h) {
    if (!IsSpriteSlot(n)) return 0;
    sprites[n].GrabRect(x, y, ClampToInt32(int64_t{x} + w), ClampToInt32(int64_t{y} + h), spriteKey);
    SpriteInfo& info = spriteInfo[n];
    info.storedWidth = info.visibleWidth = static_cast<int16_t>(w);
    info.storedHeight = info.visibleHeight = static_cast<int16_t>(h);
    return 1;
}

void OpenGLRainbows::GrabBackground(int32_t b) {
    if (!IsBackgroundSlot(b)) return;
    backgrounds[b].GrabRect(0, 0, g_gp2xScreen.width, g_gp2xScreen.height, spriteKey);
}

void OpenGLRainbows::DrawRect(float x, float y, float w, float h, int32_t colour) {
    // A negative size extends left (or up) from x (or y) inclusive.
    if (w < 0) {
        x = x + w + 1;
        w = -w;
    }
    if (h < 0) {
        y = y + h + 1;
        h = -h;
    }
    g_gp2xScreen.FillRect(TruncateToInt32(x), TruncateToInt32(y), TruncateToInt32(w), TruncateToInt32(h),
                          ColourTo565(colour));
}

void OpenGLRainbows::SetPixel(float x, float y, int32_t colour) {
    Gp2xScreen& display = g_gp2xScreen;
    if (!display.IsOpen()) return;
    // Clipped to the screen, not to the viewport.
    const int64_t px = int64_t{TruncateToInt32(x)} + display.viewportX;
    const int64_t py = int64_t{TruncateToInt32(y)} + display.viewportY;
    if (px < 0 || px >= display.width || py < 0 || py >= display.height) return;
    display.pixelWriter(display.backBuffer + py * display.width + px, ColourTo565(colour));
}

void OpenGLRainbows::DrawLine(float x1, float y1, float x2, float y2, int32_t colour) {
    g_gp2xScreen.DrawLine(TruncateToInt32(x1), TruncateToInt32(y1), TruncateToInt32(x2), TruncateToInt32(y2),
                          ColourTo565(colour));
}

int32_t OpenGLRainbows::GetPixel(int32_t x, int32_t y) { return Rgb565ToColour(g_gp2xScreen.ReadPixel(x, y)); }
