// The values of a new game (the body of Definir), with one time value for
// every timer it restarts.
#pragma once

// Statistics 0; reveal delays 300, 500, ... 1100; between games, bet 1,
// credit 10, waiting for a deal, logo step 2; the pay tables; every timer
// := now; win-sound delay 1000 and no win sound pending; the active pay of
// the deck; no card held. Leaves the deck size, the high score, the best
// credit, the pending win, the won flags, the pointer mode, the volumes and
// the logo angle as they are.
void SetNewGameValues(double now);

// Definir: SetNewGameValues with the elapsed time now; returns 0.
double Definir();
