/*
 * Builds preview sheets from an asset set. MockScreen draws the set's pictures, quantised by each
 * picture's own rule, at fixed screen positions to compose five game screens. DrawTablePreview
 * tiles those screens on one sheet. DrawContactSheet lays out every picture with its name on a
 * checkerboard, and WritePreview saves either sheet as an RGB PNG.
 */
#include "tools/assetgen/Preview.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tools/assetgen/PixelFont.h"
#include "tools/assetgen/PngFile.h"
#include "tools/assetgen/Shape.h"
#include "tools/assetgen/TableArt.h"

namespace assetgen {

namespace {

// A stand-in for the game's screen: sprites are drawn from their file form,
// skipping transparent pixels; fonts are cut on the 16-column grid.
class MockScreen {
public:
    // Keeps a reference to set, so the set must outlive the MockScreen. The screen starts black.
    explicit MockScreen(const AssetSet& set) : set_(set), screen_(kScreenWidth, kScreenHeight) {
        screen_.Fill(MakeRgb(0, 0, 0));
    }

    // Quantises each path once and keeps the result. std::map nodes never move, so the returned
    // reference stays valid as more paths are added. An unknown path caches an empty picture that
    // draws nothing.
    const Bytes8& Picture(const std::string& path) {
        auto it = cache_.find(path);
        if (it != cache_.end()) return it->second;
        const PictureAsset* p = FindPicture(set_, path);
        Bytes8 bytes = p ? Quantise(p->image, p->rule) : Bytes8{};
        return cache_.emplace(path, std::move(bytes)).first->second;
    }

    void Draw(const Bytes8& b, int x, int y) {
        for (int j = 0; j < b.height; ++j)
            for (int i = 0; i < b.width; ++i) {
                // Pixels with alpha 0 are skipped, so whatever was drawn before shows through.
                const uint8_t* p = &b.rgba[(static_cast<size_t>(j) * b.width + i) * 4];
                if (p[3] == 0) continue;
                screen_.Set(x + i, y + j, MakeRgb(p[0], p[1], p[2]));
            }
    }
    void Sprite(const std::string& path, int x, int y) { Draw(Picture(path), x, y); }
    // The rotated picture is quantised again on every call and not cached. Its larger bounding box
    // is shifted back by half the growth, so the rotation stays centred on the unrotated picture's
    // box.
    void Turned(const std::string& path, int x, int y, double degrees) {
        const PictureAsset* p = FindPicture(set_, path);
        if (!p) return;
        Image r = p->image.Rotated(degrees);
        Bytes8 b = Quantise(r, p->rule);
        Draw(b, x - (b.width - p->image.Width()) / 2, y - (b.height - p->image.Height()) / 2);
    }
    void Text(const std::string& font, const std::string& text, int x, int y) {
        const Bytes8& f = Picture(font);
        // Fonts are 16 cells wide. A tall sheet has 16 rows of cells, otherwise it has 8. Example:
        // a 128 x 64 font gives 8 x 8 cells holding 128 characters.
        const int cw = f.width / 16, ch = f.width < f.height ? f.height / 16 : f.height / 8;
        for (unsigned char c : text) {
            // Codes of 128 and above wrap onto the first 128 cells.
            const int g = c % 128, gx = (g % 16) * cw, gy = (g / 16) * ch;
            for (int j = 0; j < ch; ++j)
                for (int i = 0; i < cw; ++i) {
                    const uint8_t* p = &f.rgba[(static_cast<size_t>(gy + j) * f.width + gx + i) * 4];
                    // Near-black pixels are treated as background and skipped, along with
                    // transparent ones.
                    bool black = p[0] < 8 && p[1] < 4 && p[2] < 8;
                    if (p[3] == 0 || black) continue;
                    screen_.Set(x + i, y + j, MakeRgb(p[0], p[1], p[2]));
                }
            x += cw;
        }
    }
    // Blanks a region of the screen to black, which hides what was drawn there before.
    void Box(int x, int y, int w, int h) { FillShape(screen_, Rect(x, y, x + w, y + h), MakeRgb(0, 0, 0)); }
    const Image& Screen() const { return screen_; }

private:
    const AssetSet& set_;
    Image screen_;
    std::map<std::string, Bytes8> cache_;
};

// Right-aligns a whole number in width characters, rounding any fraction. Example: Fixed(5, 40)
// gives "   40".
std::string Fixed(int width, double value) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%*.0f", width, value);
    return buf;
}

const int kCardX[5] = {16, 75, 134, 194, 253};
const int kHoldX[5] = {23, 81, 141, 200, 259};
// Payout per unit bet for each of the nine hands, from best to worst. The joker table pays 0 for
// the last hand.
const int kPay52[9] = {1000, 100, 25, 9, 6, 4, 3, 2, 1};
const int kPay53[9] = {500, 80, 20, 7, 5, 4, 3, 2, 0};

void PayTable(MockScreen& m, int bet, bool joker) {
    static const char* labels[9] = {"Q FLUSH ROYAL ", "QUINTE FLUSH       ", "CARRE            ",
                                    "FULL              ", "FLUSH               ", "QUINTE                ",
                                    "BRELAN               ", "PAIRES               ", "PAIRE                "};
    static const int ys[9] = {16, 25, 34, 44, 53, 63, 72, 81, 91};
    for (int k = 0; k < 9; ++k) {
        m.Text("smalfont.png", labels[k], 105, ys[k]);
        // The amount shown is bet times the payout. Example: bet 10 on the first row of kPay52
        // shows "10000".
        m.Text("font_r.png", Fixed(5, bet * (joker ? kPay53 : kPay52)[k]), 260, ys[k]);
    }
}

void Statistics(MockScreen& m, bool joker) {
    struct Line {
        const char* label;
        int x, y, value;
    };
    const Line lines[] = {{"Paire>10  ", 10, 110, 4},  {"2paires  ", 10, 120, 2},    {"Brelan  ", 10, 130, 1},
                          {"Quinte  ", 10, 140, 0},    {"Flush  ", 10, 150, 1},      {"Full  ", 10, 160, 0},
                          {"Carre  ", 10, 170, 0},     {"Q-Flush  ", 10, 180, 0},    {"Q-F Royal  ", 10, 190, 0},
                          {"Coups gagnes  ", 150, 110, 8}, {"Coups joues  ", 150, 120, 21},
                          {"Score max  ", 150, 130, 37}, {"HIT SCORE ", 150, 140, 120}};
    for (const Line& l : lines) {
        // In joker mode the first label on the left is left out, but its number is still drawn.
        if (!(joker && l.y == 110 && l.x == 10)) m.Text("font_j.png", l.label, l.x, l.y);
        // Numbers in the right column sit 10 pixels further out, at x + 85, than those on the
        // left.
        m.Text("font_r.png", Fixed(5, l.value), l.x + 75 + (l.x == 150 ? 10 : 0), l.y);
    }
    m.Text("smalfont.png", "SELECT reset", 150, 150);
}

// While a hand is in play only the choose prompt and the redeal button show. Otherwise the deal
// button and bet controls show only when there is credit. The minus arrow shows when bet > 1, and
// the plus arrow when bet < credit and bet < 10.
void Bottom(MockScreen& m, bool inPlay, int bet, int credit) {
    if (inPlay) {
        m.Text("smalfont.png", "CHOISIR", 63, 217);
        m.Sprite("cartes/redonne12.bmp", 175, 210);
    } else if (credit > 0) {
        m.Sprite("cartes/donne11.bmp", 113, 210);
        m.Text("smalfont.png", "MISE", 8, 215);
        m.Text("smalfont.png", Fixed(3, bet), 50, 215);
        if (bet > 1) m.Sprite("cartes/-.bmp", 50, 215);
        if (bet < credit && bet < 10) m.Sprite("cartes/+.bmp", 77, 215);
    }
    m.Text("smalfont.png", "SCORE", 225, 215);
    m.Text("smalfont.png", Fixed(5, credit), 260, 215);
}

// Example: 1013 gives "cartes/13.PNG". Only 1054 uses a lower-case extension, and the lookup in
// Picture matches paths exactly.
std::string CardPath(int code) {
    return "cartes/" + std::to_string(code - 1000) + (code == 1054 ? ".png" : ".PNG");
}

Image HandInPlay(const AssetSet& set) {
    MockScreen m(set);
    m.Sprite("cartes/cadre2.PNG", 0, 0);
    const int cards[5] = {1013, 1052, 1020, 1028, 1011};
    for (int k = 0; k < 5; ++k) m.Sprite(CardPath(cards[k]), kCardX[k], 125);
    // Drawn over the fifth card at the same place, so it hides the face drawn just before.
    m.Sprite("cartes/54.png", kCardX[4], 125);  // the last card still turning
    Bottom(m, true, 1, 9);
    PayTable(m, 1, false);
    m.Turned("cartes/poker.bmp", 15, 15, 20);
    m.Sprite("cartes/poker_11.bmp", 31, 81);
    for (int k : {0, 1}) m.Sprite("cartes/1001.bmp", kHoldX[k], 110);
    m.Sprite("cartes/coeur.bmp", 100, 150);
    return m.Screen();
}

Image BetweenGames(const AssetSet& set) {
    MockScreen m(set);
    m.Sprite("cartes/cadre2.PNG", 0, 0);
    Bottom(m, false, 1, 10);
    PayTable(m, 1, false);
    m.Turned("cartes/poker.bmp", 15, 15, 0);
    m.Sprite("cartes/poker_11.bmp", 31, 81);
    m.Sprite("cartes/poker_13.bmp", 31, 81);
    Statistics(m, false);
    m.Sprite("cartes/jeu_Sj1.bmp", 194, 56);
    // Drawn again after the overlay sprite so the table's text lies on top of it.
    PayTable(m, 1, false);
    m.Sprite("cartes/coeur.bmp", 212, 78);
    return m.Screen();
}

Image HandWon(const AssetSet& set) {
    MockScreen m(set);
    m.Sprite("cartes/cadre2.PNG", 0, 0);
    const int cards[5] = {1012, 1038, 1018, 1044, 1009};
    for (int k = 0; k < 5; ++k) m.Sprite(CardPath(cards[k]), kCardX[k], 125);
    for (int k = 0; k < 5; ++k) m.Sprite("cartes/filtre3.bmp", kCardX[k], 125);
    Bottom(m, false, 10, 57);
    PayTable(m, 10, false);
    m.Box(105, 83, 200, 9);
    m.Turned("cartes/poker.bmp", 15, 15, 45);
    m.Sprite("cartes/poker_14.bmp", 31, 81);
    m.Sprite("cartes/hit_score.bmp", 33, 103);
    m.Sprite("cartes/coeur.bmp", 150, 170);
    return m.Screen();
}

Image GameOver(const AssetSet& set) {
    MockScreen m(set);
    m.Sprite("cartes/cadre2.PNG", 0, 0);
    Bottom(m, false, 0, 0);
    PayTable(m, 0, true);
    m.Turned("cartes/poker.bmp", 15, 15, 70);
    m.Sprite("cartes/poker_11.bmp", 31, 81);
    m.Text("font_r.png", "FIN DE PARTIE", 15, 210);
    m.Sprite("cartes/quitter.bmp", 194, 167);
    Statistics(m, true);
    m.Sprite("cartes/rejouer.bmp", 194, 189);
    m.Sprite("cartes/jeu_j1.bmp", 225, 56);
    PayTable(m, 0, true);
    m.Sprite("cartes/coeur.bmp", 230, 195);
    return m.Screen();
}

Image Title(const AssetSet& set) {
    MockScreen m(set);
    m.Sprite("cartes/titre.png", 0, 0);
    return m.Screen();
}

}  // namespace

Image DrawTablePreview(const AssetSet& set) {
    const int gap = 6;
    // Two columns by three rows of screens with gap pixels around each one. Five shots fill the
    // first five slots, so the sixth stays background.
    Image sheet(2 * kScreenWidth + 3 * gap, 3 * kScreenHeight + 4 * gap);
    sheet.Fill(MakeRgb(60, 60, 70));
    const Image shots[5] = {Title(set), BetweenGames(set), HandInPlay(set), HandWon(set), GameOver(set)};
    for (int i = 0; i < 5; ++i)
        sheet.Paste(shots[i], gap + (i % 2) * (kScreenWidth + gap), gap + (i / 2) * (kScreenHeight + gap));
    return sheet;
}

Image DrawContactSheet(const AssetSet& set) {
    // Pictures in rows on a grey checkerboard (so transparent parts show),
    // each with its file name below it.
    const int width = 1000, pad = 6, label = 12;
    int x = pad, y = pad, rowHeight = 0;
    struct Placed {
        const PictureAsset* p;
        int x, y;
    };
    std::vector<Placed> placed;
    for (const PictureAsset& p : set.pictures) {
        // Labels drop everything up to and including the first '/'.
        std::string name = p.path.substr(p.path.find('/') == std::string::npos ? 0 : p.path.find('/') + 1);
        TextStyle style;
        int w = std::max(p.image.Width(), TextWidth(name, style));
        // Row packing: when the next item would pass the right margin, it starts a new row below
        // the tallest picture of the current row, plus room for a label.
        if (x + w > width - pad) {
            x = pad;
            y += rowHeight + label + pad;
            rowHeight = 0;
        }
        placed.push_back({&p, x, y});
        x += w + pad;
        rowHeight = std::max(rowHeight, p.image.Height());
    }
    // The sheet's height is known only once every item is placed, so drawing waits until this
    // second pass.
    Image sheet(width, y + rowHeight + label + pad);
    for (int j = 0; j < sheet.Height(); ++j)
        for (int i = 0; i < sheet.Width(); ++i)
            sheet.Set(i, j, ((i / 6 + j / 6) % 2) ? MakeRgb(96, 96, 104) : MakeRgb(120, 120, 128));
    TextStyle style;
    style.top = style.bottom = MakeRgb(255, 255, 255);
    for (const Placed& pl : placed) {
        Bytes8 b = Quantise(pl.p->image, pl.p->rule);
        for (int j = 0; j < b.height; ++j)
            for (int i = 0; i < b.width; ++i) {
                const uint8_t* px = &b.rgba[(static_cast<size_t>(j) * b.width + i) * 4];
                if (px[3] != 0) sheet.Set(pl.x + i, pl.y + j, MakeRgb(px[0], px[1], px[2]));
            }
        const std::string& path = pl.p->path;
        std::string name = path.substr(path.find('/') == std::string::npos ? 0 : path.find('/') + 1);
        DrawText(sheet, name, pl.x, pl.y + pl.p->image.Height() + 2, style);
    }
    return sheet;
}

std::string WritePreview(const std::string& path, const Image& image) {
    // Quantised with MagentaIsKey, then written without alpha.
    return WritePng(path, Quantise(image, KeyRule::MagentaIsKey), PngChannels::Rgb);
}

}  // namespace assetgen
