/*
 * Applies the reveal rule of one card on the runtime clock, using RevealElapsed for card k.
 * Affiche_c1 to Affiche_c5 each call it with a fixed card number.
 */
#include "game/CardReveal.h"

#include "game/GameInput.h"
#include "game/GameState.h"
#include "game/RuntimeCommands.h"
#include "game/TableLayout.h"
#include "game/TableRules.h"

void ApplyRevealRule(int k) {
    const double elapsed = RevealElapsed(k, GetElapsedMs());
    // A negative elapsed time means the delay is still running, so the back is drawn over the face
    // at the card's place.
    if (elapsed < 0) {
        DrawSprite(kCardBackCode, kCardX[k], kCardY);
    } else if (RevealSoundDue(elapsed)) {
        PlayGameSound(kRevealSound);
    }
}

double Affiche_c1() {
    ApplyRevealRule(1);
    return 0;
}

double Affiche_c2() {
    ApplyRevealRule(2);
    return 0;
}

double Affiche_c3() {
    ApplyRevealRule(3);
    return 0;
}

double Affiche_c4() {
    ApplyRevealRule(4);
    return 0;
}

double Affiche_c5() {
    ApplyRevealRule(5);
    return 0;
}
