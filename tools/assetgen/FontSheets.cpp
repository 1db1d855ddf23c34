/*
 * Builds a font picture by drawing each character code from 33 to 126 into its own cell and
 * pasting the cells into a 16 by 8 grid, so code c lands at column c % 16, row c / 16. StyleOf
 * picks colours, shadow and weight for each kind. FontCellWidth gives the cell width that both the
 * sheet size and every paste position use. Cells for codes 0 to 32 and 127 stay empty.
 */
#include "tools/assetgen/FontSheets.h"

#include <string>

#include "tools/assetgen/PixelFont.h"

namespace assetgen {

namespace {

// Every kind gets a shadow; only RedNumbers is bold.
TextStyle StyleOf(FontKind kind) {
    TextStyle s;
    s.shadow = true;
    switch (kind) {
        case FontKind::Labels:
            s.top = MakeRgb(255, 252, 236);
            s.bottom = MakeRgb(206, 212, 222);
            s.shadowColour = MakeRgb(14, 16, 26);
            break;
        case FontKind::YellowLabels:
            s.top = MakeRgb(255, 242, 120);
            s.bottom = MakeRgb(240, 176, 24);
            s.shadowColour = MakeRgb(40, 26, 8);
            break;
        case FontKind::RedNumbers:
            s.bold = true;
            s.top = MakeRgb(255, 112, 88);
            s.bottom = MakeRgb(210, 22, 28);
            s.shadowColour = MakeRgb(42, 8, 10);
            break;
        case FontKind::RuntimeDefault:
            s.top = MakeRgb(255, 255, 255);
            s.bottom = MakeRgb(220, 224, 232);
            s.shadowColour = MakeRgb(72, 72, 84);
            break;
    }
    return s;
}

}  // namespace

int FontCellWidth(FontKind kind) {
    return kind == FontKind::RedNumbers ? kNumberCellWidth : kLabelCellWidth;
}

Image DrawFontSheet(FontKind kind) {
    const int cw = FontCellWidth(kind), ch = kFontCellHeight;
    // For Labels this is 112 by 88 pixels (16 × 7 by 8 × 11).
    Image sheet(16 * cw, 8 * ch);
    if (kind == FontKind::RuntimeDefault) sheet.Fill(MakeRgb(0, 0, 0), 0.0f);
    const TextStyle style = StyleOf(kind);
    for (int code = 33; code < 127; ++code) {
        // Each glyph is drawn in its own cell so that shadows and
        // descenders never reach a neighbouring glyph.
        Image cell(cw, ch);
        // Text starts on row 2 of the cell; for Labels, 'A' (65) goes to column 1, row 4, pasted
        // at (7, 44).
        DrawText(cell, std::string(1, static_cast<char>(code)), 0, 2, style);
        sheet.Paste(cell, (code % 16) * cw, (code / 16) * ch);
    }
    return sheet;
}

}  // namespace assetgen
