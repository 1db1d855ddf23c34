/*
 * Draws the ten cards of a hand and starts a deal. Tire_carte fills CardSlots 1 to 10 with
 * distinct codes and lays 1 to 5 on the table; DealHand runs the whole deal in order around it.
 */
#include "game/Deal.h"

#include "core/Isaac.h"
#include "game/GameState.h"
#include "game/Winnings.h"

namespace {

// Compares each of the 45 pairs among slots 1 to 10.
bool AnyTwoAlike() {
    for (int a = 1; a <= 9; ++a)
        for (int b = a + 1; b <= 10; ++b)
            if (Slot(CardSlots, a) == Slot(CardSlots, b)) return true;
    return false;
}

}  // namespace

double Tire_carte() {
    // When any two cards match, all ten are drawn again, not only the duplicate.
    do {
        for (int slot = 1; slot <= 10; ++slot) Slot(CardSlots, slot) = kFirstCardCode + RandomUpTo(DeckSize - 1);
    } while (AnyTwoAlike());
    // Slots 6 to 10 stay behind as the replacement for each table position.
    for (int k = 1; k <= 5; ++k) Slot(CardSlots, k + 10) = Slot(CardSlots, k);
    return 0;
}

double D_tire_carte() {
    for (int slot = 11; slot <= 15; ++slot) Slot(CardSlots, slot) = kCardBackCode;
    return 0;
}

// Tire_carte runs before GameState becomes 1. All five reveals restart at the same now that is
// stored in DealTime.
void DealHand(double now) {
    BetweenGames = 0;
    for (int k = 1; k <= 5; ++k) Slot(HoldFlags, k) = 0;
    ClearHandResults();
    Tire_carte();
    GameState = 1;
    for (int k = 1; k <= 5; ++k) RevealDelay[k] = DealRevealDelay(k);
    DealTime = now;
    TakeStake();
    for (int k = 1; k <= 5; ++k) RevealStart[k] = now;
}
