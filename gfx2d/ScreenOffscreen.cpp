// Off-screen targets: drawing redirected into a sprite.
//
// While a target is in use the viewport is the target's visible size at the
// screen's top-left corner, so every command draws into that corner of the
// back buffer; leaving the target takes the area back into the target's
// sprite and restores what the screen held there before (saved in sprite
// slot 65503).
//
// The target's own fills (key colour on entry, black on leaving) and the
// restore of the saved area run at alpha mode 0 whatever the program's alpha
// mode, so that the saved screen comes back unchanged; the program's alpha
// mode is kept for its own drawing.
#include <cstdint>

#include "gfx2d/Colour565.h"
#include "gfx2d/Gp2xScreen.h"
#include "gfx2d/OpenGLRainbows.h"
#include "gfx2d/RgbaImage.h"

namespace {

// The power of two at least n and at least 2 (capped above the largest
// image side, which no image is built with).
int32_t TargetSide(int32_t n) {
    int32_t side = 2;
    while (side < n && side <= 32768) side *= 2;
    return side;
}

// The rectangle rule of the rectangle command (a negative size extends
// left or up from the given point inclusive), filled at alpha mode 0.
void FillPlain(int32_t x, int32_t y, int32_t w, int32_t h, uint16_t colour) {
    int64_t fx = x, fy = y, fw = w, fh = h;
    if (fw < 0) {
        fx = fx + fw + 1;
        fw = -fw;
    }
    if (fh < 0) {
        fy = fy + fh + 1;
        fh = -fh;
    }
    if (fx < INT32_MIN || fy < INT32_MIN || fw > INT32_MAX || fh > INT32_MAX) return;
    Gp2xScreen& display = g_gp2xScreen;
    const int16_t saved = static_cast<int16_t>(display.alpha);
    display.SetAlpha(0);
    display.FillRect(static_cast<int32_t>(fx), static_cast<int32_t>(fy), static_cast<int32_t>(fw),
                     static_cast<int32_t>(fh), colour);
    display.SetAlpha(saved);
}

}  // namespace

void OpenGLRainbows::CreateOffscreen(int32_t target, int32_t sprite, int32_t w, int32_t h) {
    if (!IsOffscreenTarget(target) || !IsSpriteSlot(sprite)) return;
    const int32_t pw = TargetSide(w);
    const int32_t ph = TargetSide(h);
    FreeSprite(sprite);
    RgbaImage picture;
    // Every pixel transparent: the sprite is all key colour, every row
    // flagged. A size beyond the image cap leaves the sprite empty.
    if (picture.Resize(pw, ph)) sprites[sprite].FromRgba(picture, spriteKey, nullptr);
    offscreenTargets[target].sprite = sprite;
    SpriteInfo& info = spriteInfo[sprite];
    info.storedWidth = static_cast<int16_t>(pw);
    info.storedHeight = static_cast<int16_t>(ph);
    info.visibleWidth = static_cast<int16_t>(w);
    info.visibleHeight = static_cast<int16_t>(h);
}

void OpenGLRainbows::UseOffscreen(int32_t target) {
    if (!IsOffscreenTarget(target)) return;
    if (currentOffscreen != -1) LeaveOffscreen();
    const int32_t n = offscreenTargets[target].sprite;
    if (!IsSpriteSlot(n)) return;
    currentOffscreen = target;
    const int32_t vw = spriteInfo[n].visibleWidth;
    const int32_t vh = spriteInfo[n].visibleHeight;
    SetViewport(0, 0, vw, vh);

    // Save the screen area under the target.
    sprites[kOffscreenSaveSprite].GrabRect(0, 0, vw, vh, spriteKey);
    SpriteInfo& saved = spriteInfo[kOffscreenSaveSprite];
    saved.storedWidth = saved.visibleWidth = static_cast<int16_t>(vw);
    saved.storedHeight = saved.visibleHeight = static_cast<int16_t>(vh);

    // The area becomes key colour, then the target's picture so far goes
    // over it (its key pixels stay key colour).
    FillPlain(0, 0, vw, vh, ColourTo565(spriteKey));
    sprites[n].Draw(0, 0, 0, 0, sprites[n].width, sprites[n].height);
}

void OpenGLRainbows::LeaveOffscreen() {
    if (IsOffscreenTarget(currentOffscreen)) {
        const int32_t n = offscreenTargets[currentOffscreen].sprite;
        if (IsSpriteSlot(n)) {
            SpriteInfo& info = spriteInfo[n];
            const int32_t vw = info.visibleWidth;
            const int32_t vh = info.visibleHeight;
            sprites[n].GrabRect(0, 0, vw, vh, spriteKey);
            info.storedWidth = info.visibleWidth = static_cast<int16_t>(vw);
            info.storedHeight = info.visibleHeight = static_cast<int16_t>(vh);

            // Black under the area, then the saved screen back over it (its
            // key-coloured pixels leave the black showing).
            FillPlain(0, 0, vw, vh, 0);
            Gp2xScreen& display = g_gp2xScreen;
            const int16_t alpha = static_cast<int16_t>(display.alpha);
            display.SetAlpha(0);
            const Surface16& saved = sprites[kOffscreenSaveSprite];
            saved.Draw(0, 0, 0, 0, saved.width, saved.height);
            display.SetAlpha(alpha);
        }
    }
    SetViewport(0, 0, 0, 0);
    currentOffscreen = -1;
}
