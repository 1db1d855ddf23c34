// The subs whose values take the elapsed time: each reads "now" once and
// hands it to its body.
#include "core/TimerCommands.h"
#include "game/Draw.h"
#include "game/NewGame.h"

double Definir() {
    SetNewGameValues(GetElapsedMs());
    return 0;
}

double Change_carte() {
    ReplaceUnheldCards(GetElapsedMs());
    return 0;
}
