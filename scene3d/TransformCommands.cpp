/*
 * Forwards the language's camera, transform-stack and 3D-start commands to g_scene3d, narrowing
 * each number to float; every command does nothing when there is no scene. Begin3DCommand also
 * resets the shared command state in g_command3D and rebinds the texture.
 */
#include "scene3d/TransformCommands.h"

#include "core/NumberArray.h"
#include "core/Services.h"
#include "scene3d/Command3DState.h"
#include "scene3d/Rainbows3D.h"

namespace {

float F(double value) { return static_cast<float>(value); }

}  // namespace

void SetCameraUpCommand(double x, double y, double z) {
    if (g_scene3d) g_scene3d->SetCameraUp(F(x), F(y), F(z));
}

void SetCameraCommand(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ) {
    if (g_scene3d) g_scene3d->SetCamera(F(eyeX), F(eyeY), F(eyeZ), F(centreX), F(centreY), F(centreZ));
}

void SetTranslationCommand(double x, double y, double z) {
    if (g_scene3d) g_scene3d->SetTranslation(F(x), F(y), F(z));
}

void SetScaleCommand(double x, double y, double z) {
    if (g_scene3d) g_scene3d->SetScale(F(x), F(y), F(z));
}

void AddRotationCommand(double angle, double x, double y, double z) {
    if (g_scene3d) g_scene3d->AddRotation(F(angle), F(x), F(y), F(z));
}

void AddMatrixCommand(NumberArray& matrix) {
    // Only a one-dimensional array of exactly 16 elements is taken, copied in element order into
    // m; any other shape is ignored without an error.
    if (g_scene3d == nullptr || matrix.shape.size0 != 16 || matrix.shape.size1 != 0) return;
    Matrix44 m;
    for (int i = 0; i < 16; ++i) m.m[i] = F(*matrix.At(i));
    g_scene3d->AddMatrix(m);
}

void PushTransformCommand() {
    if (g_scene3d) g_scene3d->PushLevel();
}

void PopTransformCommand() {
    if (g_scene3d) g_scene3d->PopLevel();
}

void Begin3DCommand(double nearPlane, double farPlane, double fovDegrees) {
    if (g_scene3d == nullptr) return;
    g_scene3d->Begin3D(F(nearPlane), F(farPlane), F(fovDegrees));
    // The cull value and both textures are reset before BindCurrentTexture3D, so the bind sees -1
    // rather than what the last scene left.
    g_command3D.cullValue = 0;
    g_scene3d->SetCullMode(0);
    g_command3D.texture = -1;
    g_command3D.secondTexture = -1;
    BindCurrentTexture3D();
}
