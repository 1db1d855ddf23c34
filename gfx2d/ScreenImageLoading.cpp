// The screen object's image slots filled from image files.
#include "gfx2d/ImageFileReader.h"
#include "gfx2d/OpenGLRainbows.h"
#include "gfx2d/RgbaImage.h"

int OpenGLRainbows::LoadSprite(int32_t n, const char* path, int32_t key) {
    if (!IsSpriteSlot(n)) return 0;
    FreeSprite(n);
    RgbaImage picture;
    if (!LoadImageFile(picture, path, key)) return 0;
    Surface16& sprite = sprites[n];
    sprite.FromRgba(picture, key, nullptr);
    // No upper memory left for the pixels: the slot stays empty.
    if (!sprite.HasPixels()) return 0;
    // Pictures are at most 32767 pixels a side, so the sizes fit.
    SpriteInfo& info = spriteInfo[n];
    info.storedWidth = info.visibleWidth = static_cast<int16_t>(picture.width());
    info.storedHeight = info.visibleHeight = static_cast<int16_t>(picture.height());
    return 1;
}

int OpenGLRainbows::LoadBackground(int32_t b, const char* path) {
    if (!IsBackgroundSlot(b)) return 0;
    // Only PNG alpha makes background pixels transparent.
    RgbaImage picture;
    if (!LoadImageFile(picture, path, kNoKeyColour)) return 0;
    Surface16& background = backgrounds[b];
    background.FromRgba(picture, kNoKeyColour, nullptr);
    return background.HasPixels() ? 1 : 0;
}

void OpenGLRainbows::FreeAllSprites() {
    for (int32_t n = 0; n < kSpriteSlotCount; ++n) FreeSprite(n);
    for (int32_t b = 0; b < kBackgroundSlotCount; ++b) FreeBackground(b);
}

void OpenGLRainbows::LoadBuiltinFont(int32_t f) {
    if (!IsFontSlot(f)) return;
    RgbaImage picture;
    if (picture.MakeBuiltinFont()) fonts[f].CutGlyphs(picture);
    else fonts[f].Clear();
}
