// The process-wide state of the 3D command layer: the remembered cull value,
// the current and second 3D textures (sprite numbers, -1 = none) and the
// texture mode. Set up before the program starts; lives for the process.
#pragma once

#include <cstdint>

struct Command3DState {
    int32_t cullValue = 0;        // 0, 1 or -1, as the last cull-mode command set it
    int32_t texture = -1;         // bound by every 3D draw command
    int32_t secondTexture = -1;   // kept for the texture bind; no effect here
    int32_t textureMode = 0;      // set to 0 by the frame command every frame
};

extern Command3DState g_command3D;

// Texture mode 0, both textures -1; the cull value stays.
void InitCommand3DGlobals();

// Texture mode := mode truncated toward zero (saturating; not a number gives
// 0). Nothing is bound.
void SetTextureMode(double mode);

// Binds the current 3D texture on the screen object (a number below 0
// unbinds); nothing without a screen object.
void BindCurrentTexture3D();
