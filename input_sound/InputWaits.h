// The language's input waits: busy polls of the devices.
//
// They read the devices directly and present no frames. WaitForInputChange
// ends the program when the exit combination is held (while it is enabled);
// the others go through it while they wait.
//
// WaitForKey and WaitForMouseButton wait for a person. On the PC board a
// headless input script drives them under the virtual clock: while a wait
// reads the devices without presenting a frame, the script's frames go on
// with the virtual time.
#pragma once

// Returns as soon as any input differs from rest (a key down, the pointer
// moved or pressed, a joystick button, axis or hat), or after 15 rounds.
void WaitForInputChange();
// Waits until a key types a character, then until the keys type no further
// character. Controls that type nothing (X, Y, L, R, SELECT) do not end it.
void WaitForKey();
// Waits until the pointer button is released, then until it is pressed.
void WaitForMouseButton();

// Rounds of the last WaitForInputChange (1 .. 15).
int LastInputChangeRounds();
