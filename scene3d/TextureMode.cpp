/*
 * Holds the global mode as an integer, which SetTextureMode sets from a number.
 */
#include "scene3d/TextureMode.h"

#include "core/NumberConversion.h"

int32_t g_textureMode = 0;

void SetTextureMode(double mode) { g_textureMode = NumberToInt(mode); }
