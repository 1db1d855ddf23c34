/*
 * Draws the playing cards as Images of kCardWidth by kCardHeight. A face starts from BlankCard,
 * gets the ace, court or pip art chosen by its rank, and gets its corner index last. The court
 * figure is drawn once as a 34 x 32 half and pasted twice, the second copy rotated a half turn.
 * The joker and the back are composed on their own. Every fill paints over the ones before it, so
 * the order of the calls decides what stays visible.
 */
#include "tools/assetgen/CardArt.h"

#include <cmath>
#include <string>
#include <vector>

#include "tools/assetgen/PixelFont.h"
#include "tools/assetgen/Shape.h"

namespace assetgen {

namespace {

constexpr Rgb kFace = MakeRgb(250, 247, 238);
constexpr Rgb kEdge = MakeRgb(118, 118, 128);
constexpr Rgb kGold = MakeRgb(232, 184, 48);
constexpr Rgb kGoldDark = MakeRgb(160, 110, 20);
constexpr Rgb kSkin = MakeRgb(246, 208, 170);
constexpr Rgb kInk = MakeRgb(36, 30, 40);

// The edge colour fills the whole card, then the face is inset one pixel with a radius one
// smaller, which leaves a one-pixel border.
Image BlankCard() {
    Image card(kCardWidth, kCardHeight);
    FillShape(card, RoundRect(0, 0, kCardWidth, kCardHeight, 4.5), kEdge);
    FillShape(card, RoundRect(1, 1, kCardWidth - 1, kCardHeight - 1, 3.5), kFace);
    return card;
}

// The rank and a small suit in the top-left corner, and the same turned
// half a turn in the bottom-right corner.
void DrawIndex(Image& card, const std::string& rank, Suit suit) {
    // The corner is drawn once. Its half-turn copy at kCardWidth - 12 and kCardHeight - 23 ends 1
    // pixel from the right edge and 2 pixels from the bottom, mirroring the top-left offset of (1,
    // 2).
    Image corner(11, 21);
    TextStyle style;
    style.top = style.bottom = SuitColour(suit);
    // "10" is drawn unbolded with an advance of 4 from x 0, so that both digits fit in 11 pixels.
    // Every other rank is bold and starts at x 2.
    if (rank == "10") {
        // Two digits in the width of one and a half: the 1 slimmed to its stem.
        style.advance = 4;
        DrawText(corner, "10", 0, 1, style);
    } else {
        style.bold = true;
        DrawText(corner, rank, 2, 1, style);
    }
    FillShape(corner, SuitSymbol(suit, 5.0, 14.0, 7.0, 7.5), SuitColour(suit));
    card.Paste(corner, 1, 2);
    card.Paste(corner.Rotated180(), kCardWidth - 12, kCardHeight - 23);
}

void DrawPips(Image& card, Suit suit, int rank) {
    // There are three pip columns and three rows. q1 and q2 split the 53-pixel span into thirds,
    // at about 31.17 and 48.83, for the four-row ranks 9 and 10.
    const double L = 18.0, C = 27.5, R = 37.0;
    const double top = 13.5, bottom = 66.5, mid = 40.0;
    std::vector<Point> pips;
    auto column = [&](double x, std::initializer_list<double> ys) {
        for (double y : ys) pips.push_back({x, y});
    };
    const double q1 = top + (bottom - top) / 3, q2 = top + 2 * (bottom - top) / 3;
    switch (rank) {
        case 2: column(C, {top, bottom}); break;
        case 3: column(C, {top, mid, bottom}); break;
        case 4: column(L, {top, bottom}); column(R, {top, bottom}); break;
        case 5: column(L, {top, bottom}); column(R, {top, bottom}); column(C, {mid}); break;
        case 6: column(L, {top, mid, bottom}); column(R, {top, mid, bottom}); break;
        // The extra centre pip of a 7 sits halfway between the top and middle rows, at (13.5 + 40)
        // / 2 = 26.75.
        case 7: column(L, {top, mid, bottom}); column(R, {top, mid, bottom}); column(C, {(top + mid) / 2}); break;
        case 8:
            column(L, {top, mid, bottom});
            column(R, {top, mid, bottom});
            column(C, {(top + mid) / 2, (mid + bottom) / 2});
            break;
        case 9: column(L, {top, q1, q2, bottom}); column(R, {top, q1, q2, bottom}); column(C, {mid}); break;
        case 10:
            column(L, {top, q1, q2, bottom});
            column(R, {top, q1, q2, bottom});
            column(C, {(top + q1) / 2, (q2 + bottom) / 2});
            break;
        // Any rank outside 2 to 10 leaves pips empty, and nothing is drawn.
        default: break;
    }
    // Ranks 9 and 10 use 9 x 10 pips in place of 10 x 11 so that four rows fit in a column.
    const bool crowded = rank >= 9;
    const double w = crowded ? 9.0 : 10.0, h = crowded ? 10.0 : 11.0;
    for (const Point& p : pips)
        FillShape(card, SuitSymbol(suit, p.x, p.y, w, h, p.y > mid + 0.5), SuitColour(suit));
}

void DrawAce(Image& card, Suit suit) {
    const double cx = kCardWidth / 2.0, cy = kCardHeight / 2.0;
    // For spades, a gold ellipse is covered by a face-coloured one 1.5 smaller on each axis, which
    // leaves a ring around a 24 x 28 pip. The other suits get a plain 26 x 28 pip.
    if (suit == Suit::Spades) {
        // The ace of spades gets its traditional large ornate pip.
        FillShape(card, Ellipse(cx, cy, 16, 19), kGold);
        FillShape(card, Ellipse(cx, cy, 14.5, 17.5), kFace);
        FillShape(card, SuitSymbol(suit, cx, cy, 24, 28), SuitColour(suit));
        return;
    }
    FillShape(card, SuitSymbol(suit, cx, cy, 26, 28), SuitColour(suit));
}

// Robe colours for the court figures: red suits in red, black suits in blue,
// with a contrasting second colour.
Rgb RobeColour(Suit suit) { return IsRed(suit) ? MakeRgb(200, 30, 42) : MakeRgb(44, 70, 168); }
// The two robe colours are swapped from RobeColour, so the second colour always differs from the
// robe.
Rgb RobeSecond(Suit suit) { return IsRed(suit) ? MakeRgb(44, 70, 168) : MakeRgb(200, 30, 42); }

// One half of a court card's double-headed figure, 34 x 32, head up.
Image DrawCourtHalf(Suit suit, int rank) {
    Image half(34, 32);
    const double cx = 17.0;
    const Rgb robe = RobeColour(suit);
    const Rgb second = RobeSecond(suit);
    // The hair colour is picked by rank: 12, 13 and any other rank each get their own colour.
    const Rgb hair = rank == 12 ? MakeRgb(236, 188, 64) : rank == 13 ? MakeRgb(150, 96, 52) : MakeRgb(120, 70, 36);

    // Long hair behind the queen's head.
    if (rank == 12) FillShape(half, Polygon({{10, 9}, {24, 9}, {26, 24}, {8, 24}}), hair);
    // Shoulders and robe.
    FillShape(half, Polygon({{1, 32}, {4, 22}, {10, 18.5}, {24, 18.5}, {30, 22}, {33, 32}}), robe);
    // A panel in the second colour runs down the middle of the robe, drawn over the shoulders.
    FillShape(half, Polygon({{12, 32}, {14, 21}, {20, 21}, {22, 32}}), second);
    FillShape(half, Segment(5, 23, 29, 23, 1.6), kGold);
    // Four gold buttons, at x 8, 14, 20 and 26.
    for (double x = 8; x <= 26; x += 6) FillShape(half, Circle(x, 27.5, 1.3), kGold);
    // Collar and neck.
    FillShape(half, Rect(14.5, 15, 19.5, 20), kSkin);
    // The collar is drawn after the neck so that it covers the neck's lower end.
    FillShape(half, Ellipse(cx, 20.0, 7.5, 2.2), MakeRgb(244, 240, 226));
    // Head.
    FillShape(half, Ellipse(cx, 12.5, 5.4, 6.0), kSkin);
    // The beard goes over the head. A small skin ellipse is then laid on the beard, leaving a gap
    // in it around the mouth.
    if (rank == 13) {
        // Beard and moustache.
        FillShape(half, Polygon({{11.8, 13}, {22.2, 13}, {20.5, 18.5}, {17, 20.5}, {13.5, 18.5}}), hair);
        FillShape(half, Ellipse(cx, 15.6, 2.6, 1.0), kSkin);
    }
    // Hair at the temples.
    FillShape(half, Ellipse(12.0, 10.5, 1.6, 3.2), hair);
    FillShape(half, Ellipse(22.0, 10.5, 1.6, 3.2), hair);
    // Eyes and mouth.
    half.Set(15, 11, kInk);
    half.Set(19, 11, kInk);
    // Only non-king figures get the three-pixel mouth, since the king's beard takes its place.
    if (rank != 13) {
        half.Set(16, 15, MakeRgb(196, 70, 70));
        half.Set(17, 15, MakeRgb(196, 70, 70));
        half.Set(18, 15, MakeRgb(196, 70, 70));
    }
    // Headgear.
    if (rank == 13) {
        FillShape(half, Polygon({{11.5, 8.5}, {11, 2.5}, {14, 5.5}, {17, 1}, {20, 5.5}, {23, 2.5}, {22.5, 8.5}}), kGold);
        FillShape(half, Rect(11.5, 7, 22.5, 8.8), kGoldDark);
        FillShape(half, Circle(17, 4.8, 1.1), MakeRgb(210, 30, 40));
    } else if (rank == 12) {
        FillShape(half, Polygon({{12.5, 8}, {13, 4.5}, {15, 6.5}, {17, 3}, {19, 6.5}, {21, 4.5}, {21.5, 8}}), kGold);
        FillShape(half, Circle(17, 5.6, 1.0), MakeRgb(60, 130, 220));
    } else {
        FillShape(half, Polygon({{11, 9}, {12, 4.5}, {17, 3.2}, {23.5, 5}, {24, 9}}), robe);
        FillShape(half, Segment(11, 8.6, 24, 8.6, 1.4), kGold);
        FillShape(half, Ellipse(25.5, 4.5, 1.6, 4.2), MakeRgb(245, 245, 235));
    }
    // What each figure holds.
    if (rank == 13) {
        FillShape(half, Segment(28, 31, 29.5, 11, 1.6), kGold);
        FillShape(half, Circle(29.6, 9.5, 2.2), kGold);
    } else if (rank == 12) {
        FillShape(half, Segment(6.5, 28, 5.5, 17, 1.0), MakeRgb(40, 140, 60));
        FillShape(half, Circle(5.5, 15.5, 2.4), MakeRgb(220, 40, 60));
        FillShape(half, Circle(5.5, 15.5, 0.9), kGold);
    } else {
        FillShape(half, Segment(5, 32, 5, 6, 1.4), MakeRgb(130, 84, 40));
        FillShape(half, Polygon({{5, 3}, {8.5, 8}, {5, 11}, {1.5, 8}}), MakeRgb(170, 176, 190));
    }
    return half;
}

void DrawCourt(Image& card, Suit suit, int rank) {
    // The 34 x 64 frame at (11, 8) holds two halves of 32 rows each. The rotated half is pasted at
    // fy + 32, and a one-pixel gold-dark border lies outside the frame.
    const int fx = 11, fy = 8, fw = 34, fh = 64;
    FillShape(card, Rect(fx - 1, fy - 1, fx + fw + 1, fy + fh + 1), kGoldDark);
    FillShape(card, Rect(fx, fy, fx + fw, fy + fh), MakeRgb(252, 238, 204));
    Image half = DrawCourtHalf(suit, rank);
    card.Paste(half, fx, fy);
    card.Paste(half.Rotated180(), fx, fy + fh / 2);
    // A line one pixel high, centred on fy + 32, covers the seam between the two halves.
    FillShape(card, Rect(fx, fy + fh / 2 - 0.5, fx + fw, fy + fh / 2 + 0.5), kGoldDark);
}

std::string RankText(int rank) {
    switch (rank) {
        case 1: return "A";
        case 11: return "J";
        case 12: return "Q";
        case 13: return "K";
        default: return std::to_string(rank);
    }
}

}  // namespace

// Rank 1 draws the ace, 11 to 13 the court figures, and anything else goes to DrawPips. The index
// is drawn last so it stays on top of the art.
Image DrawCardFace(Suit suit, int rank) {
    Image card = BlankCard();
    if (rank == 1)
        DrawAce(card, suit);
    else if (rank >= 11)
        DrawCourt(card, suit, rank);
    else
        DrawPips(card, suit, rank);
    DrawIndex(card, RankText(rank), suit);
    return card;
}

Image DrawJoker() {
    Image card = BlankCard();
    const Rgb purple = MakeRgb(128, 36, 170);
    // "JOKER" stacked in both corners.
    Image corner(8, 46);
    TextStyle style;
    style.top = MakeRgb(170, 60, 210);
    style.bottom = purple;
    const std::string word = "JOKER";
    for (size_t i = 0; i < word.size(); ++i)
        DrawText(corner, std::string(1, word[i]), 1, static_cast<int>(i) * 9 + 1, style);
    card.Paste(corner, 1, 2);
    card.Paste(corner.Rotated180(), kCardWidth - 9, kCardHeight - 48);

    // The jester: a three-pointed cap with bells over a grinning face and a ruff.
    Image jester(36, 62);
    const double cx = 18;
    const Rgb red = MakeRgb(214, 34, 44), green = MakeRgb(30, 150, 70), blue = MakeRgb(44, 80, 196);
    FillShape(jester, Polygon({{6, 48}, {12, 38}, {24, 38}, {30, 48}, {33, 62}, {3, 62}}), purple);
    FillShape(jester, Polygon({{12, 62}, {15, 44}, {21, 44}, {24, 62}}), MakeRgb(236, 190, 52));
    // Ruff: a zigzag collar.
    std::vector<Point> ruff;
    // The ruff polygon runs along its outer edge through 9 points from x 5 to 31, alternating y 37
    // and 41. It then returns along the inner edge, alternating y 32.5 and 34, which closes a
    // zigzag band.
    for (int i = 0; i <= 8; ++i) ruff.push_back({5.0 + i * 3.25, (i % 2) ? 41.0 : 37.0});
    for (int i = 8; i >= 0; --i) ruff.push_back({5.0 + i * 3.25, (i % 2) ? 34.0 : 32.5});
    FillShape(jester, Polygon(ruff), MakeRgb(246, 244, 236));
    FillShape(jester, Polygon(ruff), MakeRgb(200, 196, 190), 0.25f);
    // Face.
    FillShape(jester, Ellipse(cx, 26, 7.5, 8), kSkin);
    FillShape(jester, Circle(cx - 3, 24, 1.3), kInk);
    FillShape(jester, Circle(cx + 3, 24, 1.3), kInk);
    FillShape(jester, Circle(cx - 5.5, 28, 1.5), MakeRgb(240, 150, 150));
    FillShape(jester, Circle(cx + 5.5, 28, 1.5), MakeRgb(240, 150, 150));
    // The rectangle removes the part of the mouth ellipse above y 29. The ellipse spans y 26.2 to
    // 31.8, so only its lower half is left, a grin.
    FillShape(jester, Difference(Ellipse(cx, 29, 4, 2.8), Rect(cx - 5, 25, cx + 5, 29)), MakeRgb(180, 30, 40));
    // Cap: three floppy points.
    FillShape(jester, Polygon({{9, 21}, {11, 12}, {4, 4}, {1.5, 12}, {6, 12}}), red);
    FillShape(jester, Polygon({{25, 21}, {23, 12}, {30, 4}, {32.5, 12}, {28, 12}}), blue);
    FillShape(jester, Polygon({{11, 19}, {14, 8}, {18, 1.5}, {22, 8}, {25, 19}}), green);
    FillShape(jester, Polygon({{9.5, 18}, {26.5, 18}, {27, 21.5}, {9, 21.5}}), MakeRgb(236, 190, 52));
    // Each bell is a gold circle with a lighter dot set 0.6 up and to the left.
    for (Point bell : {Point{2.5, 13.5}, Point{18, 2.0}, Point{31.5, 13.5}}) {
        FillShape(jester, Circle(bell.x, bell.y, 2.3), MakeRgb(236, 190, 52));
        FillShape(jester, Circle(bell.x - 0.6, bell.y - 0.6, 0.8), MakeRgb(255, 240, 180));
    }
    card.Paste(jester, 10, 10);
    // Stars above and below.
    auto star = [&](double x, double y, double r, Rgb colour) {
        std::vector<Point> pts;
        for (int i = 0; i < 10; ++i) {
            double a = -3.14159265 / 2 + i * 3.14159265 / 5;
            double rr = (i % 2) ? r * 0.42 : r;
            pts.push_back({x + rr * std::cos(a), y + rr * std::sin(a)});
        }
        FillShape(card, Polygon(pts), colour);
    };
    star(44, 8, 4.5, MakeRgb(236, 170, 30));
    star(11, 72, 4.5, MakeRgb(236, 170, 30));
    return card;
}

// The back does not use BlankCard, because its inner fill is a different colour. A deep red panel
// is then inset 4 pixels.
Image DrawCardBack() {
    Image card(kCardWidth, kCardHeight);
    FillShape(card, RoundRect(0, 0, kCardWidth, kCardHeight, 4.5), kEdge);
    FillShape(card, RoundRect(1, 1, kCardWidth - 1, kCardHeight - 1, 3.5), MakeRgb(246, 242, 232));
    const Rgb deep = MakeRgb(150, 24, 36), light = MakeRgb(214, 70, 70);
    FillShape(card, RoundRect(4, 4, kCardWidth - 4, kCardHeight - 4, 2.5), deep);
    // A lattice of fine diagonal lines.
    for (int y = 5; y < kCardHeight - 5; ++y)
        for (int x = 5; x < kCardWidth - 5; ++x)
            if ((x + y) % 6 == 0 || (x - y + 600) % 6 == 0) card.Set(x, y, light);
    // The difference of round rects inset by 6 and 7 leaves a gold frame one pixel wide.
    FillShape(card, Difference(RoundRect(6, 6, kCardWidth - 6, kCardHeight - 6, 2),
                               RoundRect(7, 7, kCardWidth - 7, kCardHeight - 7, 1.5)),
              MakeRgb(236, 196, 90));
    // Centre medallion.
    const double cx = kCardWidth / 2.0, cy = kCardHeight / 2.0;
    // A gold ring around a deep medallion, with one pale symbol of each suit in its four
    // quadrants.
    FillShape(card, Ellipse(cx, cy, 13, 16), MakeRgb(236, 196, 90));
    FillShape(card, Ellipse(cx, cy, 11.5, 14.5), deep);
    FillShape(card, SuitSymbol(Suit::Spades, cx - 4.5, cy - 4.5, 7, 8), MakeRgb(246, 242, 232));
    FillShape(card, SuitSymbol(Suit::Hearts, cx + 4.5, cy - 4.5, 7, 8), MakeRgb(246, 242, 232));
    FillShape(card, SuitSymbol(Suit::Diamonds, cx - 4.5, cy + 5, 7, 8), MakeRgb(246, 242, 232));
    FillShape(card, SuitSymbol(Suit::Clubs, cx + 4.5, cy + 5, 7, 8), MakeRgb(246, 242, 232));
    return card;
}

}  // namespace assetgen
