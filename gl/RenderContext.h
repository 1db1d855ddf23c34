// Stand-in until the real service lands.
//
// The fixed-point drawing front end's state: the display hands it the back
// buffer and the depth buffer when it opens and after every page flip.
#pragma once

#include <cstdint>

class RenderContext {
public:
    static void Reset(uint16_t* color, uint16_t* depth, int32_t pitch);
    static void SetRenderTarget(uint16_t* color, uint16_t* depth);
};
