// The game's main program: start-up with the title screen, then one turn of
// the frame loop per displayed frame until the player quits.
#pragma once

// Never returns: the game ends through END or the exit combination.
[[noreturn]] void GameMain();

// One turn of the frame loop (the table drawn twice, the phase of play
// handled, the frame presented).
void PlayTurn();
