// The pointer as the input commands see it: three buttons and the motion of
// the last accepted touch.
#pragma once

#include <cstdint>

struct MouseState {
    int16_t buttons[3];  // 0 or 1
    int16_t dx, dy, dz;
};
