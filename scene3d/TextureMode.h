// The process-wide texture mode that every texture bind of the 3D commands
// passes on.
#pragma once

#include <cstdint>

extern int32_t g_textureMode;

// Texture mode := mode truncated toward zero (saturating; not a number
// gives 0). Nothing is bound.
void SetTextureMode(double mode);
