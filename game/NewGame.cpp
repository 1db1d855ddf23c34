/*
 * Resets a game's statistics, bet, credit and phase, and stamps every timer with the one time
 * value so that all timing checks count from the new game's start.
 */
#include "game/NewGame.h"

#include "game/GameState.h"
#include "game/PayTables.h"

void SetNewGameValues(double now) {
    for (double& count : CategoryCount) count = 0;
    HandsWon = 0;
    HandsPlayed = 0;
    for (int k = 1; k <= 5; ++k) RevealDelay[k] = DealRevealDelay(k);
    BetweenGames = 1;
    Bet = 1;
    Credit = 10;
    GameState = 2;
    LogoStep = 2;
    SetPayTables();
    for (int k = 1; k <= 5; ++k) {
        HoldToggleTime[k] = now;
        RevealStart[k] = now;
    }
    DrawTime = now;
    BetRepeatTime = now;
    DealTime = now;
    WinFrameTime = now;
    DeckChoiceTime = now;
    WinSoundDelay = 1000;
    WinSoundPending = 0;
    // Runs after SetPayTables, so ActivePay copies the freshly filled table of the current deck
    // size.
    SelectActivePay();
    for (int k = 1; k <= 5; ++k) Slot(HoldFlags, k) = 0;
}
