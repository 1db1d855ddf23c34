// Animation frames drawn as one textured quad through the GL front end:
// rotated and zoomed about the frame's centre, or stretched. The quad is a
// triangle fan of four {x, y, u, v} vertices; v counts from the bottom of
// the sprite's stored picture upward.
#include <cmath>
#include <cstdint>

#include "gfx2d/AnimFrameCell.h"
#include "gfx2d/OpenGLRainbows.h"
#include "gfx2d/VertexArraySink.h"

namespace {

// Texture coordinates of a frame: u0..u1 across, vb (its lower edge) to vt
// (its upper edge).
struct FrameTexture {
    float u0, u1, vb, vt;
};

// False when there is nothing to draw: no frame size, no whole frame in a
// row, or a slot without a stored size (its coordinates would be infinite).
bool FrameTextureOf(const SpriteInfo& info, int32_t frame, FrameTexture* t) {
    const int32_t frameWidth = info.frameWidth;
    const int32_t frameHeight = info.frameHeight;
    if (frameWidth == 0 || frameHeight == 0) return false;
    AnimFrameCell cell;
    if (!LocateAnimFrame(info, frame, &cell)) return false;
    if (info.storedWidth == 0 || info.storedHeight == 0) return false;
    const float storedWidth = info.storedWidth;
    const float storedHeight = info.storedHeight;
    const float across = static_cast<float>(frameWidth) / storedWidth;
    t->u0 = across * static_cast<float>(cell.column);
    t->u1 = t->u0 + across;
    const int64_t below = int64_t{info.visibleHeight} - (cell.row + 1) * frameHeight;
    t->vb = static_cast<float>(below) / storedHeight;
    t->vt = t->vb + static_cast<float>(frameHeight) / storedHeight;
    return true;
}

void SubmitQuad(const float (&quad)[16]) { SubmitVertexArray(6, 4, quad, 0, 0, 1, 0, 0); }

}  // namespace

void OpenGLRainbows::DrawAnimFrameRotoZoom(int32_t n, int32_t frame, float x, float y, float angle, float zoom) {
    // A sprite number outside the slots has no frame sizes: nothing is drawn.
    if (!IsSpriteSlot(n)) return;
    const SpriteInfo& info = spriteInfo[n];
    FrameTexture t;
    if (!FrameTextureOf(info, frame, &t)) return;
    BindSpriteTexture(n);

    const float cx = x + static_cast<float>(info.frameWidth / 2);
    const float cy = y + static_cast<float>(info.frameHeight / 2);
    const float hw = static_cast<float>(info.frameWidth) * zoom / 2.0f;
    const float hh = static_cast<float>(info.frameHeight) * zoom / 2.0f;
    const float theta = angle * 0.017453292f;
    const float cs = std::cos(theta);
    const float sn = std::sin(theta);
    auto cornerX = [&](float dx, float dy) { return std::ceil(cx + dx * cs + dy * sn); };
    auto cornerY = [&](float dx, float dy) { return std::ceil(cy + dy * cs - dx * sn); };
    const float quad[16] = {
        cornerX(-hw, -hh), cornerY(-hw, -hh), t.u0, t.vt,  //
        cornerX(-hw, hh),  cornerY(-hw, hh),  t.u0, t.vb,  //
        cornerX(hw, hh),   cornerY(hw, hh),   t.u1, t.vb,  //
        cornerX(hw, -hh),  cornerY(hw, -hh),  t.u1, t.vt,
    };
    SubmitQuad(quad);
}

void OpenGLRainbows::DrawAnimFrameStretched(int32_t n, int32_t frame, float x, float y, float w, float h) {
    if (!IsSpriteSlot(n)) return;
    FrameTexture t;
    if (!FrameTextureOf(spriteInfo[n], frame, &t)) return;
    BindSpriteTexture(n);

    const float x0 = std::ceil(x);
    const float y0 = std::ceil(y);
    const float x1 = x0 + std::ceil(w) + 0.1f;
    const float y1 = y0 + std::ceil(h) + 0.1f;
    const float quad[16] = {
        x0, y0, t.u0, t.vt,  //
        x0, y1, t.u0, t.vb,  //
        x1, y1, t.u1, t.vb,  //
        x1, y0, t.u1, t.vt,
    };
    SubmitQuad(quad);
}
