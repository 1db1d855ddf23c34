// A joystick's state, laid out like DirectInput's joystick record.
#pragma once

#include <cstdint>

// Hat value of a centred point-of-view hat.
constexpr uint32_t kHatCentred = 0xFFFFFFFFu;
// Full deflection of an axis.
constexpr int32_t kAxisFull = 32767;

struct JoystickState {
    int32_t x, y, z;
    int32_t rx, ry, rz;
    int32_t sliders[2];
    uint32_t hats[4];     // hundredths of a degree: 0 up, 9000 right, ...; kHatCentred
    uint8_t buttons[32];  // 0 released, 1 pressed
};
