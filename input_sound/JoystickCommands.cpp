/*
 * Implements the language's joystick commands. Each command reads the button device through
 * ReadJoystick, which polls and then decodes, and picks one value out of the result. Axes are
 * divided by 32767 and kept within -1..1, and the first hat's angle maps to -1, 0 or 1.
 */
#include "input_sound/JoystickCommands.h"

#include "core/Services.h"
#include "input_sound/Gp2xInput.h"
#include "input_sound/NumberToInt.h"

namespace {

constexpr int kJoystickButtons = 32;

JoystickState Read(double j) {
    JoystickState state;
    ReadJoystick(NumberToInt(j), &state);
    return state;
}

}  // namespace

void ReadJoystick(int j, JoystickState* state) {
    g_input->Poll();
    g_input->GetJoystickState(state, j);
}

double ScaledJoystickAxis(int value) {
    // 32767 gives 1.0. -32768 gives just under -1 and is clamped to -1.
    double v = value / 32767.0;
    if (v > 1.0) return 1.0;
    if (v < -1.0) return -1.0;
    return v;
}

double GetJoystickButton(double j, double b) {
    // Checked before the device is read: -0.5 is below 0, 31.9 is button 31.
    if (b < 0.0 || b >= kJoystickButtons) return 0.0;
    return Read(j).buttons[NumberToInt(b)];
}

double GetJoystickHatX(double j) {
    switch (Read(j).hats[0]) {
    case 9000: return 1.0;
    case 27000: return -1.0;
    default: return 0.0;
    }
}

double GetJoystickHatY(double j) {
    switch (Read(j).hats[0]) {
    case 0: return -1.0;
    case 18000: return 1.0;
    default: return 0.0;
    }
}

double GetJoystickX(double j) { return ScaledJoystickAxis(Read(j).x); }
double GetJoystickY(double j) { return ScaledJoystickAxis(Read(j).y); }
double GetJoystickZ(double j) { return ScaledJoystickAxis(Read(j).z); }
double GetJoystickRX(double j) { return ScaledJoystickAxis(Read(j).rx); }
double GetJoystickRY(double j) { return ScaledJoystickAxis(Read(j).ry); }
double GetJoystickRZ(double j) { return ScaledJoystickAxis(Read(j).rz); }

void GetJoystick0(double& x, double& y, double& b0, double& b1) {
    JoystickState state = Read(0);
    x = NumberToInt(state.x / 30000.0);
    y = NumberToInt(state.y / 30000.0);
    b0 = state.buttons[0];
    b1 = state.buttons[1];
}

double GetJoystickCount() { return g_input->GetJoystickCount(); }

StringValue GetJoystickName(double j) {
    StringValue name;
    // A 256-byte buffer is reserved. The input object writes "GP2X" or an empty string into it,
    // and then the length is recounted.
    char* buffer = name.GetBuffer(256);
    g_input->GetJoystickName(buffer, NumberToInt(j));
    name.RecountLength();
    return name;
}

void SetJoystickForce(double j, double a, double b, double c) {
    g_input->SetForceFeedback(NumberToInt(j), a, b, c);
}
