#include "input_sound/KeyMap.h"

bool KeyCodeIsDown(const JoystickState& state, unsigned code) {
    const uint8_t* b = state.buttons;
    switch (code) {
    case 1: return b[7] && b[8];   // Escape: VOL- and VOL+ together
    case 15: return b[6];          // Tab: SELECT
    case 17: return b[3];          // W: Y
    case 28: return b[5];          // Return: START
    case 29: return b[2];          // left Ctrl: X
    case 30: return b[0];          // A: A
    case 31: return b[2];          // S: X
    case 32: return b[1];          // D: B
    case 42: return b[9];          // left Shift: L
    case 44: return b[0];          // Z: A
    case 45: return b[1];          // X: B
    case 54: return b[10];         // right Shift: R
    case 57: return b[4];          // Space: stick press
    case 58: return b[3];          // Caps Lock: Y
    case 200: return state.y < 0;  // Up
    case 201: return b[8];         // Page Up: VOL+
    case 203: return state.x < 0;  // Left
    case 205: return state.x > 0;  // Right
    case 208: return state.y > 0;  // Down
    case 209: return b[7];         // Page Down: VOL-
    default: return false;
    }
}
