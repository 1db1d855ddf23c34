// The language's keyboard commands: keys by DirectInput scan code, held down
// by the GP2X controls (input_sound/KeyMap.h), and typed characters.
#pragma once

#include "core/StringValue.h"

// Reads the button device; 1 when the key (code truncated to an unsigned
// integer, negative numbers 0, low 8 bits) is down, else 0.
double IsKeyDown(double code);
// The character of a newly pressed key, or "".
StringValue ReadKeyChar();
