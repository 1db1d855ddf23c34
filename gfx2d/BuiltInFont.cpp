/*
 * Holds a bitmap font as one 32-bit word per character and offers it two ways. BuiltinGlyphPixel
 * answers whether a glyph pixel is set. MakeBuiltinFont draws every glyph into an RgbaImage laid
 * out as a 16-column grid of cells indexed by character code, each glyph white and opaque with a
 * dark one-pixel outline.
 */
#include "gfx2d/BuiltInFont.h"

#include "gfx2d/RgbaImage.h"

// Sixteen characters a line, 32 ... 47 on the first.
const uint32_t kBuiltinFontWords[kBuiltinFontCharCount] = {
    0x00000000, 0x08021080, 0x00002940, 0x15F57D40, 0x08E619C4, 0x14222140, 0x0ED114E0, 0x00001080,
    0x08210880, 0x04421040, 0x09575480, 0x08471080, 0x04400000, 0x00070000, 0x08000000, 0x04222100,
    0x00E5294E, 0x004210C4, 0x00E1390E, 0x00E4390E, 0x0084394A, 0x00E4384E, 0x00E5384E, 0x0042210E,
    0x00E5394E, 0x00E4394E, 0x00020080, 0x00220080, 0x00820888, 0x000701C0, 0x00222082, 0x0040310E,
    0x00E0B526, 0x00A5394E, 0x00E5194E, 0x00E5094E, 0x00E52946, 0x00E1384E, 0x0021384E, 0x00E5284E,
    0x00A5394A, 0x00E2108E, 0x00E5210C, 0x00A5194A, 0x00E10842, 0x015AD6BF, 0x00A5294E, 0x00E5294E,
    0x0021394E, 0x00F294A7, 0x00A5194E, 0x00E4384E, 0x0042108E, 0x00E5294A, 0x0045294A, 0x01FAD6B5,
    0x00A5114A, 0x0042394A, 0x00E1110E, 0x00610846, 0x01041041, 0x00621086, 0x00000144, 0x00E00000,
    0x00000082, 0x00E53000, 0x00E53842, 0x00E13800, 0x00E53908, 0x08273800, 0x00423888, 0x08873800,
    0x00A51842, 0x00421004, 0x04421004, 0x00A32842, 0x00421084, 0x015ABC00, 0x00A51800, 0x00E53800,
    0x04E51800, 0x10E53000, 0x00253800, 0x00E409C0, 0x00C23884, 0x00C52800, 0x00452800, 0x00EAD400,
    0x00A22800, 0x1C872800, 0x00E121C0, 0x00821888, 0x00421084, 0x00223082, 0x0002A800, 0x3F18C63F,
};

bool BuiltinGlyphPixel(int c, int x, int y) {
    if (c < kBuiltinFontFirstChar || c >= kBuiltinFontFirstChar + kBuiltinFontCharCount) return false;
    // Coordinates outside the glyph read as unset, which lets MakeBuiltinFont probe neighbours
    // past the glyph's edge, as it does at cell column 0.
    if (x < 0 || x >= kBuiltinGlyphWidth || y < 0 || y >= kBuiltinGlyphHeight) return false;
    // Glyph pixels are packed row by row from bit 0: pixel (x, y) is bit x + kBuiltinGlyphWidth·y,
    // so (0, 0) is bit 0 and row 1 starts at bit kBuiltinGlyphWidth.
    return (kBuiltinFontWords[c - kBuiltinFontFirstChar] >> (x + kBuiltinGlyphWidth * y) & 1) != 0;
}

bool RgbaImage::MakeBuiltinFont() {
    if (!Resize(kBuiltinFontPictureWidth, kBuiltinFontPictureHeight)) return false;
    for (int c = kBuiltinFontFirstChar; c < kBuiltinFontFirstChar + kBuiltinFontCharCount; ++c) {
        const int left = c % 16 * kBuiltinFontCell;
        // Cells are placed by the character code itself, not by its offset from the first
        // character, so code 32 lands at column 0 of cell row 2.
        const int top = c / 16 * kBuiltinFontCell;
        // Glyph pixel (x, y) sits at cell pixel (x + 1, y + 1).
        auto set = [c](int cx, int cy) { return BuiltinGlyphPixel(c, cx - 1, cy - 1); };
        for (int cy = 0; cy < kBuiltinFontCell; ++cy) {
            for (int cx = 0; cx < kBuiltinFontCell; ++cx) {
                uint8_t* p = Pixel(left + cx, top + cy);
                if (set(cx, cy)) {
                    p[0] = p[1] = p[2] = p[3] = 255;
                } else if (set(cx - 1, cy) || set(cx + 1, cy) || set(cx, cy - 1) || set(cx, cy + 1)) {
                    p[0] = p[1] = p[2] = 8;
                    p[3] = 255;
                }
            }
        }
    }
    return true;
}
