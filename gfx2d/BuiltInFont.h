// The built-in font: 96 glyphs of 5 x 6 pixels for the character codes
// 32 ... 127, kept as one 32-bit word each. Pixel (x, y) of a glyph
// (x = 0 ... 4 from the left, y = 0 ... 5 from the top) is set when bit
// x + 5 * y of its word is 1.
//
// RgbaImage::MakeBuiltinFont draws it as a font picture of 16 x 8 cells of
// 8 x 8 pixels; character c owns the cell in column c mod 16, row c div 16,
// with its glyph one pixel in from the cell's top-left corner, in white,
// outlined in dark grey (8, 8, 8) so that the outline survives black being
// the glyphs' transparent colour.
#pragma once

#include <cstdint>

inline constexpr int kBuiltinFontFirstChar = 32;
inline constexpr int kBuiltinFontCharCount = 96;
inline constexpr int kBuiltinGlyphWidth = 5;
inline constexpr int kBuiltinGlyphHeight = 6;
inline constexpr int kBuiltinFontCell = 8;
inline constexpr int kBuiltinFontPictureWidth = 16 * kBuiltinFontCell;  // 128
inline constexpr int kBuiltinFontPictureHeight = 8 * kBuiltinFontCell;  // 64

extern const uint32_t kBuiltinFontWords[kBuiltinFontCharCount];

// True when glyph pixel (x, y) of character code c (32 ... 127) is set;
// false for any other code or a position outside the glyph.
bool BuiltinGlyphPixel(int c, int x, int y);
