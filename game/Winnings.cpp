/*
 * TakeStake runs at the deal, Gain after the draw classifies the hand and updates the statistics,
 * and Gagner later pays. Because each Award clears Won first, Won holds at most one 1.
 */
#include "game/Winnings.h"

#include <algorithm>
#include <iterator>

#include "game/GameState.h"

namespace {

void Award(int category) {
    // Clearing before setting leaves exactly one won category: the last one awarded.
    std::fill(std::begin(Won), std::end(Won), 0.0);
    Won[category] = 1;
    CategoryCount[category] += 1;
}

bool WonAnyAbove(int category) {
    for (int k = 0; k < category; ++k)
        if (Won[k] == 1) return true;
    return false;
}

void CountWin() {
    WinPending = 1;
    HandsWon += 1;
    WinSoundPending = 1;
}

}  // namespace

void TakeStake() {
    if (Credit < Bet) Bet = Credit;
    Credit -= Bet;
    StakedBet = Bet;
}

double Gain() {
    if (HighPairCount == 1) Award(kHighPair);
    if (PairCount == 2) Award(kTwoPairs);
    if (ThreeFlag == 1) Award(kThreeOfAKind);
    if (StraightFlag == 1) Award(kStraight);
    if (FlushFlag == 1) Award(kFlush);
    if (FullFlag == 1) Award(kFullHouse);
    if (FourFlag == 1) Award(kFourOfAKind);
    if (StraightFlushFlag == 1) Award(kStraightFlush);
    if (RoyalFlag == 1) {
        Award(kRoyalFlush);
        // A royal flush also sets the ace-high straight flag; clearing it stops the check below
        // from replacing the royal flush with a straight.
        AceHighStraightFlag = 0;
    }
    if (AceHighStraightFlag == 1) Award(kStraight);
    if (WonAnyAbove(kHighPair)) CountWin();
    // Won holds a single 1, so at most one of the two CountWin calls fires for a hand.
    if (DeckSize == 52 && Won[kHighPair] == 1) CountWin();
    HandsPlayed += 1;
    return 0;
}

double Gagner() {
    for (int k = kHighPair; k >= 0; --k)
        if (Won[k] == 1) Credit += StakedBet * ActivePay[k];
    WinPending = 0;
    return 0;
}
