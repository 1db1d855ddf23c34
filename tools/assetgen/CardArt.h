// The card pictures: 52 faces, the joker and the back, all kCardWidth x
// kCardHeight with transparent rounded corners and an off-white face.
#pragma once

#include "tools/assetgen/Image.h"
#include "tools/assetgen/SuitShapes.h"

namespace assetgen {

constexpr int kCardWidth = 55;
constexpr int kCardHeight = 80;

// rank 1 (ace) to 13 (king).
Image DrawCardFace(Suit suit, int rank);
Image DrawJoker();
Image DrawCardBack();

}  // namespace assetgen
