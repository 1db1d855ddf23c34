/*
 * Each command turns the program's doubles into ints, binds g_command3D's current texture before
 * drawing, and forwards to the scene or screen object only when that object exists.
 */
#include "scene3d/DrawCommands3D.h"

#include "core/NumberConversion.h"
#include "core/Services.h"
#include "gfx2d/OpenGLRainbows.h"
#include "scene3d/Command3DState.h"
#include "scene3d/Rainbows3D.h"

void DrawObjectCommand(double slot, double frame) {
    if (g_scene3d == nullptr) return;
    BindCurrentTexture3D();
    // The frame goes in as both frames, with blend 0 and the flag false.
    g_scene3d->DrawObject(NumberToInt(slot), NumberToInt(frame), NumberToInt(frame), 0.0f, false);
}

void DrawObjectBlended(double slot, double frame, double secondFrame, double blend, double flag) {
    if (g_scene3d == nullptr) return;
    BindCurrentTexture3D();
    g_scene3d->DrawObject(NumberToInt(slot), NumberToInt(frame), NumberToInt(secondFrame), static_cast<float>(blend),
                          flag != 0);
}

void SetTexture3D(double texture, double secondTexture) {
    g_command3D.texture = NumberToInt(texture);
    g_command3D.secondTexture = NumberToInt(secondTexture);
    BindCurrentTexture3D();
}

void SetCullModeCommand(double value) {
    // The sign of value: 0.5 gives 1, -3 gives -1, and NaN fails both comparisons and gives -1;
    // the state keeps it even without a scene.
    const int32_t mode = value == 0 ? 0 : (value > 0 ? 1 : -1);
    g_command3D.cullValue = mode;
    if (g_scene3d) g_scene3d->SetCullMode(mode);
}

void Begin2DMode() {
    if (g_screen) g_screen->SetViewport(0, 0, 0, 0);
}
