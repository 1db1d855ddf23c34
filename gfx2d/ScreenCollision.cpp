// Pixel-exact collision of sprites and of animation frames.
#include <algorithm>
#include <cstdint>

#include "gfx2d/AnimFrameCell.h"
#include "gfx2d/OpenGLRainbows.h"

namespace {

// The source rectangle a sprite collides with: its frame when it has a
// frame width, else its whole visible area.
struct CollisionRect {
    int32_t x, y, w, h;
};

// Source positions far past any image count alike (off every pixel).
int32_t ClampSource(int64_t v) {
    constexpr int64_t kFar = int64_t{1} << 30;
    return static_cast<int32_t>(std::clamp(v, -kFar, kFar));
}

// False when the sprite's frame does not exist: a frame before the first,
// or no whole frame in a row of the picture.
bool CollisionSource(const SpriteInfo& info, int32_t frame, CollisionRect* rect) {
    if (info.frameWidth == 0) {
        *rect = {0, 0, info.visibleWidth, info.visibleHeight};
        return true;
    }
    AnimFrameCell cell;
    if (frame < 0 || !LocateAnimFrame(info, frame, &cell)) return false;
    *rect = {ClampSource(cell.sourceX), ClampSource(cell.sourceY), info.frameWidth, info.frameHeight};
    return true;
}

}  // namespace

int OpenGLRainbows::SpritesCollide(int32_t a, int32_t b, int32_t xa, int32_t ya, int32_t xb, int32_t yb) {
    if (!IsSpriteSlot(a) || !IsSpriteSlot(b)) return 0;
    return sprites[a].Collides(xa, ya, sprites[b], xb, yb);
}

int OpenGLRainbows::AnimFramesCollide(int32_t a, int32_t frameA, int32_t xa, int32_t ya, int32_t b,
                                      int32_t frameB, int32_t xb, int32_t yb) {
    if (!IsSpriteSlot(a) || !IsSpriteSlot(b)) return 0;
    CollisionRect ra, rb;
    if (!CollisionSource(spriteInfo[a], frameA, &ra) || !CollisionSource(spriteInfo[b], frameB, &rb)) return 0;
    return sprites[a].CollidesPart(xa, ya, ra.x, ra.y, ra.w, ra.h, sprites[b], xb, yb, rb.x, rb.y, rb.w, rb.h);
}
