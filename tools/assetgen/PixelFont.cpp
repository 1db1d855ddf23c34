/*
 * Renders text with a built-in 5-wide, 9-row bitmap font, and adds four Latin-1 capitals by
 * drawing accent marks above a base letter. The art strings in kGlyphs are parsed once into a bit
 * table. GlyphInk reads that table, AccentInk supplies the accent rows, and TextInk combines the
 * two, adding the bold offset. DrawText first marks the whole string on a grid of font pixels. It
 * then paints the outline, the shadow and the graded ink onto the Image, in that order, so each
 * later layer covers the earlier ones.
 */
#include "tools/assetgen/PixelFont.h"

#include <cstdint>
#include <cstring>
#include <vector>

namespace assetgen {

namespace {

// Rows of every printable character, '|' between rows, '#' for ink.
// Capitals and digits use rows 0..6; rows 7 and 8 hold descenders.
struct GlyphRows {
    char c;
    const char* rows;
};

// Only printable ASCII has entries. A string with fewer than nine rows leaves the remaining rows
// blank, and an empty string (space) has no ink at all.
const GlyphRows kGlyphs[] = {
    {' ', ""},
    {'!', "..#..|..#..|..#..|..#..|..#..|.....|..#.."},
    {'"', ".#.#.|.#.#."},
    {'#', ".#.#.|.#.#.|#####|.#.#.|#####|.#.#.|.#.#."},
    {'$', "..#..|.####|#.#..|.###.|..#.#|####.|..#.."},
    {'%', "##...|##..#|...#.|..#..|.#...|#..##|...##"},
    {'&', ".##..|#..#.|#.#..|.#...|#.#.#|#..#.|.##.#"},
    {'\'', "..#..|..#.."},
    {'(', "...#.|..#..|.#...|.#...|.#...|..#..|...#."},
    {')', ".#...|..#..|...#.|...#.|...#.|..#..|.#..."},
    {'*', ".....|..#..|#.#.#|.###.|#.#.#|..#.."},
    {'+', ".....|..#..|..#..|#####|..#..|..#.."},
    {',', ".....|.....|.....|.....|.....|..#..|..#..|.#..."},
    {'-', ".....|.....|.....|#####"},
    {'.', ".....|.....|.....|.....|.....|.##..|.##.."},
    {'/', "....#|....#|...#.|..#..|.#...|#....|#...."},
    {'0', ".###.|#...#|#..##|#.#.#|##..#|#...#|.###."},
    {'1', "..#..|.##..|..#..|..#..|..#..|..#..|.###."},
    {'2', ".###.|#...#|....#|...#.|..#..|.#...|#####"},
    {'3', "#####|...#.|..#..|...#.|....#|#...#|.###."},
    {'4', "...#.|..##.|.#.#.|#..#.|#####|...#.|...#."},
    {'5', "#####|#....|####.|....#|....#|#...#|.###."},
    {'6', "..##.|.#...|#....|####.|#...#|#...#|.###."},
    {'7', "#####|....#|...#.|..#..|.#...|.#...|.#..."},
    {'8', ".###.|#...#|#...#|.###.|#...#|#...#|.###."},
    {'9', ".###.|#...#|#...#|.####|....#|...#.|.##.."},
    {':', ".....|.##..|.##..|.....|.##..|.##.."},
    {';', ".....|.##..|.##..|.....|.##..|.##..|..#..|.#..."},
    {'<', "...#.|..#..|.#...|#....|.#...|..#..|...#."},
    {'=', ".....|.....|#####|.....|#####"},
    {'>', ".#...|..#..|...#.|....#|...#.|..#..|.#..."},
    {'?', ".###.|#...#|....#|...#.|..#..|.....|..#.."},
    {'@', ".###.|#...#|#.###|#.#.#|#.###|#....|.###."},
    {'A', ".###.|#...#|#...#|#####|#...#|#...#|#...#"},
    {'B', "####.|#...#|#...#|####.|#...#|#...#|####."},
    {'C', ".###.|#...#|#....|#....|#....|#...#|.###."},
    {'D', "####.|#...#|#...#|#...#|#...#|#...#|####."},
    {'E', "#####|#....|#....|####.|#....|#....|#####"},
    {'F', "#####|#....|#....|####.|#....|#....|#...."},
    {'G', ".###.|#...#|#....|#.###|#...#|#...#|.####"},
    {'H', "#...#|#...#|#...#|#####|#...#|#...#|#...#"},
    {'I', ".###.|..#..|..#..|..#..|..#..|..#..|.###."},
    {'J', "..###|...#.|...#.|...#.|...#.|#..#.|.##.."},
    {'K', "#...#|#..#.|#.#..|##...|#.#..|#..#.|#...#"},
    {'L', "#....|#....|#....|#....|#....|#....|#####"},
    {'M', "#...#|##.##|#.#.#|#.#.#|#...#|#...#|#...#"},
    {'N', "#...#|#...#|##..#|#.#.#|#..##|#...#|#...#"},
    {'O', ".###.|#...#|#...#|#...#|#...#|#...#|.###."},
    {'P', "####.|#...#|#...#|####.|#....|#....|#...."},
    {'Q', ".###.|#...#|#...#|#...#|#.#.#|#..#.|.##.#"},
    {'R', "####.|#...#|#...#|####.|#.#..|#..#.|#...#"},
    {'S', ".####|#....|#....|.###.|....#|....#|####."},
    {'T', "#####|..#..|..#..|..#..|..#..|..#..|..#.."},
    {'U', "#...#|#...#|#...#|#...#|#...#|#...#|.###."},
    {'V', "#...#|#...#|#...#|#...#|#...#|.#.#.|..#.."},
    {'W', "#...#|#...#|#...#|#.#.#|#.#.#|#.#.#|.#.#."},
    {'X', "#...#|#...#|.#.#.|..#..|.#.#.|#...#|#...#"},
    {'Y', "#...#|#...#|#...#|.#.#.|..#..|..#..|..#.."},
    {'Z', "#####|....#|...#.|..#..|.#...|#....|#####"},
    {'[', ".###.|.#...|.#...|.#...|.#...|.#...|.###."},
    {'\\', "#....|#....|.#...|..#..|...#.|....#|....#"},
    {']', ".###.|...#.|...#.|...#.|...#.|...#.|.###."},
    {'^', "..#..|.#.#.|#...#"},
    {'_', ".....|.....|.....|.....|.....|.....|#####"},
    {'`', ".#...|..#.."},
    {'a', ".....|.....|.###.|....#|.####|#...#|.####"},
    {'b', "#....|#....|#.##.|##..#|#...#|#...#|####."},
    {'c', ".....|.....|.###.|#....|#....|#...#|.###."},
    {'d', "....#|....#|.##.#|#..##|#...#|#...#|.####"},
    {'e', ".....|.....|.###.|#...#|#####|#....|.###."},
    {'f', "..##.|.#..#|.#...|###..|.#...|.#...|.#..."},
    {'g', ".....|.....|.####|#...#|#...#|#...#|.####|....#|.###."},
    {'h', "#....|#....|#.##.|##..#|#...#|#...#|#...#"},
    {'i', "..#..|.....|.##..|..#..|..#..|..#..|.###."},
    {'j', "...#.|.....|..##.|...#.|...#.|...#.|...#.|#..#.|.##.."},
    {'k', "#....|#....|#..#.|#.#..|##...|#.#..|#..#."},
    {'l', ".##..|..#..|..#..|..#..|..#..|..#..|.###."},
    {'m', ".....|.....|##.#.|#.#.#|#.#.#|#.#.#|#.#.#"},
    {'n', ".....|.....|#.##.|##..#|#...#|#...#|#...#"},
    {'o', ".....|.....|.###.|#...#|#...#|#...#|.###."},
    {'p', ".....|.....|####.|#...#|#...#|#...#|####.|#....|#...."},
    {'q', ".....|.....|.####|#...#|#...#|#...#|.####|....#|....#"},
    {'r', ".....|.....|#.##.|##..#|#....|#....|#...."},
    {'s', ".....|.....|.####|#....|.###.|....#|####."},
    {'t', ".#...|.#...|###..|.#...|.#...|.#..#|..##."},
    {'u', ".....|.....|#...#|#...#|#...#|#..##|.##.#"},
    {'v', ".....|.....|#...#|#...#|#...#|.#.#.|..#.."},
    {'w', ".....|.....|#...#|#...#|#.#.#|#.#.#|.#.#."},
    {'x', ".....|.....|#...#|.#.#.|..#..|.#.#.|#...#"},
    {'y', ".....|.....|#...#|#...#|#...#|#...#|.####|....#|.###."},
    {'z', ".....|.....|#####|...#.|..#..|.#...|#####"},
    {'{', "...##|..#..|..#..|.#...|..#..|..#..|...##"},
    {'|', "..#..|..#..|..#..|..#..|..#..|..#..|..#.."},
    {'}', "##...|..#..|..#..|...#.|..#..|..#..|##..."},
    {'~', ".....|.....|.#...|#.#.#|...#."},
};

// Bit x + 5 * y set when pixel (x, y) is ink, for character codes 0..127.
struct GlyphTable {
    // Each glyph needs 5 x 9 = 45 bits, so one uint64_t holds it. Codes with no kGlyphs entry stay
    // zero and draw blank.
    uint64_t bits[128] = {};
    GlyphTable() {
        for (const GlyphRows& g : kGlyphs) {
            int x = 0, y = 0;
            for (const char* p = g.rows; *p; ++p) {
                if (*p == '|') {
                    ++y;
                    x = 0;
                    continue;
                }
                // The bounds check drops any column past the fifth or any row past the ninth.
                // Without it, a long row would set bits that belong to the next row, or bits
                // beyond 45.
                if (*p == '#' && x < kGlyphWidth && y < kGlyphRows)
                    bits[static_cast<unsigned char>(g.c)] |= uint64_t{1} << (x + kGlyphWidth * y);
                ++x;
            }
        }
    }
};

// The function-local static builds the table once, on the first call, instead of at program start.
const GlyphTable& Table() {
    static const GlyphTable table;
    return table;
}

}  // namespace

// Codes 128 and up are rejected here, so Latin-1 letters only get ink through their accent base.
// Example: 'L' at (0, 6) reads bit 0 + 5 * 6 = 30.
bool GlyphInk(unsigned char c, int x, int y) {
    if (c >= 128 || x < 0 || y < 0 || x >= kGlyphWidth || y >= kGlyphRows) return false;
    return (Table().bits[c] >> (x + kGlyphWidth * y)) & 1;
}

// Every character but the last adds advance; the last adds only its ink width. Example: "AB" at
// default style gives (1 * 6 + 5) * 1 = 11. Bold at scale 2 gives (6 + 6) * 2 = 24.
int TextWidth(const std::string& text, const TextStyle& style) {
    if (text.empty()) return 0;
    int inkWidth = kGlyphWidth + (style.bold ? 1 : 0);
    return ((static_cast<int>(text.size()) - 1) * style.advance + inkWidth) * style.scale;
}

namespace {

// Accented capitals (Latin-1 codes) drawn as their base letter with marks on
// the two rows above the capitals.
struct Accent {
    unsigned char code;
    char base;
    const char* marks;  // rows -2 and -1, '|' between them
};

// Only these four codes get marks. Any other code of 128 or more matches no entry, so the whole
// character is blank.
const Accent kAccents[] = {
    {0xC9, 'E', "...#.|..#.."},  // E acute
    {0xC8, 'E', ".#...|..#.."},  // E grave
    {0xD4, 'O', "..#..|.#.#."},  // O circumflex
    {0xC0, 'A', ".#...|..#.."},  // A grave
};

// Returns whether accent row y (-2 or -1) has ink at column x. It also reports the base letter
// through base, so the caller can draw the body of the letter.
bool AccentInk(unsigned char c, int x, int y, char& base) {
    for (const Accent& a : kAccents) {
        if (a.code != c) continue;
        base = a.base;
        // base is set before this early return. For rows 0 and below the caller then reads the
        // base letter's glyph, even though no mark is drawn.
        if (y >= 0) return false;
        // Maps y = -2 to mark row 0 and y = -1 to mark row 1. Any y below -2, or a negative x,
        // matches no column and yields no ink.
        int row = y + 2, col = 0, r = 0;
        for (const char* p = a.marks; *p; ++p) {
            if (*p == '|') {
                ++r;
                col = 0;
                continue;
            }
            if (r == row && col == x && *p == '#') return true;
            ++col;
        }
        return false;
    }
    return false;
}

// For bold, the same pixel is tested again one column to the left. This shifts a copy of the ink
// one font pixel right, which matches the extra column that TextWidth counts.
bool TextInk(unsigned char c, int x, int y, bool bold) {
    char base = 0;
    for (int dx = 0; dx <= (bold ? 1 : 0); ++dx) {
        if (AccentInk(c, x - dx, y, base)) return true;
        // base stays 0 for characters that are not accented, so their own code is looked up.
        unsigned char glyph = base ? static_cast<unsigned char>(base) : c;
        if (GlyphInk(glyph, x - dx, y)) return true;
    }
    return false;
}

}  // namespace

void DrawText(Image& image, const std::string& text, int x, int y, const TextStyle& style) {
    const int s = style.scale;
    const int inkWidth = kGlyphWidth + (style.bold ? 1 : 0);
    // Mark the ink of the whole text on a grid of font pixels first, so that
    // the outline and shadow of one letter never cover its neighbour. The
    // grid reaches three rows above the capitals (accents and outline) and
    // one column to the left (outline).
    constexpr int kTop = 3;
    // Example: "Hi" at default style gives cols = 2 * 6 + 5 + 3 = 20 and rows = 3 + 9 + 2 = 14.
    // That leaves room for the outline on each side and below the descenders.
    const int cols = static_cast<int>(text.size()) * style.advance + inkWidth + 3;
    const int rows = kTop + kGlyphRows + 2;
    std::vector<uint8_t> ink(static_cast<size_t>(cols) * rows, 0);
    // The cell offsets shift grid coordinates so that cx = -1 and cy = -3 land on index 0. Callers
    // must stay inside the grid; isInk checks this for them.
    auto cell = [&](int cx, int cy) -> uint8_t& { return ink[static_cast<size_t>(cy + kTop) * cols + cx + 1]; };
    // Cells outside the grid count as blank. This lets the outline and shadow scans look one cell
    // past the edge without a separate edge case.
    auto isInk = [&](int cx, int cy) {
        if (cx < -1 || cy < -kTop || cx >= cols - 1 || cy >= rows - kTop) return false;
        return cell(cx, cy) != 0;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Starting at gy = -2 marks the two accent rows above the capitals as well.
        for (int gy = -2; gy < kGlyphRows; ++gy)
            for (int gx = 0; gx < inkWidth; ++gx)
                if (TextInk(c, gx, gy, style.bold)) cell(static_cast<int>(i) * style.advance + gx, gy) = 1;
    }
    // Fills the scale x scale block of screen pixels for one font pixel.
    auto paintBlock = [&](int cx, int cy, const Rgb& colour) {
        for (int j = 0; j < s; ++j)
            for (int i = 0; i < s; ++i) image.Set(x + cx * s + i, y + cy * s + j, colour);
    };
    // The outline is drawn first, so the shadow and ink painted later cover any part it shares
    // with them. A blank cell with ink directly beside it (not diagonally) becomes an outline
    // block.
    if (style.outline) {
        for (int cy = -kTop; cy < rows - kTop; ++cy)
            for (int cx = -1; cx < cols - 1; ++cx) {
                if (isInk(cx, cy)) continue;
                if (isInk(cx - 1, cy) || isInk(cx + 1, cy) || isInk(cx, cy - 1) || isInk(cx, cy + 1))
                    paintBlock(cx, cy, style.outlineColour);
            }
    }
    if (style.shadow) {
        // The shadow is one screen pixel down and right, whatever the scale.
        for (int py = -kTop * s; py < (rows - kTop) * s; ++py)
            for (int px = -s; px < (cols - 1) * s; ++px) {
                auto inkAt = [&](int qx, int qy) {
                    // Floor division is needed because plain / truncates toward zero. With s = 2,
                    // the pixel -1 must map to cell -1, but -1 / 2 gives 0. This gives a one-pixel
                    // shadow even at the grid's top and left edges.
                    auto fdiv = [s](int v) { return v >= 0 ? v / s : -((-v + s - 1) / s); };
                    return isInk(fdiv(qx), fdiv(qy));
                };
                // A screen pixel becomes shadow when it has no ink itself but the pixel up and to
                // the left does. This offset is one screen pixel at any scale.
                if (!inkAt(px, py) && inkAt(px - 1, py - 1)) image.Set(x + px, y + py, style.shadowColour);
            }
    }
    for (int cy = -kTop; cy < rows - kTop; ++cy)
        for (int cx = -1; cx < cols - 1; ++cx) {
            if (!isInk(cx, cy)) continue;
            for (int j = 0; j < s; ++j) {
                // t runs from 0 on the first screen row of the capitals to 1 on their last.
                // Example: at s = 1, cy = 0 gives 0 and cy = 6 gives 6 / 6 = 1. Accent rows clamp
                // to the top colour and descender rows to the bottom colour.
                float t = static_cast<float>(cy * s + j) / static_cast<float>(kCapHeight * s - 1);
                t = t < 0.0f ? 0.0f : t > 1.0f ? 1.0f : t;
                Rgb colour = Mix(style.top, style.bottom, t);
                for (int i = 0; i < s; ++i) image.Set(x + cx * s + i, y + cy * s + j, colour);
            }
        }
}

// Integer halving of an odd width puts the extra pixel to the right of cx.
void DrawTextCentred(Image& image, const std::string& text, int cx, int y, const TextStyle& style) {
    DrawText(image, text, cx - TextWidth(text, style) / 2, y, style);
}

}  // namespace assetgen
