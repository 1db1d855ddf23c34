// Evaluation of the hand on the table (CardSlots 11 to 15).
//
// Both subs only add to the hand counters and only raise the result flags;
// they rely on ClearHandResults at the deal and run once per hand.
#pragma once

// Tri: counts the hand by suit (SuitCount) and rank (RankCount) and notes
// the joker (JokerPresent). The card back counts nowhere. Returns 0.
double Tri();

// Resultat: turns the counts into the result flags, first by the ordinary
// rules, then by the rules that let the joker stand in for a missing card,
// then the flags derived from both. Returns 0.
double Resultat();
