// The game's sound effects, synthesised: short mono sounds at 22050 Hz.
#pragma once

#include "tools/assetgen/WavFile.h"

namespace assetgen {

Sound MakeCardFlip();   // "son/button.wav": a card turns face up (very short)
Sound MakeWinJingle();  // "son/clatter1.wav": coins and a rising arpeggio
Sound MakeClick();      // "son/click01.wav": deal, draw, bet and deck changes
Sound MakeChime();      // "son/click03.wav": cash-out and replay
Sound MakeKnock();      // "son/Door knock 1.wav": a card held or released

}  // namespace assetgen
