/*
 * Makes the table screen's decisions from the shared state and the times passed in. AdvanceLogo is
 * the only one here that changes state.
 */
#include "game/TableRules.h"

#include "game/GameState.h"
#include "game/TableLayout.h"

// For example, start 5000, delay 700 and now 5650 give -50, so the card is still face down. At
// 5730 the result is 30, just past the sound window.
double RevealElapsed(int k, double now) { return now - RevealStart[k] - RevealDelay[k]; }

bool RevealSoundDue(double elapsed) { return elapsed >= 0 && elapsed < 30; }

bool OverlayShown() {
    return GameState == 2 && PointerY < kCardBandBottom && PointerY > kCardBandTop && BetweenGames == 0 &&
           Credit != 0;
}

bool BlinkBoxShown(int k, double e3, double ed) {
    return e3 > 1000 && Won[k] == 1 && ed > 500 && BetweenGames == 0;
}

bool BlinkPhaseOver(double ed) { return ed > 800; }

void AdvanceLogo() {
    LogoPassCount += 1;
    // The logo turns LogoStep degrees on every second call. The wrap subtracts 360 only past 360,
    // so an angle of exactly 360 stays as it is.
    if (LogoPassCount == 2) {
        LogoAngle += LogoStep;
        if (LogoAngle > 360) LogoAngle -= 360;
        LogoPassCount = 0;
    }
}

bool AnyWon(int count) {
    for (int k = 0; k < count; ++k)
        if (Won[k] == 1) return true;
    return false;
}

bool WinFrameAnimates(double e3) {
    if (BetweenGames != 0 || !(e3 > 1000)) return false;
    // With 53 cards the count 8 leaves out index 8, the high pair, which pays 0 in that table.
    if (DeckSize == 52) return AnyWon(9);
    if (DeckSize == 53) return AnyWon(8);
    return false;
}

double WinFramePicture(double e) {
    if (e > 0 && e < 300) return kWinFrameFirstSprite;
    if (e >= 300 && e < 600) return kWinFrameFirstSprite + 1;
    if (e >= 600 && e < 900) return kWinFrameFirstSprite + 2;
    if (e >= 900 && e < 1200) return kWinFrameFirstSprite + 3;
    if (e >= 1200 && e < 1500) return kWinFrameFirstSprite + 4;
    return 0;
}

bool WinFrameCycleOver(double e) { return e >= 1500; }
