/*
 * These are small predicates and updates on the shared game state that the frame loop calls on
 * each turn; times are ms from the elapsed clock. The thresholds space out repeated key actions
 * and keep payment ahead of the next deal.
 */
#include "game/TurnRules.h"

#include "game/GameState.h"

void AdjustVolumes(bool volumeDown, bool volumeUp, bool soundDown, bool soundUp) {
    // Each bound is checked before the step, so a volume can end just past its range, e.g. 0.995
    // rises to 1.005.
    if (volumeDown && MusicVolume > 0) MusicVolume -= 0.01;
    if (volumeUp && MusicVolume < 1) MusicVolume += 0.01;
    if (soundDown && SoundVolume > 0) SoundVolume -= 0.01;
    if (soundUp && SoundVolume < 1) SoundVolume += 0.01;
}

void LowerBetToCredit(double elapsed, double after) {
    if (elapsed > after && GameState == 2 && Credit < Bet) Bet = Credit;
}

bool WinSoundDue(double e2) { return WinSoundPending == 1 && e2 > WinSoundDelay; }

bool BetButtonsDue(double now) { return GameState == 2 && now - BetRepeatTime > 140; }

bool BetCanGoDown() { return Bet > 1; }

bool BetCanGoUp() { return Bet < Credit && Bet < 10; }

bool PaymentDue(double e1, double e2) { return e2 > 1000 && e1 > 500 && WinPending == 1; }

// A deal needs e2 above 1200 ms against 1000 ms for payment, so the deal waits 200 ms longer than
// the payment.
bool DealPossible(double e1, double e2) { return Credit > 0 && e2 > 1200 && e1 > 500 && GameState == 2; }

bool CashOutOffered() { return GameState == 2 && BetweenGames == 0 && Credit > HighScore; }

bool GameOverShown() { return Gains[0] == 0; }

bool HoldToggleDue(int k, double now) { return now - HoldToggleTime[k] > HoldDebounceMs; }

void ChangeDeck(double size, double now) {
    DeckSize = size;
    // Any size other than 53 takes the 52-card pay table.
    for (int k = 0; k < kCategoryCount; ++k) ActivePay[k] = size == 53 ? PayTable53[k] : PayTable52[k];
    DeckChoiceTime = now;
}

bool DeckChangeDue(double now) { return now - DeckChoiceTime > 500; }
