/*
 * Implements the key commands on the input object. IsKeyDown polls and tests one scan code through
 * the key map. ReadKeyChar gives a newly typed character as a one-character string.
 */
#include "input_sound/KeyCommands.h"

#include "core/Services.h"
#include "input_sound/Gp2xInput.h"
#include "input_sound/KeyMap.h"
#include "core/NumberConversion.h"

double IsKeyDown(double code) {
    g_input->Poll();
    JoystickState state;
    g_input->GetJoystickState(&state, 0);
    unsigned key = NumberToUnsigned(code) & 0xFFu;
    return KeyCodeIsDown(state, key) ? 1.0 : 0.0;
}

StringValue ReadKeyChar() {
    int ch = g_input->ReadTypedChar();
    if (ch == 0) return StringValue();
    const char text[2] = {static_cast<char>(ch), '\0'};
    return StringValue(text);
}
