// Stand-in until the real service lands.
//
// The fixed-point drawing front end's state: the display hands it the back
// buffer and the depth buffer when it opens and after every page flip.
#pragma once

#include <cstdint>

class RenderContext {
public:
    void Reset(uint16_t* colorBuffer, uint16_t* depthBuffer, int32_t pitch);
    void SetRenderTarget(uint16_t* colorBuffer, uint16_t* depthBuffer);
};

extern RenderContext g_renderContext;
