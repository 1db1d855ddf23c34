/*
 * Implements the language's input waits as busy polls over the input object. WaitForInputChange
 * takes a pointer snapshot on entry. Then, for up to 15 rounds, it pumps screen events, polls the
 * buttons and checks the exit combination. It returns once a key is down, the pointer differs from
 * the entry snapshot, or a joystick is active. WaitForKey and WaitForMouseButton loop on it, and
 * g_lastRounds keeps the round it stopped at.
 */
#include "input_sound/InputWaits.h"

#include "core/Engine.h"
#include "core/RuntimeError.h"
#include "core/Services.h"
#include "gfx2d/OpenGLRainbows.h"
#include "input_sound/Gp2xInput.h"
#include "input_sound/JoystickCommands.h"
#include "input_sound/KeyMap.h"
#include "input_sound/MouseCommands.h"
#include "platform/Clock.h"

namespace {

constexpr int kInputChangeRounds = 15;
constexpr unsigned kLastScannedKey = 254;
constexpr int kRoundSleepNs = 5000;
constexpr double kAxisDeadZone = 0.1;

int g_lastRounds = 0;

struct PointerSnapshot {
    double x = 0, y = 0, b1 = 0, b2 = 0;
    // Defaulted equality compares all four values, so any change of position or of either button
    // counts.
    bool operator==(const PointerSnapshot&) const = default;
};

PointerSnapshot TakePointerSnapshot() {
    PointerSnapshot p;
    GetMouseState(p.x, p.y, p.b1, p.b2);
    return p;
}

void PumpOrEnd() {
    // A zero from the screen's event pump ends the program.
    if (g_screen->PumpEvents() == 0) EndProgram();
}

bool AnyKeyHeld() {
    for (unsigned code = 0; code <= kLastScannedKey; ++code) {
        // The device is read again for every scan code, up to 255 reads per check.
        g_input->Poll();
        JoystickState state;
        g_input->GetJoystickState(&state, 0);
        if (KeyCodeIsDown(state, code)) return true;
    }
    return false;
}

bool Deflected(int axis) {
    double v = ScaledJoystickAxis(axis);
    return v > kAxisDeadZone || v < -kAxisDeadZone;
}

bool AnyJoystickActive() {
    for (int j = g_input->GetJoystickCount() - 1; j >= 0; --j) {
        JoystickState state;
        ReadJoystick(j, &state);
        for (uint8_t button : state.buttons)
            if (button) return true;
        if (Deflected(state.x) || Deflected(state.y) || Deflected(state.z)) return true;
        // A hat at 0, 9000, 18000 or 27000 counts as pressed; the centred value and diagonal
        // angles do not.
        switch (state.hats[0]) {
        case 0: case 9000: case 18000: case 27000: return true;
        default: break;
        }
    }
    return false;
}

}  // namespace

void WaitForInputChange() {
    const PointerSnapshot entry = TakePointerSnapshot();
    for (int round = 1; round <= kInputChangeRounds; ++round) {
        g_lastRounds = round;
        PumpOrEnd();
        g_input->Poll();
        g_input->newFrameFlag = 1;
        if (g_exitComboEnabled) {
            JoystickState state;
            g_input->GetJoystickState(&state, 0);
            // VOL- and VOL+ held together end the program.
            if (state.buttons[kJoyVolDown] && state.buttons[kJoyVolUp]) EndProgram();
        }
        if (AnyKeyHeld()) return;
        if (!(TakePointerSnapshot() == entry)) return;
        if (AnyJoystickActive()) return;
        platform::SleepNanoseconds(kRoundSleepNs);
    }
}

void WaitForKey() {
    while (!g_input->AnyKeyDown()) {
        PumpOrEnd();
        WaitForInputChange();
    }
    // A held key reports once, so this normally ends at once; it goes on
    // while further keys with other characters are pressed.
    while (g_input->AnyKeyDown()) {
    }
}

void WaitForMouseButton() {
    while (g_input->IsMouseButtonDown()) {
    }
    while (!g_input->IsMouseButtonDown()) WaitForInputChange();
}

int LastInputChangeRounds() { return g_lastRounds; }
