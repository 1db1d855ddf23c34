// The reveal of a card: its back while its delay runs, the reveal sound in
// the first 30 ms after it turns face up.
#pragma once

// The reveal rule of card k (1 to 5) at its place: the back drawn over the
// face while the delay runs, else the sound when due.
void ApplyRevealRule(int k);

// Affiche_c1 to Affiche_c5: the reveal rule of one card as a sub of its own
// (the face itself is not drawn). Each returns 0.
double Affiche_c1();
double Affiche_c2();
double Affiche_c3();
double Affiche_c4();
double Affiche_c5();
