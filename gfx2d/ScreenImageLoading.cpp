// The screen object's image slots filled from image files.
#include "gfx2d/ImageFileReader.h"
#include "gfx2d/OpenGLRainbows.h"
#include "gfx2d/RgbaImage.h"

int OpenGLRainbows::LoadSprite(int32_t n, const char* path, int32_t key) {
    if (!IsSpriteSlot(n)) return 0;
    FreeSprite(n);
    // A file that does not load, or no upper memory for its pixels: the
    // slot stays empty.
    Surface16& sprite = sprites[n];
    if (!LoadImageFile(sprite, path, key)) return 0;
    // Images are at most 32767 pixels a side, so the sizes fit.
    SpriteInfo& info = spriteInfo[n];
    info.storedWidth = info.visibleWidth = static_cast<int16_t>(sprite.width);
    info.storedHeight = info.visibleHeight = static_cast<int16_t>(sprite.height);
    return 1;
}

int OpenGLRainbows::LoadBackground(int32_t b, const char* path) {
    if (!IsBackgroundSlot(b)) return 0;
    // Only PNG alpha makes background pixels transparent. A file that
    // does not load leaves the slot as it was.
    return LoadImageFile(backgrounds[b], path, kNoKeyColour);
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
