// The screen object's font slots: loading a font file and printing text.
#include "core/NumberConvert.h"
#include "gfx2d/OpenGLRainbows.h"

int OpenGLRainbows::LoadFont(int32_t f, const char* path) {
    if (!IsFontSlot(f)) return 0;
    return fonts[f].LoadFile(path, fontKey);
}

void OpenGLRainbows::PrintText(int32_t f, const char* text, float x, float y) {
    if (!IsFontSlot(f)) return;
    fonts[f].Print(text ? text : "", TruncateToInt32(x), TruncateToInt32(y));
}
