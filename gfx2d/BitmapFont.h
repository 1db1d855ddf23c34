// BitmapFont: a font cut from one picture that holds every glyph on a grid
// of 16 columns; each glyph is its own Surface16, keyed on black.
//
// Grid rule for a picture of width W and height H: W < H gives 256 glyphs
// on 16 rows (character height H / 16), otherwise 128 glyphs on 8 rows
// (character height H / 8); the character width is W / 16.
//
// The methods other than the constructor and destructor live in
// gfx2d/BitmapFont.cpp.
#pragma once

#include <cstdint>

#include "gfx2d/Surface16.h"

class RgbaImage;

inline constexpr int32_t kFontGlyphSlots = 256;

class BitmapFont {
public:
    // A new font: sizes 0, 128 glyphs in use, all glyphs empty.
    BitmapFont() = default;
    // Destroys all 256 glyph images (each returns its upper memory).
    ~BitmapFont() = default;
    BitmapFont(const BitmapFont&) = delete;
    BitmapFont& operator=(const BitmapFont&) = delete;

    // Frees the glyphs in use, sets the glyph count and sizes by the grid
    // rule and builds every glyph from its cell with key 0. Returns 1.
    int CutGlyphs(const RgbaImage& picture);
    // Empties the font, then reads a BMP (else PNG) picture with the key
    // colour and cuts it. 0, with the font left empty, when nothing loads.
    int LoadFile(const char* path, int32_t key);
    // Frees the glyphs in use; both sizes 0.
    void Clear();
    // Draws the text from viewport point (x, y), one glyph per byte
    // (byte modulo the glyph count), advancing by the character width.
    void Print(const char* text, int32_t x, int32_t y);

    int16_t charWidth = 0;
    int16_t charHeight = 0;
    Surface16 glyphs[kFontGlyphSlots];
    int32_t glyphCount = 128;
};
