// Sprite numbers, sound slots, fonts and places of the table screen.
#pragma once

// Sprites (card faces are their own codes, 1001 to 1054).
constexpr double kPointerSprite = 1100;
constexpr double kDrawButtonSprite = 1101;
constexpr double kHoldSignSprite = 1102;
constexpr double kDealButtonSprite = 1103;
constexpr double kOverlaySprite = 1105;
constexpr double kBetMinusSprite = 1106;
constexpr double kBetPlusSprite = 1107;
constexpr double kBackgroundSprite = 1108;
constexpr double kLogoSprite = 1109;
constexpr double kWinFrameFirstSprite = 1110;  // 1110 to 1114, the animation
constexpr double kWinFrameStillSprite = 1115;
constexpr double kDeck53ButtonSprite = 1120;
constexpr double kDeck52ButtonSprite = 1121;
constexpr double kReplaySprite = 1125;
constexpr double kUnusedLogoSprite = 1126;
constexpr double kQuitSprite = 1127;
constexpr double kCashOutSprite = 1128;
constexpr double kTitleSprite = 1200;

// Sound slots.
constexpr double kRevealSound = 1;
constexpr double kWinSound = 2;
constexpr double kClickSound = 3;     // deal, draw, bet and deck changes
constexpr double kConfirmSound = 4;   // cash-out, replay
constexpr double kHoldSound = 5;

// Fonts.
constexpr double kLabelFont = 1;
constexpr double kStatisticsFont = 2;
constexpr double kNumberFont = 3;

// Places (top-left corners).
constexpr double kCardX[6] = {0, 16, 75, 134, 194, 253};  // card k at kCardX[k]
constexpr double kCardY = 125;
constexpr double kHoldSignX[6] = {0, 23, 81, 141, 200, 259};
constexpr double kHoldSignY = 110;
constexpr double kDrawButtonX = 175, kDrawButtonY = 210;
constexpr double kDealButtonX = 113, kDealButtonY = 210;
constexpr double kBetMinusX = 50, kBetMinusY = 215;
constexpr double kBetPlusX = 77, kBetPlusY = 215;
constexpr double kLogoX = 15, kLogoY = 15;
constexpr double kWinFrameX = 31, kWinFrameY = 81;
constexpr double kDeck52X = 194, kDeck53X = 225, kDeckButtonY = 56;
constexpr double kCashOutX = 33, kCashOutY = 103;
constexpr double kQuitX = 194, kQuitY = 167;
constexpr double kReplayX = 194, kReplayY = 189;
constexpr double kGameOverTextX = 15, kGameOverTextY = 210;

// The card band: between hands the overlay covers the cards while the
// pointer is strictly between these rows.
constexpr double kCardBandTop = 115, kCardBandBottom = 202;
