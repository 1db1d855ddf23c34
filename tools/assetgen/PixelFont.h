// The generator's own 5 x 7 pixel font (with two descender rows below the
// base line) and text drawing with it into an Image.
#pragma once

#include <string>

#include "tools/assetgen/Image.h"

namespace assetgen {

constexpr int kGlyphWidth = 5;
constexpr int kGlyphRows = 9;     // 7 rows above the base line, 2 descender rows
constexpr int kCapHeight = 7;

// True when pixel (x, y) of the glyph of character c is ink
// (x 0..4, y 0..8; unknown characters are blank).
bool GlyphInk(unsigned char c, int x, int y);

struct TextStyle {
    int scale = 1;            // each font pixel becomes scale x scale pixels
    bool bold = false;        // ink doubled one font pixel to the right
    int advance = 6;          // font pixels from one character to the next (before scaling)
    Rgb top{255, 255, 255};   // ink colour at the top of the capitals
    Rgb bottom{255, 255, 255};  // ink colour at the base line
    bool shadow = false;      // a dark copy one pixel down and right
    Rgb shadowColour{16, 16, 20};
    bool outline = false;     // a dark ring around the ink (one pixel)
    Rgb outlineColour{16, 16, 20};
};

// Width in pixels of the text drawn with the style (ink of the last character included).
int TextWidth(const std::string& text, const TextStyle& style);

// Draws the text with its top-left corner (top of the capitals) at (x, y).
void DrawText(Image& image, const std::string& text, int x, int y, const TextStyle& style);
// Draws the text centred on the vertical line x = cx.
void DrawTextCentred(Image& image, const std::string& text, int cx, int y, const TextStyle& style);

}  // namespace assetgen
