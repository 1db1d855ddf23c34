/*
 * Keeps the one Command3DState the 3D commands share, with helpers that reset its textures and
 * mode, set the mode from a program number, and bind its current texture.
 */
#include "scene3d/Command3DState.h"

#include "core/NumberConversion.h"
#include "core/Services.h"
#include "gfx2d/OpenGLRainbows.h"

// Constant-initialised, so the textures are -1 before any static constructor
// runs.
constinit Command3DState g_command3D;

void InitCommand3DGlobals() {
    g_command3D.textureMode = 0;
    g_command3D.texture = -1;
    g_command3D.secondTexture = -1;
}

void SetTextureMode(double mode) { g_command3D.textureMode = NumberToInt(mode); }

void BindCurrentTexture3D() {
    if (g_screen != nullptr) g_screen->BindSpriteTexture(g_command3D.texture);
}
