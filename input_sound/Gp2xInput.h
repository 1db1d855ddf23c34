// Stand-in until the real service lands.
// The input object: the buttons presented as joystick 0.
#pragma once

#include <cstdint>

// Laid out like DirectInput's joystick state.
struct JoystickState {
    int32_t x, y, z, rx, ry, rz;
    int32_t sliders[2];
    uint32_t pov[4];
    uint8_t buttons[32];
};

class Gp2xInput {
public:
    Gp2xInput();
    ~Gp2xInput();

    void Open(int32_t platformHandle, void* platformArgument, int32_t inputOption);
    void Poll();
    int GetJoystickState(JoystickState& out, int32_t joystick);

    int32_t pointerX = 100;
    int32_t pointerY = 100;
    uint32_t buttonWord = 0;
    int32_t buttonDevice = -1;
    int32_t touchDevice = -1;
    uint8_t pointerFlag = 0;
    int32_t joystickCount = 0;
    uint8_t newFrameFlag = 1;
    int16_t lastTouchX = 0;
    int16_t lastTouchY = 0;
    int16_t lastTouchZ = 0;

private:
    long polls_ = 0;
};
