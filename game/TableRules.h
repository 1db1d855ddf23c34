// The decisions of the table screen that depend only on the game's state
// and the time: reveals, overlay, blink, logo and win frame.
#pragma once

// Milliseconds since card k (1 to 5) was due to turn face up at time now:
// negative while it still shows its back.
double RevealElapsed(int k, double now);
// The reveal sound plays on every drawing in the first 30 ms after the card
// turned face up.
bool RevealSoundDue(double elapsed);

// Between hands, with credit left, the overlay lies on the cards while the
// pointer is in the card band.
bool OverlayShown();

// Line k of the pay table is covered by its blink box: a won line, one
// second after the draw (e3 ms ago), 500 ms after the blink phase began
// (ed ms ago), during a game.
bool BlinkBoxShown(int k, double e3, double ed);
// The blink phase restarts once it is this old (ed ms).
bool BlinkPhaseOver(double ed);

// One table drawing's step of the logo: every second drawing adds LogoStep
// to LogoAngle, which then wraps past 360.
void AdvanceLogo();

// Any of Won [0 .. count - 1] is set.
bool AnyWon(int count);
// The win frame animates after a win (with 53 cards a high pair, which pays
// nothing, does not count), one second after the draw (e3 ms ago).
bool WinFrameAnimates(double e3);
// The picture of the win-frame animation e ms into its cycle; 0 for none.
double WinFramePicture(double e);
// The animation cycle restarts once it is this old.
bool WinFrameCycleOver(double e);
