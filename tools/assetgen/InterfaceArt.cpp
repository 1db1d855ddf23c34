/*
 * Draws the table's interface pictures from filled shapes and pixel-font text, each into a fresh
 * transparent Image of fixed size. Fills are layered in order, so later ones cover earlier ones.
 * Most pictures use this to make a rim: a larger shape in a dark colour, then a slightly smaller
 * one inside it. Buttons share ButtonFace for the bevelled body and TextButton for the label. The
 * gold palette is also reused for the bet arrows.
 */
#include "tools/assetgen/InterfaceArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/PixelFont.h"
#include "tools/assetgen/Shape.h"
#include "tools/assetgen/SuitShapes.h"

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979;

// One button's colours: face gradient top and bottom, the one-pixel rim, and the label with its
// shadow.
struct ButtonColours {
    Rgb top, bottom, border, text, textShadow;
};

const ButtonColours kGoldButton{MakeRgb(255, 220, 104), MakeRgb(212, 136, 24), MakeRgb(104, 60, 10),
                                MakeRgb(74, 34, 8), MakeRgb(255, 236, 170)};
const ButtonColours kRedButton{MakeRgb(240, 84, 70), MakeRgb(156, 18, 26), MakeRgb(78, 8, 14),
                               MakeRgb(255, 246, 226), MakeRgb(70, 6, 12)};
const ButtonColours kBlueButton{MakeRgb(96, 150, 240), MakeRgb(30, 62, 160), MakeRgb(14, 26, 80),
                                MakeRgb(255, 250, 232), MakeRgb(12, 20, 64)};

// A rounded, bevelled button face with a one-pixel dark rim; the corners
// outside the rim stay transparent.
Image ButtonFace(int w, int h, const ButtonColours& c, double radius = 4.0) {
    Image img(w, h);
    // Filling the full rounded rectangle in the rim colour, then one inset by a pixel with radius
    // one less (4, then 3 by default), leaves a one-pixel rim showing.
    FillShape(img, RoundRect(0, 0, w, h, radius), c.border);
    // The gradient spans rows 1 to h - 1, the rows the inner shape covers.
    FillShape(img, RoundRect(1, 1, w - 1, h - 1, radius - 1), VerticalGradient(c.top, c.bottom, 1, h - 1));
    // Light upper edge.
    FillShape(img, Intersection(RoundRect(1, 1, w - 1, h - 1, radius - 1), Rect(2, 1, w - 2, 2)),
              Mix(c.top, MakeRgb(255, 255, 255), 0.6f), 0.8f);
    return img;
}

Image TextButton(int w, int h, const std::string& label, const ButtonColours& c, bool bold) {
    Image img = ButtonFace(w, h, c);
    TextStyle style;
    style.bold = bold;
    style.advance = bold ? 7 : 6;
    style.top = style.bottom = c.text;
    style.shadow = true;
    style.shadowColour = c.textShadow;
    // The label is placed at x = w / 2, y = (h - kCapHeight) / 2; bold labels advance 7 pixels per
    // glyph, others 6.
    DrawTextCentred(img, label, w / 2, (h - kCapHeight) / 2, style);
    return img;
}

Shape Heart(double cx, double cy, double w, double h) { return SuitSymbol(Suit::Hearts, cx, cy, w, h); }

}  // namespace

Image DrawPointer() {
    Image img(13, 12);
    // A dark heart fills the picture. A smaller gradient heart, raised 0.3 pixels, leaves a rim
    // thicker at the bottom, and a pale highlight sits at the upper left.
    FillShape(img, Heart(6.5, 6.0, 13.0, 12.0), MakeRgb(92, 4, 18));
    FillShape(img, Heart(6.5, 5.7, 10.2, 9.4), VerticalGradient(MakeRgb(255, 92, 96), MakeRgb(196, 10, 30), 1, 11));
    FillShape(img, Ellipse(3.8, 3.6, 1.3, 1.0), MakeRgb(255, 214, 214));
    return img;
}

Image DrawDealButton() { return TextButton(48, 22, "DONNE", kGoldButton, true); }

Image DrawDrawButton() { return TextButton(46, 22, "TIRER", kRedButton, true); }

Image DrawHoldSign() {
    const ButtonColours sign{MakeRgb(255, 238, 110), MakeRgb(244, 172, 20), MakeRgb(120, 40, 8), MakeRgb(168, 16, 24),
                             MakeRgb(255, 246, 190)};
    // A corner radius of 3 suits the 13-pixel height; the label, centred on x = 21 (half of 42),
    // has no shadow.
    Image img = ButtonFace(42, 13, sign, 3.0);
    TextStyle style;
    style.bold = true;
    style.advance = 7;
    style.top = style.bottom = sign.text;
    DrawTextCentred(img, "GARDE", 21, 3, style);
    return img;
}

Image DrawCardOverlay() {
    // Every second pixel of a card-sized rounded rectangle, in a dark blue:
    // laid over the cards it dims them by half, the rest being transparent.
    Image img(55, 80);
    Image mask(55, 80);
    FillShape(mask, RoundRect(0, 0, 55, 80, 4.5), MakeRgb(255, 255, 255));
    // (x + y) % 2 == 0 marks a checkerboard, such as (0, 0) and (1, 1) but not (1, 0); the mask
    // test keeps the rounded corners clear.
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 55; ++x)
            if ((x + y) % 2 == 0 && mask.At(x, y).a >= 0.5f) img.Set(x, y, MakeRgb(18, 24, 44));
    return img;
}

Image DrawBetButton(bool plus) {
    // An arrow key either side of the bet figure: pointing left to lower the
    // bet, right to raise it. 8 wide so that it never covers the figure's
    // digits, level with the text beside it.
    Image img(8, 11);
    // At inset 0 the triangle is (7.8, 0.2), (7.8, 10.8), (0.2, 5.5), pointing left; inset 1
    // shrinks it to (6.8, 1.6), (6.8, 9.4), (1.8, 5.5). With plus, x becomes 8 - x so it points
    // right.
    auto arrow = [&](double inset) {
        std::vector<Point> pts = {{7.8 - inset, 0.2 + inset * 1.4}, {7.8 - inset, 10.8 - inset * 1.4},
                                  {0.2 + inset * 1.6, 5.5}};
        if (plus)
            for (Point& p : pts) p.x = 8.0 - p.x;
        return Polygon(pts);
    };
    FillShape(img, arrow(0.0), kGoldButton.border);
    FillShape(img, arrow(1.0), VerticalGradient(kGoldButton.top, kGoldButton.bottom, 1, 10));
    return img;
}

Image DrawLogo() {
    // A casino chip: red rim with white inserts, gold ring, cream centre with
    // the four suits. It turns, so everything is drawn round its centre.
    const int size = 64;
    const double c = size / 2.0;
    Image img(size, size);
    FillShape(img, Circle(c, c, 31.5), MakeRgb(96, 8, 20));
    FillShape(img, Circle(c, c, 30.5), MakeRgb(196, 26, 40));
    // Eight inserts sit 45 degrees apart; at(along, across) measures along direction a and across
    // it. Each insert runs from radius 22.5 to 30, widening from 9 to 11 pixels, inside the red
    // face of radius 30.5.
    for (int i = 0; i < 8; ++i) {
        double a = i * kPi / 4;
        double ca = std::cos(a), sa = std::sin(a);
        auto at = [&](double along, double across) {
            return Point{c + along * ca - across * sa, c + along * sa + across * ca};
        };
        FillShape(img, Polygon({at(22.5, -4.5), at(30.0, -5.5), at(30.0, 5.5), at(22.5, 4.5)}),
                  MakeRgb(246, 242, 232));
    }
    // The difference of two circles gives a ring, here between radii 20 and 21.5, under the cream
    // centre and a thin inner ring from 17.2 to 18.
    FillShape(img, Difference(Circle(c, c, 21.5), Circle(c, c, 20.0)), MakeRgb(236, 190, 60));
    FillShape(img, Circle(c, c, 20.0), MakeRgb(250, 244, 228));
    FillShape(img, Difference(Circle(c, c, 18.0), Circle(c, c, 17.2)), MakeRgb(200, 160, 70));
    // Suits sit 9.5 pixels from the centre: hearts above, spades right, diamonds below, clubs
    // left.
    FillShape(img, SuitSymbol(Suit::Hearts, c, c - 9.5, 10, 10.5), SuitColour(Suit::Hearts));
    FillShape(img, SuitSymbol(Suit::Spades, c + 9.5, c, 10, 10.5), SuitColour(Suit::Spades));
    FillShape(img, SuitSymbol(Suit::Diamonds, c, c + 9.5, 10, 10.5), SuitColour(Suit::Diamonds));
    FillShape(img, SuitSymbol(Suit::Clubs, c - 9.5, c, 10, 10.5), SuitColour(Suit::Clubs));
    FillShape(img, Circle(c, c, 2.0), MakeRgb(236, 190, 60));
    return img;
}

Image DrawWinFrame(int phase) {
    // A marquee sign: "POKER" framed by a chain of lamps that chase round
    // from one phase to the next.
    const int w = 62, h = 20;
    Image img(w, h);
    FillShape(img, RoundRect(0, 0, w, h, 4), MakeRgb(120, 80, 20));
    FillShape(img, RoundRect(1, 1, w - 1, h - 1, 3), MakeRgb(236, 190, 60));
    FillShape(img, RoundRect(2, 2, w - 2, h - 2, 2.5), VerticalGradient(MakeRgb(60, 14, 70), MakeRgb(26, 8, 40), 2, h - 2));
    // Lamp positions round the border, clockwise from the top-left.
    std::vector<Point> lamps;
    // With w = 62 and h = 20 this gives 14 lamps along the top (x = 5 to 57), one on the right (y
    // = 9), 14 along the bottom and one on the left (y = 11): 30 in all.
    for (double x = 5; x <= w - 5; x += 4) lamps.push_back({x, 4.5});
    for (double y = 9.0; y <= h - 9.0; y += 4) lamps.push_back({w - 4.5, y});
    for (double x = w - 5; x >= 5; x -= 4) lamps.push_back({x, h - 4.5});
    for (double y = h - 9.0; y >= 9.0; y -= 4) lamps.push_back({4.5, y});
    for (size_t i = 0; i < lamps.size(); ++i) {
        // 30 is a multiple of 5, so the pattern joins up round the frame. Phase 0 lights lamps
        // whose i % 5 is 0 or 1, and phase 1 those with 1 or 2, so each phase moves the lit pairs
        // one lamp on.
        bool lit = (static_cast<int>(i) + 5 - phase) % 5 < 2;
        Rgb colour = lit ? MakeRgb(255, 246, 176) : MakeRgb(120, 84, 34);
        FillShape(img, Circle(lamps[i].x, lamps[i].y, 1.2), colour);
    }
    TextStyle style;
    style.bold = true;
    style.advance = 7;
    style.shadow = true;
    style.shadowColour = MakeRgb(20, 6, 24);
    // Odd phases use the lighter text gradient, so the word flickers as the lamps chase.
    const bool bright = phase % 2 == 1;
    style.top = bright ? MakeRgb(255, 255, 220) : MakeRgb(255, 236, 120);
    style.bottom = bright ? MakeRgb(255, 210, 120) : MakeRgb(236, 150, 20);
    DrawTextCentred(img, "POKER", w / 2, (h - kCapHeight) / 2, style);
    return img;
}

Image DrawDeckButton(bool joker) {
    const int w = 40, h = 34;
    const ButtonColours c = joker ? ButtonColours{MakeRgb(170, 90, 220), MakeRgb(86, 30, 140), MakeRgb(40, 12, 70),
                                                  MakeRgb(255, 246, 200), MakeRgb(30, 8, 50)}
                                  : ButtonColours{MakeRgb(70, 110, 200), MakeRgb(24, 44, 120), MakeRgb(10, 20, 64),
                                                  MakeRgb(255, 246, 200), MakeRgb(8, 14, 48)};
    Image img = ButtonFace(w, h, c, 4.0);
    // A gold line one pixel wide, between insets 2 and 3, runs inside the button's own rim.
    FillShape(img, Difference(RoundRect(2, 2, w - 2, h - 2, 3), RoundRect(3, 3, w - 3, h - 3, 2.5)),
              MakeRgb(236, 190, 60));
    TextStyle big;
    big.scale = 2;
    big.bold = true;
    big.advance = 7;
    big.top = MakeRgb(255, 246, 200);
    big.bottom = MakeRgb(236, 190, 60);
    big.shadow = true;
    big.shadowColour = c.textShadow;
    DrawTextCentred(img, joker ? "53" : "52", w / 2, 5, big);
    if (joker) {
        TextStyle small;
        small.top = small.bottom = MakeRgb(255, 246, 220);
        small.shadow = true;
        small.shadowColour = c.textShadow;
        DrawTextCentred(img, "JOKER", w / 2, 22, small);
    } else {
        // The plain deck: the four suits on small white tiles.
        const Suit suits[4] = {Suit::Hearts, Suit::Spades, Suit::Diamonds, Suit::Clubs};
        for (int i = 0; i < 4; ++i) {
            // Tile centres fall at 9.5, 16.5, 23.5 and 30.5, symmetric about 20, the button's
            // middle.
            double cx = 9.5 + i * 7.0;
            FillShape(img, RoundRect(cx - 3.2, 21.5, cx + 3.2, 29.5, 1.2), MakeRgb(250, 246, 236));
            FillShape(img, SuitSymbol(suits[i], cx, 25.5, 5.0, 5.5), SuitColour(suits[i]));
        }
    }
    return img;
}

Image DrawReplayButton() { return TextButton(72, 18, "REJOUER", kGoldButton, true); }

Image DrawQuitButton() { return TextButton(72, 18, "QUITTER", kRedButton, true); }

// The only text button whose label is not bold, so TextButton gives it the 6-pixel advance.
Image DrawCashOutButton() { return TextButton(62, 18, "ENCAISSER", kBlueButton, false); }

Image DrawBadge() {
    Image img(32, 32);
    // A 2-pixel dark border surrounds a blue gradient, with the label at x = 16, y = 12.
    FillShape(img, RoundRect(0, 0, 32, 32, 6), MakeRgb(40, 40, 60));
    FillShape(img, RoundRect(2, 2, 30, 30, 4.5), VerticalGradient(MakeRgb(90, 140, 230), MakeRgb(30, 50, 130), 2, 30));
    TextStyle style;
    style.bold = true;
    style.advance = 7;
    style.top = style.bottom = MakeRgb(255, 250, 236);
    style.shadow = true;
    style.shadowColour = MakeRgb(10, 16, 50);
    DrawTextCentred(img, "QVX", 16, 12, style);
    return img;
}

}  // namespace assetgen
