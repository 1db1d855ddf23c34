// The table's interface pictures: pointer, buttons, hold sign, card overlay,
// logo, win-frame phases, deck buttons and the badge that is loaded but
// never drawn. Sizes fit the places the table gives them.
#pragma once

#include "tools/assetgen/Image.h"

namespace assetgen {

Image DrawPointer();                 // "coeur.bmp", drawn with its corner at the pointer
Image DrawDealButton();              // "donne11.bmp" at (113, 210)
Image DrawDrawButton();              // "redonne12.bmp" at (175, 210)
Image DrawHoldSign();                // "1001.bmp" above a card
Image DrawCardOverlay();             // "filtre3.bmp" over each card between hands
Image DrawBetButton(bool plus);      // "-.bmp" at (50, 215), "+.bmp" at (77, 215)
Image DrawLogo();                    // "poker.bmp", turning at (15, 15)
Image DrawWinFrame(int phase);       // "poker_11.bmp" .. "poker_15.bmp" (phase 0..4) at (31, 81)
Image DrawDeckButton(bool joker);    // "jeu_j1.bmp" at (225, 56), "jeu_Sj1.bmp" at (194, 56)
Image DrawReplayButton();            // "rejouer.bmp" at (194, 189)
Image DrawQuitButton();              // "quitter.bmp" at (194, 167)
Image DrawCashOutButton();           // "hit_score.bmp" at (33, 103)
Image DrawBadge();                   // "qvx.PNG"

}  // namespace assetgen
