#include "scene3d/TextureMode.h"

#include "core/NumberConvert.h"

int32_t g_textureMode = 0;

void SetTextureMode(double mode) { g_textureMode = TruncateToInt32(mode); }
