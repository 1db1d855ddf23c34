// The statistics panel and the deck button between games.
#pragma once

// Choix_jeux: the statistics panel and the button of the deck in force; a
// press on it changes to the other deck (52 cards, or 53 with the joker),
// at most once per 500 ms. Returns 0.
double Choix_jeux();
