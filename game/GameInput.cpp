#include "game/GameInput.h"

#include "game/GameState.h"
#include "game/RuntimeCommands.h"
#include "game/TableLayout.h"

namespace {
constexpr double kButtonB = 45;
}

bool PressPresent() {
    if (PointerButton == 1) return true;
    return IsKeyDown(kButtonB) != 0;
}

bool PointerOver(double n, double x, double y) {
    return SpritesCollide(kPointerSprite, PointerX, PointerY, n, x, y) != 0;
}

void PlayGameSound(double slot) { PlaySoundEffect(slot, 0, SoundVolume); }

void PresentAtOnce() {
    DrawSprite(kPointerSprite, PointerX, PointerY);
    ShowFrame();
    DrawSprite(kBackgroundSprite, 0, 0);
}
