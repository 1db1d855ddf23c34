/*
 * Builds each suit from shapes drawn in a unit box from -1 to 1 with y pointing down, then uses
 * Placed to scale them to the requested width and height. A flipped symbol gets a negative
 * vertical scale, which turns it upside down about its centre. Hearts and diamonds share a red;
 * clubs and spades share a dark tone.
 */
#include "tools/assetgen/SuitShapes.h"

#include <cmath>

namespace assetgen {

namespace {

// Unit shapes in the box [-1, 1] x [-1, 1], y downward.
Shape UnitHeart() {
    // Two lobes, a triangle down to the point, and a smaller triangle that fills the notch between
    // the lobes.
    return Union({Circle(-0.48, -0.42, 0.52), Circle(0.48, -0.42, 0.52),
                  Polygon({{-0.985, -0.30}, {0.985, -0.30}, {0.0, 1.0}}),
                  Polygon({{-0.5, -0.5}, {0.5, -0.5}, {0.0, 0.2}})});
}

Shape UnitDiamond() {
    return Shape{-0.8, -1.0, 0.8, 1.0, [](double x, double y) {
                     // Slightly hollow sides, like a printed card's.
                     double u = std::fabs(x) / 0.8, v = std::fabs(y);
                     // An exponent below 1 bends the sides inward. The tips reach |y| = 1 at x = 0
                     // and |x| = 0.8 at y = 0.
                     return std::pow(u, 0.85) + std::pow(v, 0.85) <= 1.0;
                 }};
}

Shape UnitSpade() {
    // Lobes sit low, with the point up at y = -1.
    Shape leaf = Union({Circle(-0.47, 0.22, 0.47), Circle(0.47, 0.22, 0.47),
                        Polygon({{-0.94, 0.12}, {0.94, 0.12}, {0.0, -1.0}}),
                        Polygon({{-0.4, 0.35}, {0.4, 0.35}, {0.0, -0.3}})});
    Shape stem = Polygon({{-0.08, 0.3}, {0.08, 0.3}, {0.36, 1.0}, {-0.36, 1.0}});
    return Union({leaf, stem});
}

Shape UnitClub() {
    Shape leaves = Union({Circle(0.0, -0.52, 0.42), Circle(-0.52, 0.14, 0.42), Circle(0.52, 0.14, 0.42),
                          Circle(0.0, -0.02, 0.28)});
    Shape stem = Polygon({{-0.08, 0.0}, {0.08, 0.0}, {0.34, 1.0}, {-0.34, 1.0}});
    return Union({leaves, stem});
}

}  // namespace

bool IsRed(Suit suit) { return suit == Suit::Hearts || suit == Suit::Diamonds; }

Rgb SuitColour(Suit suit) { return IsRed(suit) ? MakeRgb(206, 22, 36) : MakeRgb(28, 28, 40); }

Shape SuitSymbol(Suit suit, double cx, double cy, double width, double height, bool flipped) {
    Shape unit;
    switch (suit) {
        case Suit::Hearts: unit = UnitHeart(); break;
        case Suit::Diamonds: unit = UnitDiamond(); break;
        case Suit::Clubs: unit = UnitClub(); break;
        case Suit::Spades: unit = UnitSpade(); break;
    }
    double sy = height / 2;
    // The unit box spans 2, so the scale is half the size. Example: height 20 gives sy = 10, and
    // unit y = -1 lands 10 above cy, or 10 below when flipped.
    return Placed(unit, cx, cy, width / 2, flipped ? -sy : sy);
}

}  // namespace assetgen
