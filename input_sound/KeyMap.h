// Keyboard keys (DirectInput scan codes) held down by the GP2X controls.
#pragma once

#include "input_sound/JoystickState.h"

// Whether the key with scan code `code` (0..255) is down in the decoded
// joystick state. Codes without a control are never down.
bool KeyCodeIsDown(const JoystickState& state, unsigned code);
