// The table screen: everything the frame loop draws over the background.
#pragma once

// Affiche: one drawing of the table (cards with their reveal, overlay,
// buttons, bet and credit, pay table with the blinking won line, logo, win
// frame, pointer); moves the pointer and advances the logo. Returns 0.
double Affiche();

// Change: the hold sign over every held card. Returns 0.
double Change();

// Frame_poker: one step of the win-frame animation. Returns 0.
double Frame_poker();

// Fin: the statistics panel. Returns 0.
double Fin();
