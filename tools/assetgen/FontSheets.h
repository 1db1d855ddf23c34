// The font pictures: 16 glyph columns by 8 rows (128 glyphs, character code
// = glyph number), each cell one character wide and one text line tall.
#pragma once

#include "tools/assetgen/Image.h"

namespace assetgen {

// Cells of the game's three fonts and of the runtime's default font.
constexpr int kLabelCellWidth = 7;   // smalfont and font_j
constexpr int kNumberCellWidth = 8;  // font_r (bold)
constexpr int kFontCellHeight = 11;  // capitals on rows 2..8, descenders on rows 9..10

enum class FontKind {
    Labels,        // "smalfont.png": light cream, table labels
    YellowLabels,  // "font_j.png": yellow, statistics labels
    RedNumbers,    // "font_r.png": bold red, numbers and the game-over line
    RuntimeDefault // "smalfont.bmp": white on black (black is the glyph key)
};

Image DrawFontSheet(FontKind kind);
int FontCellWidth(FontKind kind);

}  // namespace assetgen
