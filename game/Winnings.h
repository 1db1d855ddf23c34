// The money of a hand: the stake taken at the deal, the won category with
// the statistics, and the payment.
#pragma once

// The stake of a deal: the bet is first lowered to the credit when the
// credit is below it, then taken from the credit and recorded as StakedBet.
void TakeStake();

// Gain: reads the result flags in rising order of category; each category
// found replaces the one found before (Won) and adds 1 to its own count in
// CategoryCount, so every flag the hand set is counted. A royal flush clears
// AceHighStraightFlag; an ace-high straight left over counts as a straight
// again. Any won category but the high pair is a win (WinPending,
// WinSoundPending, HandsWon); the high pair only with 52 cards, since it pays
// nothing with 53. HandsPlayed += 1. Returns 0.
double Gain();

// Gagner: pays the won category and clears WinPending. The pay is the bet
// staked on the hand times the active pay: the shown Gains follow the bet
// buttons, which stay live between the draw and the payment. Returns 0.
double Gagner();
