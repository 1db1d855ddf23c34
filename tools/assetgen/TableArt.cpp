/*
 * Paints the two full-screen pictures over a shared felt base. Felt sets every pixel, so both
 * results are fully opaque. Later FillShape calls then blend over earlier ones in order, so the
 * order of the layers matters. The table gets a gold rule, the pay-table board, soft plates, faint
 * card places and the button rail. The title screen gets a double rule, the two-part title, a fan
 * of heart cards from the card art and the panel for choosing controls.
 */
#include "tools/assetgen/TableArt.h"

#include <cmath>
#include <cstdint>
#include <string>

#include "tools/assetgen/CardArt.h"
#include "tools/assetgen/PixelFont.h"
#include "tools/assetgen/Shape.h"

namespace assetgen {

namespace {

constexpr Rgb kTableGold = MakeRgb(226, 180, 60);
constexpr Rgb kTableGoldDark = MakeRgb(122, 84, 18);

// Deterministic noise for the felt's grain.
uint32_t Hash(uint32_t x, uint32_t y) {
    // Odd multipliers and xor-shifts scatter neighbouring pixels to unrelated values. The same
    // pixel always gets the same value, so each run gives the same picture.
    uint32_t h = x * 374761393u + y * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// Green baize, lighter in the middle, with a fine grain.
Image Felt() {
    Image img(kScreenWidth, kScreenHeight);
    const Rgb centre = MakeRgb(28, 124, 70), edge = MakeRgb(8, 58, 32);
    for (int y = 0; y < kScreenHeight; ++y) {
        for (int x = 0; x < kScreenWidth; ++x) {
            // Distance from the screen centre, with x divided by 200 and y by 150, so the falloff
            // is elliptical. Example: pixel (0, 0) gives dx = dy = -0.8 and a distance of 1.13,
            // which clamps to 1, the edge colour.
            double dx = (x - 160.0) / 200.0, dy = (y - 120.0) / 150.0;
            float t = static_cast<float>(std::min(1.0, std::sqrt(dx * dx + dy * dy)));
            // Squaring t keeps the middle light longer before it darkens toward the rim.
            Rgb c = Mix(centre, edge, t * t);
            // A whole number from -4 to 4, weighted most on green.
            float grain = static_cast<float>(Hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) % 9) - 4.0f;
            c.r += grain * 0.5f;
            c.g += grain;
            c.b += grain * 0.6f;
            img.Set(x, y, c);
        }
    }
    return img;
}

void GoldRule(Image& img, double x0, double y0, double x1, double y1, double radius) {
    // The ring between a rounded rectangle and one inset by a pixel is a one-pixel outline. The
    // inner radius is one less so the curves stay parallel.
    FillShape(img, Difference(RoundRect(x0, y0, x1, y1, radius), RoundRect(x0 + 1, y0 + 1, x1 - 1, y1 - 1, radius - 1)),
              kTableGold);
}

}  // namespace

Image DrawTableBackground() {
    Image img = Felt();
    GoldRule(img, 2, 2, kScreenWidth - 2, kScreenHeight - 2, 6);

    // Pay-table board behind the nine pay lines (labels at x 105, gains up
    // to x 305, lines from y 16 to y 100).
    FillShape(img, RoundRect(100, 10, 311, 105, 5), kTableGoldDark);
    // The three nested rectangles, each one pixel inside the last, leave a dark rim, a gold band
    // and a blue gradient panel.
    FillShape(img, RoundRect(101, 11, 310, 104, 4), kTableGold);
    FillShape(img, RoundRect(102, 12, 309, 103, 3.5), VerticalGradient(MakeRgb(20, 30, 70), MakeRgb(10, 16, 44), 12, 103));

    // A soft ring under the turning logo and a plate under the win frame.
    FillShape(img, Circle(47, 47, 34), MakeRgb(4, 40, 20), 0.45f);
    FillShape(img, RoundRect(28, 79, 96, 103, 5), MakeRgb(4, 40, 20), 0.45f);

    // Faint card places.
    const int cardX[5] = {16, 75, 134, 194, 253};
    for (int x : cardX) {
        // A faint dark fill, then a faint light one-pixel outline that marks the card's edge.
        FillShape(img, RoundRect(x, 125, x + kCardWidth, 125 + kCardHeight, 4.5), MakeRgb(4, 44, 22), 0.22f);
        FillShape(img, Difference(RoundRect(x, 125, x + kCardWidth, 125 + kCardHeight, 4.5),
                                  RoundRect(x + 1, 126, x + kCardWidth - 1, 124 + kCardHeight, 3.5)),
                  MakeRgb(120, 190, 130), 0.16f);
    }

    // The button rail along the bottom.
    FillShape(img, Rect(3, 208, kScreenWidth - 3, kScreenHeight - 3), MakeRgb(6, 36, 22), 0.7f);
    // Drawn after the translucent rail fill so that they sit on top: gold on row 207, dark on row
    // 208.
    FillShape(img, Rect(3, 207, kScreenWidth - 3, 208), kTableGold);
    FillShape(img, Rect(3, 208, kScreenWidth - 3, 209), kTableGoldDark);
    // Panels behind the bet (and "CHOISIR") and the score.
    FillShape(img, RoundRect(5, 212, 112, 233, 4), MakeRgb(4, 24, 14), 0.6f);
    FillShape(img, RoundRect(222, 212, 314, 233, 4), MakeRgb(4, 24, 14), 0.6f);
    return img;
}

Image DrawTitleScreen() {
    Image img = Felt();
    GoldRule(img, 2, 2, kScreenWidth - 2, kScreenHeight - 2, 6);
    GoldRule(img, 5, 5, kScreenWidth - 5, kScreenHeight - 5, 4);

    // Title.
    TextStyle video;
    video.scale = 2;
    video.bold = true;
    video.advance = 7;
    video.top = MakeRgb(255, 250, 230);
    video.bottom = MakeRgb(200, 214, 230);
    video.outline = true;
    video.outlineColour = MakeRgb(10, 30, 18);
    DrawTextCentred(img, "VIDEO", 160, 12, video);
    TextStyle poker;
    poker.scale = 4;
    poker.bold = true;
    poker.advance = 7;
    poker.top = MakeRgb(255, 240, 140);
    poker.bottom = MakeRgb(222, 128, 14);
    poker.outline = true;
    poker.outlineColour = MakeRgb(70, 30, 4);
    poker.shadow = true;
    poker.shadowColour = MakeRgb(6, 30, 16);
    DrawTextCentred(img, "POKER", 160, 32, poker);

    // A fanned royal flush.
    const double angles[5] = {-24, -12, 0, 12, 24};
    const int ranks[5] = {10, 11, 12, 13, 1};
    for (int i = 0; i < 5; ++i) {
        // Each card is placed by its centre, so the card lines up on the arc at any size after
        // rotation.
        Image card = DrawCardFace(Suit::Hearts, ranks[i]).Rotated(angles[i]);
        double a = angles[i] * 3.14159265358979 / 180.0;
        // Cards turn about a point well below them, like a hand of cards.
        double px = 160 + 95 * std::sin(a), py = 210 - 95 * std::cos(a);
        img.Paste(card, static_cast<int>(std::lround(px - card.Width() / 2.0)),
                  static_cast<int>(std::lround(py - card.Height() / 2.0)));
    }

    // The choice of control, in the game's French.
    FillShape(img, RoundRect(40, 166, 280, 234, 6), MakeRgb(4, 24, 14), 0.75f);
    FillShape(img, Difference(RoundRect(40, 166, 280, 234, 6), RoundRect(41, 167, 279, 233, 5)), kTableGold);
    TextStyle caption;
    caption.top = caption.bottom = MakeRgb(255, 240, 150);
    caption.shadow = true;
    caption.shadowColour = MakeRgb(4, 16, 8);
    DrawTextCentred(img, "CHOISISSEZ VOTRE CONTR\xD4LE :", 160, 172, caption);

    TextStyle choice;
    choice.scale = 2;
    choice.advance = 6;
    choice.top = MakeRgb(255, 255, 245);
    choice.bottom = MakeRgb(210, 220, 232);
    choice.shadow = true;
    choice.shadowColour = MakeRgb(4, 16, 8);
    TextStyle key;
    key.bold = true;
    key.advance = 7;
    key.top = key.bottom = MakeRgb(255, 255, 245);
    // Centres a 22-pixel button, an 8-pixel gap and the text as one group. The letter is centred
    // in the button, and the text starts 30 pixels from the group's left.
    auto line = [&](const char* letter, Rgb buttonColour, const std::string& text, int y) {
        const int textWidth = TextWidth(text, choice);
        const int total = 22 + 8 + textWidth;
        const int x0 = 160 - total / 2;
        // A dark circle one pixel larger than the button edges it. The button shades from a
        // lightened version of its colour down to the plain colour.
        FillShape(img, Circle(x0 + 11, y + 7, 10.5), MakeRgb(10, 20, 14));
        FillShape(img, Circle(x0 + 11, y + 7, 9.5),
                  VerticalGradient(Mix(buttonColour, MakeRgb(255, 255, 255), 0.35f), buttonColour, y - 3, y + 17));
        DrawTextCentred(img, letter, x0 + 11, y + 4, key);
        DrawText(img, text, x0 + 30, y, choice);
    };
    line("A", MakeRgb(200, 30, 40), "\xC9" "CRAN TACTILE", 186);
    line("B", MakeRgb(40, 80, 200), "BOUTONS", 210);
    return img;
}

}  // namespace assetgen
