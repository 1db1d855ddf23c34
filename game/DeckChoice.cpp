/*
 * Choix_jeux draws the statistics panel through Fin and the button of the deck in force. It tests
 * for a press only when DeckChangeDue allows it on the runtime clock.
 */
#include "game/DeckChoice.h"

#include "game/GameInput.h"
#include "game/GameState.h"
#include "game/RuntimeCommands.h"
#include "game/TableLayout.h"
#include "game/TableScreen.h"
#include "game/TurnRules.h"

double Choix_jeux() {
    Fin();
    if (DeckSize == 52) DrawSprite(kDeck52ButtonSprite, kDeck52X, kDeckButtonY);
    if (DeckSize == 53) DrawSprite(kDeck53ButtonSprite, kDeck53X, kDeckButtonY);
    // The throttle is checked after drawing, so the button shows every turn even when presses are
    // ignored.
    if (!DeckChangeDue(GetElapsedMs())) return 0;
    // The test on DeckSize keeps each button to its own deck in force.
    if (PointerOver(kDeck52ButtonSprite, kDeck52X, kDeckButtonY) && PressPresent() && DeckSize == 52) {
        // The frame is presented before the sound and the change.
        PresentAtOnce();
        PlayGameSound(kClickSound);
        ChangeDeck(53, GetElapsedMs());
    }
    if (PointerOver(kDeck53ButtonSprite, kDeck53X, kDeckButtonY) && PressPresent() && DeckSize == 53) {
        PresentAtOnce();
        PlayGameSound(kClickSound);
        ChangeDeck(52, GetElapsedMs());
    }
    return 0;
}
