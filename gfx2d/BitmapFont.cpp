/*
 * CutGlyphs slices one picture into fixed-size glyph surfaces, LoadFile reads a picture and cuts
 * it, and Print draws one glyph per byte, stepping by charWidth.
 */
#include "gfx2d/BitmapFont.h"

#include <cstdint>

#include "gfx2d/ImageFileReader.h"
#include "gfx2d/RgbaImage.h"

namespace {

constexpr int32_t kGridColumns = 16;

}  // namespace

int BitmapFont::CutGlyphs(const RgbaImage& picture) {
    Clear();
    const int32_t w = picture.width();
    const int32_t h = picture.height();
    // Taller than wide: 256 glyphs on 16 rows; otherwise 128 on 8 rows.
    const int32_t rows = w < h ? 16 : 8;
    glyphCount = rows * kGridColumns;
    const int32_t cw = w / kGridColumns;
    const int32_t ch = h / rows;
    charWidth = static_cast<int16_t>(cw);
    charHeight = static_cast<int16_t>(ch);
    // A picture smaller than one cell gives empty glyphs.
    if (cw <= 0 || ch <= 0) return 1;
    for (int32_t i = 0; i < glyphCount; ++i) {
        const int32_t left = i % kGridColumns * cw;
        const int32_t top = i / kGridColumns * ch;
        // Each cell rectangle has inclusive edges: the last column is left + cw - 1 and the last
        // row is top + ch - 1.
        const ImageRect cell{left, left + cw - 1, top, top + ch - 1};
        glyphs[i].FromRgba(picture, 0, &cell);
    }
    return 1;
}

int BitmapFont::LoadFile(const char* path, int32_t key) {
    Clear();
    RgbaImage picture;
    if (!LoadImageFile(picture, path, key)) return 0;
    return CutGlyphs(picture);
}

void BitmapFont::Clear() {
    // All 256 slots are freed; glyphCount is left as it was.
    for (Surface16& glyph : glyphs) glyph.Free();
    charWidth = 0;
    charHeight = 0;
}

void BitmapFont::Print(const char* text, int32_t x, int32_t y) {
    if (text == nullptr || glyphCount <= 0) return;
    // at is 64-bit so adding charWidth cannot overflow; drawing stops once the next start passes
    // INT32_MAX.
    int64_t at = x;
    for (const unsigned char* c = reinterpret_cast<const unsigned char*>(text); *c != 0; ++c) {
        // Past this point nothing can reach the screen.
        if (at > INT32_MAX) break;
        // For example, with 128 glyphs, byte 200 draws glyph 72.
        const Surface16& glyph = glyphs[*c % glyphCount];
        glyph.Draw(static_cast<int32_t>(at), y, 0, 0, glyph.width, glyph.height);
        at += charWidth;
    }
}
