// Bitmap fonts and the font commands: text printed on the board's back
// buffer against pictures drawn independently by a Python script from the
// font pictures (the built-in one drawn from its glyph words).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "ImageTestSupport.h"
#include "ScreenObjectFixture.h"
#include "gfx2d/BitmapFont.h"
#include "gfx2d/FontCommands.h"
#include "gfx2d/RgbaImage.h"
#include "support/TestSupport.h"

namespace {

using imagetest::RawPicture;

constexpr uint16_t kBase = 0x39E7;  // a grey that neither black nor the outline matches

std::string Hex(const std::string& bytes) {
    std::string out;
    char two[3];
    for (unsigned char c : bytes) {
        std::snprintf(two, sizeof two, "%02x", c);
        out += two;
    }
    return out;
}

struct TextLine {
    int x;
    int y;
    std::string text;
};

class Fonts : public ScreenObjectFixture {
protected:
    // The screen as the reference script draws the lines with the font.
    RawPicture Reference(const std::string& font, const std::vector<TextLine>& lines) {
        std::vector<std::string> args{"render", font, std::to_string(kBase), dir_.File("expected.rgba")};
        for (const TextLine& l : lines) args.push_back(std::to_string(l.x) + "," + std::to_string(l.y) + "," + Hex(l.text));
        EXPECT_TRUE(imagetest::RunHelper("font_text_reference.py", args));
        return imagetest::ReadExpected(dir_.File("expected.rgba"));
    }

    std::string BuiltinPicture() {
        EXPECT_TRUE(imagetest::RunHelper("builtin_font_reference.py", {dir_.File("builtin.rgba")}));
        return "raw:128:64:" + dir_.File("builtin.rgba");
    }

    void Print(const std::vector<TextLine>& lines) {
        FillBack(kBase);
        for (const TextLine& l : lines) PrintText(StringValue(l.text.c_str()), l.x, l.y);
    }
};

// Every printable character of the built-in font, the codes above 127
// (printed as the code minus 128) and text cut by the screen's edges.
TEST_F(Fonts, BuiltinGlyphsPrintLikeTheGlyphWords) {
    StringValue none("");
    LoadFont(none, 0);
    double w = 0, h = 0;
    GetFontSize(w, h);
    EXPECT_EQ(w, 8);
    EXPECT_EQ(h, 8);

    std::vector<TextLine> lines;
    for (int row = 0; row < 6; ++row) {
        std::string text;
        for (int c = 32 + row * 16; c < 48 + row * 16; ++c) text += static_cast<char>(c);
        lines.push_back({4, 4 + row * 10, text});
    }
    lines.push_back({4, 70, "\xC1\xE1\x80\xFF AB"});
    lines.push_back({-3, 120, "clipped left"});
    lines.push_back({300, 130, "clipped right"});
    lines.push_back({100, 236, "bottom"});
    lines.push_back({100, -5, "top"});
    Print(lines);
    EXPECT_TRUE(SamePixels(BackAsRgba(), Reference(BuiltinPicture(), lines)));
}

// Font pictures are cut on the 16-column grid: wider than tall gives 128
// glyphs on 8 rows, taller than wide 256 glyphs on 16 rows; columns and rows
// left over are unused.
TEST_F(Fonts, FontPicturesAreCutOnTheGrid) {
    struct Case {
        const char* file;
        int w, h;
        int charWidth, charHeight, glyphs;
    };
    const Case cases[] = {
        {"wide.png", 256, 128, 16, 16, 128},
        {"tall.bmp", 128, 256, 8, 16, 256},
        {"square.png", 100, 100, 6, 12, 128},
        {"odd.bmp", 115, 90, 7, 11, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = dir_.File(c.file);
        ASSERT_TRUE(imagetest::RunHelper("font_text_reference.py",
                                         {"make", std::to_string(c.w), std::to_string(c.h), path}));
        StringValue name(path.c_str());
        LoadFont(name, 3);
        EXPECT_EQ(g_currentFont, 3);
        EXPECT_STREQ(name.CStr(), path.c_str()) << "a plain file resolves to its own name";
        double w = 0, h = 0;
        GetFontSize(w, h);
        EXPECT_EQ(w, c.charWidth);
        EXPECT_EQ(h, c.charHeight);
        EXPECT_EQ(Screen().fonts[3].glyphCount, c.glyphs);

        // Every glyph once (glyph 0 cannot be printed: byte 0 ends a text).
        std::vector<TextLine> lines;
        const int perLine = 320 / c.charWidth;
        for (int first = 1, y = 0; first < c.glyphs; first += perLine, y += c.charHeight) {
            std::string text;
            for (int g = first; g < first + perLine && g < c.glyphs; ++g) text += static_cast<char>(g);
            lines.push_back({0, y, text});
        }
        Print(lines);
        EXPECT_TRUE(SamePixels(BackAsRgba(), Reference(path, lines)));
    }
}

TEST_F(Fonts, SetFontKeepsTheNumberWithinTheSlots) {
    const std::pair<double, int> cases[] = {{31.9, 31}, {40, 31}, {-3, 0}, {0.7, 0}, {5.99, 5}, {1e300, 31}, {-1e300, 0}};
    for (auto [n, want] : cases) {
        SetFont(n);
        EXPECT_EQ(g_currentFont, want) << n;
    }
}

// A name that resolves to nothing readable gives the built-in font, in the
// slot held within range.
TEST_F(Fonts, UnloadableFontsFallBackToTheBuiltinFont) {
    testsupport::WriteFile(dir_.File("broken.bmp"), "BM not a picture");
    const std::string tooLong(1500, 'x');
    for (const std::string& file : {dir_.File("missing.bmp"), dir_.File("broken.bmp"), tooLong}) {
        SCOPED_TRACE(file.substr(0, 60));
        Screen().fonts[31].Clear();
        StringValue name(file.c_str());
        LoadFont(name, 50);
        EXPECT_EQ(g_currentFont, 31);
        double w = 0, h = 0;
        GetFontSize(w, h);
        EXPECT_EQ(w, 8);
        EXPECT_EQ(h, 8);
        EXPECT_TRUE(Screen().fonts[31].glyphs['A'].HasPixels());
    }
}

// BitmapFont on its own: a failed load leaves the font empty, and an empty
// font draws nothing.
TEST_F(Fonts, EmptyFontsPrintNothing) {
    BitmapFont font;
    EXPECT_EQ(font.LoadFile(dir_.File("missing.png").c_str(), 0), 0);
    EXPECT_EQ(font.charWidth, 0);
    EXPECT_EQ(font.charHeight, 0);
    const std::vector<uint16_t> before = Snapshot();
    font.Print("nothing shows", 10, 10);
    EXPECT_EQ(Snapshot(), before);

    // A picture smaller than one cell cuts into empty glyphs.
    RgbaImage tiny;
    ASSERT_TRUE(tiny.Resize(15, 7));
    EXPECT_EQ(font.CutGlyphs(tiny), 1);
    EXPECT_EQ(font.charWidth, 0);
    EXPECT_EQ(font.glyphCount, 128);
    font.Print("still nothing", 10, 10);
    EXPECT_EQ(Snapshot(), before);
}

// Numbers print as their number text; text with a viewport prints relative
// to its corner.
TEST_F(Fonts, PrintTextAndPrintNumber) {
    StringValue none("");
    LoadFont(none, 2);
    const std::pair<double, const char*> numbers[] = {{0.5, ".5"}, {2, "2"}, {-1234.25, "-1234.25"}, {1e20, "1.000000000e+20"}, {0, "0"}};
    for (auto [number, text] : numbers) {
        SCOPED_TRACE(text);
        FillBack(kBase);
        PrintNumber(number, 10, 20.9);
        EXPECT_TRUE(SamePixels(BackAsRgba(), Reference(BuiltinPicture(), {{10, 20, text}})));
    }

    FillBack(kBase);
    Screen().SetViewport(40, 30, 100, 50);
    PrintText("Viewport", 2.7, -2.2);
    // The viewport clips: only what lies inside (40, 30) ... (139, 79) shows.
    RawPicture want = Reference(BuiltinPicture(), {{42, 28, "Viewport"}});
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            if (x >= 40 && x < 140 && y >= 30 && y < 80) continue;
            char* p = &want.rgba[(static_cast<size_t>(y) * kW + x) * 4];
            p[0] = static_cast<char>(Red565(kBase));
            p[1] = static_cast<char>(Green565(kBase));
            p[2] = static_cast<char>(Blue565(kBase));
        }
    }
    EXPECT_TRUE(SamePixels(BackAsRgba(), want));
}

}  // namespace
