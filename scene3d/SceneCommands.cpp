/*
 * Turns the language's remaining 3D commands into calls on the scene object g_scene3d or the
 * screen g_screen, first converting each number argument to float, int or unsigned. Each command
 * checks its target for null and does nothing without it. The debug line and dot commands are the
 * exception: they record their coordinates in g_debugShapes3D before that check. The sprite
 * command brackets its draw with cull-mode changes and restores the value remembered in
 * g_command3D, and the projection commands write their outputs only when the projection reports
 * success.
 */
#include "scene3d/SceneCommands.h"

#include "core/ByteArray.h"
#include "core/NumberArray.h"
#include "core/NumberConversion.h"
#include "core/ProjectSettings.h"
#include "core/RuntimeError.h"
#include "core/Services.h"
#include "gfx2d/FontCommands.h"
#include "gfx2d/OpenGLRainbows.h"
#include "scene3d/Command3DState.h"
#include "scene3d/Rainbows3D.h"
#include "scene3d/ScreenProjection.h"

DebugShapes3D g_debugShapes3D = {};

namespace {

float F(double value) { return static_cast<float>(value); }

// Widths and sizes of the debug shapes: below 1 gives 1, above 4 gives 512.
float DebugSize(double value) {
    // Both tests fail for NaN, so a NaN width comes back unchanged; 0.3 gives 1, 2.5 stays 2.5 and
    // 4.5 gives 512.
    const float f = F(value);
    if (f < 1.0f) return 1.0f;
    if (f > 4.0f) return 512.0f;
    return f;
}

}  // namespace

void SetViewValuesCommand(double a, double b) {
    if (g_scene3d) g_scene3d->SetViewValues(F(a), F(b));
}

void SetObjectParameterCommand(double n, double value) {
    if (g_scene3d) g_scene3d->SetObjectParameter(NumberToInt(n), NumberToUnsigned(value));
}

void SetLightSourceCommand(double id, double colour, double p1, double p2, double p3, double p4, double p5, double p6,
                           double p7) {
    if (g_scene3d == nullptr) return;
    const float parameters[7] = {F(p1), F(p2), F(p3), F(p4), F(p5), F(p6), F(p7)};
    g_scene3d->SetLightSource(NumberToInt(id), NumberToUnsigned(colour), parameters,
                              g_projectSettings.debugReport);
}

void SetColourTripleCommand(double a, double b, double c) {
    if (g_scene3d) g_scene3d->SetColourTriple(F(a), F(b), F(c));
}

void DrawSprite3DCommand(double sprite, double x, double y, double z, double size) {
    if (g_scene3d == nullptr) return;
    // The cull mode is set back from g_command3D.cullValue afterwards, so a sprite leaves culling
    // as the last cull command left it; the restore runs even when there is no screen.
    g_scene3d->SetCullMode(-1);
    // Only the low 16 bits survive the casts, read as signed: 70000 gives 4464 and 65535 gives -1.
    const int16_t n = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(NumberToInt(sprite))));
    if (g_screen) g_screen->DrawSprite3D(n, F(x), F(y), F(z), F(size));
    g_scene3d->SetCullMode(g_command3D.cullValue);
}

void SetColourParameterCommand(double colour, double mode, double a, double b) {
    if (g_scene3d) g_scene3d->SetColourParameter(NumberToUnsigned(colour), NumberToInt(mode), F(a), F(b));
}

void WorldToScreenCommand(double x, double y, double z, double& screenX, double& screenY, double& depth) {
    const ProjectedPoint p = ProjectToScreen(F(x), F(y), F(z));
    if (p.ok == 0) return;
    screenX = p.a;
    screenY = p.b;
    depth = p.c;
}

void ScreenToWorldCommand(double screenX, double screenY, double depth, double& x, double& y, double& z) {
    const float sx = F(screenX);
    const int32_t height = g_screen != nullptr ? g_screen->height : 0;
    // Screen y is flipped against the screen height before unprojecting: with height 480, y 10
    // becomes 469; without a screen the height counts as 0, so y 10 becomes -11.
    const float flipped = static_cast<float>(height - 1) - F(screenY);
    const ProjectedPoint p = UnprojectFromScreen(sx, flipped, F(depth));
    if (p.ok == 0) return;
    x = p.a;
    y = p.b;
    z = p.c;
}

void PrintText3DCommand(const StringValue& text, double x, double y, double z, double w) {
    if (g_screen) g_screen->PrintText3D(g_currentFont, text.CStr(), F(x), F(y), F(z), F(w));
}

void ClearDepthCommand() {
    if (g_scene3d) g_scene3d->ClearDepthBuffer();
}

void DrawLine3DCommand(double x1, double y1, double z1, double x2, double y2, double z2, double width, double colour) {
    // The coordinates go into the shared record before the scene check, so the last line is kept
    // even without a scene; the scene gets the start at line and the end at line + 3.
    float* line = g_debugShapes3D.line;
    line[0] = F(x1), line[1] = F(y1), line[2] = F(z1);
    line[3] = F(x2), line[4] = F(y2), line[5] = F(z2);
    const float w = DebugSize(width);
    if (g_scene3d) g_scene3d->DrawLine3D(line, line + 3, NumberToUnsigned(colour), w);
}

void DrawDot3DCommand(double x, double y, double z, double size, double colour) {
    float* dot = g_debugShapes3D.dot;
    dot[0] = F(x), dot[1] = F(y), dot[2] = F(z);
    const float s = DebugSize(size);
    if (g_scene3d) g_scene3d->DrawDot3D(dot, NumberToUnsigned(colour), s);
}

void SetSceneOption(double value) {
    if (g_scene3d) g_scene3d->sceneOption = value != 0.0 ? 1 : 0;
}

void SetByteTableFromArray(NumberArray& values) {
    const int32_t n = values.shape.size0;
    ByteArray bytes;
    bytes.Dim(n);
    // Each element is scaled by 255 and narrowed by the uint8_t cast: 1.0 gives 255, and 2.0 gives
    // 510, whose low byte is 254.
    for (int32_t i = 0; i < n; ++i) bytes.data[i] = static_cast<uint8_t>(NumberToUnsigned(values.data[i] * 255.0));
    if (bytes.data == nullptr || bytes.shape.size0 < 1) RaiseRuntimeError(kErrorIndex);
    if (g_scene3d) g_scene3d->SetByteTable(bytes.data, n);
}

void NoOpCommand3D() {}

// Both texts are read, and the result is always 0.
double TwoTextStubCommand3D(double, const StringValue& a, const StringValue& b) {
    (void)a.CStr();
    (void)b.CStr();
    return 0;
}

StringValue EchoTextCommand3D(const StringValue& text) { return StringValue(text.CStr()); }
