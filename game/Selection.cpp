#include "game/Selection.h"

#include "game/GameInput.h"
#include "game/GameState.h"
#include "game/RuntimeCommands.h"
#include "game/TableLayout.h"
#include "game/TableScreen.h"
#include "game/TurnRules.h"

namespace {

// The pointer lies on the dealt card k (the card on the table while the
// hand is in play).
bool PointerOnCard(int k) { return PointerOver(Slot(CardSlots, k), kCardX[k], kCardY); }

// Toggles card k to held when it is not (held = 1), or back (held = 0).
void ToggleWhenPressed(int k, double held) {
    if (PointerOnCard(k) && PressPresent() && Slot(HoldFlags, k) == 1 - held &&
        HoldToggleDue(k, GetElapsedMs())) {
        PlayGameSound(kHoldSound);
        Slot(HoldFlags, k) = held;
        Change();
        Affiche();
        HoldToggleTime[k] = GetElapsedMs();
    }
}

}  // namespace

double Selection() {
    for (int k = 1; k <= 5; ++k) {
        ToggleWhenPressed(k, 1);
        ToggleWhenPressed(k, 0);
    }
    return 0;
}
