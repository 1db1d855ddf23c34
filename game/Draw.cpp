/*
 * Carries out the draw. ReplaceUnheldCards puts the replacement cards on the table and resets
 * reveal timing; DrawAndEvaluate ends the hand, then sorts, evaluates and pays it in that order.
 */
#include "game/Draw.h"

#include "game/GameState.h"
#include "game/HandEvaluation.h"
#include "game/Winnings.h"

void ReplaceUnheldCards(double now) {
    for (int k = 1; k <= 5; ++k) {
        if (Slot(HoldFlags, k) == 0) {
            // An unheld card takes the replacement dealt for its position (slot k + 5), and its
            // reveal restarts now.
            Slot(CardSlots, k + 10) = Slot(CardSlots, k + 5);
            RevealStart[k] = now;
        }
    }
    // A held card puts the original card of its position back on the table.
    for (int k = 1; k <= 5; ++k)
        if (Slot(HoldFlags, k) == 1) Slot(CardSlots, k + 10) = Slot(CardSlots, k);

    int replaced = 0;
    for (int k = 1; k <= 5; ++k) {
        if (Slot(HoldFlags, k) == 1) {
            RevealDelay[k] = DealRevealDelay(k);
        } else {
            ++replaced;
            // Delays count only the replaced cards: with cards 2 and 4 replaced, they get
            // DealRevealDelay(1) and DealRevealDelay(2).
            RevealDelay[k] = DealRevealDelay(replaced);
        }
    }
    // For example, 3 replaced cards give 400 + 600 = 1000 ms.
    WinSoundDelay = 400 + 200 * replaced;
}

// GameState becomes 2 before the replacement; Tri must run before Resultat and Gain, and DrawTime
// is set last.
void DrawAndEvaluate(double now) {
    GameState = 2;
    ReplaceUnheldCards(now);
    Tri();
    Resultat();
    Gain();
    DrawTime = now;
}
