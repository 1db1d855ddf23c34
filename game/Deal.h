// The deal: ten different cards, five on the table and their replacements.
#pragma once

// Tire_carte: draws a code for each of CardSlots 1 to 10 (1001 to 1052, or
// to 1053 with 53 cards) and deals all ten again until they all differ; then
// copies slots 1 to 5 onto the table (11 to 15). Returns 0.
double Tire_carte();

// D_tire_carte: the hand face down (CardSlots 11 to 15 := the card back).
// Returns 0.
double D_tire_carte();

// What a deal does besides its sound: a game under way, no card held, no
// result of the last hand, ten new cards, the hand in play, the reveal
// delays and start times, and the stake.
void DealHand(double now);
