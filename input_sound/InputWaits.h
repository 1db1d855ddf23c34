// The language's input waits: busy polls of the devices.
//
// They read the devices directly and present no frames. WaitForInputChange
// ends the program when the exit combination is held (while it is enabled);
// the others go through it while they wait.
//
// WaitForKey and WaitForMouseButton wait for a person. On the PC board the
// headless input script moves on with presented frames only: there
// WaitForKey ends only when a key that types a character is held (or was
// pressed and not yet read) in the frame in which it starts, and
// WaitForMouseButton, which needs a release and then a press, does not end.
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
