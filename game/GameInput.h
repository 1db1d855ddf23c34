// How the game reads the player and answers: presses, the pointer over a
// button, sounds, and a frame presented in the middle of a turn.
#pragma once

// A press: the pointer's button (touch control), or else button B. The key
// is read only when the pointer button is not down, and B counts only once
// it has been seen released after choosing the control.
bool PressPresent();

// B chose the control on the title picture: it is no press on the table
// while it stays held.
void HoldBackButtonB();

// Looks once per turn whether B is up, which lets it press again.
void WatchButtonBRelease();

// The pointer picture at the pointer touches sprite n drawn at (x, y).
bool PointerOver(double n, double x, double y);

// Plays a sound slot at the sound volume.
void PlayGameSound(double slot);

// Shows what is drawn so far at once: the pointer on top, the frame
// presented, the table background laid for the next one.
void PresentAtOnce();
