// Stand-in until the real service lands.
// The display object (one static instance).
#pragma once

#include <cstdint>

class Gp2xScreen {
public:
    void SetAlpha(int16_t alphaMode);

    int32_t alpha = 0;
};

extern Gp2xScreen g_gp2xScreen;
