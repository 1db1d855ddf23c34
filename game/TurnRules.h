// The decisions and state changes of one turn of the frame loop that depend
// only on the game's state, the time and the keys already read.
#pragma once

// VOL- and VOL+ step the music volume, L and R the sound volume, by 0.01
// within 0 to 1 (each key tested once per turn).
void AdjustVolumes(bool volumeDown, bool volumeUp, bool soundDown, bool soundUp);

// After a hand (elapsed ms since the draw above after), a credit below the
// bet lowers the bet to the credit: to 0 when the credit is spent.
void LowerBetToCredit(double elapsed, double after);

// The win sound of the last draw is due (e2 ms after the draw).
bool WinSoundDue(double e2);

// The bet buttons are examined: no hand in play, more than 140 ms since
// the last examination.
bool BetButtonsDue(double now);
// The minus button is offered, and the plus button.
bool BetCanGoDown();
bool BetCanGoUp();

// The pending win is paid (e1, e2 ms after the draw).
bool PaymentDue(double e1, double e2);

// A deal may be made (before the press and the pointer are looked at).
bool DealPossible(double e1, double e2);

// The cash-out button is offered: after a hand of this game while the
// credit beats the high score.
bool CashOutOffered();

// Game over: the royal-flush gain has become 0 (the bet has dropped to 0).
bool GameOverShown();

// Hold toggling: card k (1 to 5) may toggle at time now (debounce).
bool HoldToggleDue(int k, double now);

// The deck changes to size (52 or 53) at time now, with its pay table.
void ChangeDeck(double size, double now);
// A deck change is allowed: more than 500 ms after the last one.
bool DeckChangeDue(double now);
