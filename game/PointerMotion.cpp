/*
 * Each bound is checked before its step, so a coordinate stops exactly at 0, or at 320 and 240.
 */
#include "game/PointerMotion.h"

#include "game/GameState.h"

void MovePointerByButtons(bool right, bool left, bool down, bool up) {
    if (right && PointerX < 320) PointerX += 1;
    if (left && PointerX > 0) PointerX -= 1;
    if (down && PointerY < 240) PointerY += 1;
    if (up && PointerY > 0) PointerY -= 1;
}
