/*
 * Implements the pointer commands on the input object's touchscreen state. GetMouseState refreshes
 * the pointer, then clamps the shared pointerX and pointerY into the screen and writes them back,
 * so later reads see the clamped position.
 */
#include "input_sound/MouseCommands.h"

#include "core/Services.h"
#include "gfx2d/OpenGLRainbows.h"
#include "input_sound/Gp2xInput.h"
#include "input_sound/NumberToInt.h"

void GetMouseState(double& x, double& y, double& b1, double& b2) {
    MouseState state;
    g_input->GetMouseState(&state);

    Gp2xInput& input = *g_input;
    // On a screen 320 wide, x 400 becomes 319 and x -5 becomes 0.
    if (input.pointerX >= g_screen->width) input.pointerX = g_screen->width - 1;
    if (input.pointerY >= g_screen->height) input.pointerY = g_screen->height - 1;
    if (input.pointerX < 0) input.pointerX = 0;
    if (input.pointerY < 0) input.pointerY = 0;

    b1 = state.buttons[0] ? 1.0 : 0.0;
    b2 = state.buttons[1] ? 1.0 : 0.0;
    x = input.pointerX;
    y = input.pointerY;
}

double GetMouseAxis(double i) {
    MouseState state;
    // When the refresh fails, every index gives 0.
    if (g_input->GetMouseState(&state) == 0) return 0.0;
    switch (NumberToInt(i)) {
    case 0: return state.dx;
    case 1: return state.dy;
    case 2: return state.dz;
    case 3: return state.buttons[0] ? 1.0 : 0.0;
    case 4: return state.buttons[1] ? 1.0 : 0.0;
    case 5: return state.buttons[2] ? 1.0 : 0.0;
    default: return 0.0;
    }
}

void SetMousePosition(double x, double y) {
    g_input->pointerX = NumberToInt(x);
    g_input->pointerY = NumberToInt(y);
}

void SetPointerFlag(double v) { g_input->pointerFlag = (v != 0.0) ? 1 : 0; }
