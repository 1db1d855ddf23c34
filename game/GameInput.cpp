/*
 * Turns the pointer button and key 45 (B) into presses. HoldBackButtonB, called at the title, sets
 * a flag that hides B, and WatchButtonBRelease clears it once B is seen up.
 */
#include "game/GameInput.h"

#include "game/GameState.h"
#include "game/RuntimeCommands.h"
#include "game/TableLayout.h"

namespace {
constexpr double kButtonB = 45;
// B has stayed down since it chose the control.
bool g_buttonBHeldBack = false;
}  // namespace

bool PressPresent() {
    // The pointer button counts even while B is held back.
    if (PointerButton == 1) return true;
    if (g_buttonBHeldBack) return false;
    return IsKeyDown(kButtonB) != 0;
}

void HoldBackButtonB() { g_buttonBHeldBack = true; }

void WatchButtonBRelease() {
    // The flag clears only on a turn when B is up, so holding B from the title never counts as a
    // press.
    if (g_buttonBHeldBack && IsKeyDown(kButtonB) == 0) g_buttonBHeldBack = false;
}

bool PointerOver(double n, double x, double y) {
    // Tests whether the pointer sprite at the pointer position collides with sprite n at (x, y).
    return SpritesCollide(kPointerSprite, PointerX, PointerY, n, x, y) != 0;
}

void PlayGameSound(double slot) { PlaySoundEffect(slot, 0, SoundVolume); }

void PresentAtOnce() {
    // The pointer is drawn last so it sits on top; the background drawn after ShowFrame starts the
    // next frame.
    DrawSprite(kPointerSprite, PointerX, PointerY);
    ShowFrame();
    DrawSprite(kBackgroundSprite, 0, 0);
}
