// The draw: every card not held is replaced by the card dealt for its place.
#pragma once

// The body of Change_carte with the time value now: replaced cards restart
// their reveal at now and get the delays 300, 500, ... from left to right;
// held cards keep their card and the delay of the deal; the win sound may
// come 400 + 200 * (replaced cards) ms after the draw.
void ReplaceUnheldCards(double now);

// Change_carte: ReplaceUnheldCards with the elapsed time now; returns 0.
double Change_carte();

// What a draw does besides its sound: the hand is over, the cards are
// replaced, the hand is counted, evaluated and its category won, and the
// draw time is now.
void DrawAndEvaluate(double now);
