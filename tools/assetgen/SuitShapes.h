// The four card suits as shapes, and their colours.
#pragma once

#include "tools/assetgen/Shape.h"

namespace assetgen {

// Suit numbers as the game counts them (suit 0 is cards 1 to 13, and so on).
enum class Suit { Hearts = 0, Diamonds = 1, Clubs = 2, Spades = 3 };

bool IsRed(Suit suit);
Rgb SuitColour(Suit suit);

// The suit symbol centred at (cx, cy), `width` wide and `height` tall;
// turned upside down when `flipped` (as on the lower half of a card).
Shape SuitSymbol(Suit suit, double cx, double cy, double width, double height, bool flipped = false);

}  // namespace assetgen
