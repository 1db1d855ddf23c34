// The scene object's transform stack, camera and 3D mode.
#include <cmath>

#include "gfx2d/OpenGLRainbows.h"
#include "gl/RenderContext.h"
#include "scene3d/Rainbows3D.h"

namespace {

// 89 degrees in radians, the widest angle whose tangent Begin3D stores.
constexpr float kWidestViewAngle = 1.5533431f;
// Degrees to radians, pi / 180.
constexpr float kRadiansPerDegree = 0.017453292f;

}  // namespace

void Rainbows3D::ComposeTransform() { CurrentLevel().Compose(); }

void Rainbows3D::ApplyTransform() {
    ComposeTransform();
    RenderContext::MultiplyMatrix(CurrentLevel().composed.m);
}

void Rainbows3D::PushLevel() {
    // At the deepest level the push does nothing; otherwise the current level is composed first,
    // so the new level starts from its up-to-date matrix.
    if (currentLevel + 1 >= kLevelCount) return;
    ComposeTransform();
    const Matrix44 parent = CurrentLevel().composed;
    ++currentLevel;
    CurrentLevel().Reset(parent);
}

void Rainbows3D::PopLevel() {
    if (currentLevel > 0) {
        --currentLevel;
        return;
    }
    // Popping at level 0 does not go below it; it resets that level to identity instead.
    levels[0].Reset(Matrix44::Identity());
}

namespace {

// The current level starts again from its parent's composed matrix as it
// stands, without its rotations and matrices.
void RestartLevel(TransformLevel* levels, int32_t current) {
    TransformLevel& level = levels[current];
    level.composed = current > 0 ? levels[current - 1].composed : Matrix44::Identity();
    // clean = 0 marks the level as changed, and the zeroed counts drop the rotations and matrices
    // added earlier on this level.
    level.clean = 0;
    level.matrixCount = 0;
    level.rotationCount = 0;
}

}  // namespace

void Rainbows3D::SetTranslation(float x, float y, float z) {
    // Restarting first means a translation discards the level's rotations and matrices, so
    // translation and scale must come before AddRotation and AddMatrix on a level; scale and
    // translation do not clear each other.
    RestartLevel(levels, currentLevel);
    TransformLevel& level = CurrentLevel();
    level.translation[0] = x;
    level.translation[1] = y;
    level.translation[2] = z;
}

void Rainbows3D::SetScale(float x, float y, float z) {
    RestartLevel(levels, currentLevel);
    TransformLevel& level = CurrentLevel();
    level.scale[0] = x;
    level.scale[1] = y;
    level.scale[2] = z;
}

void Rainbows3D::AddRotation(float angleDegrees, float x, float y, float z) {
    TransformLevel& level = CurrentLevel();
    level.clean = 0;
    // Beyond kMaxRotations a rotation is ignored, though the level is still marked changed.
    if (level.rotationCount >= TransformLevel::kMaxRotations) return;
    level.rotations[level.rotationCount++] = {angleDegrees, x, y, z};
}

void Rainbows3D::AddMatrix(const Matrix44& matrix) {
    TransformLevel& level = CurrentLevel();
    level.clean = 0;
    if (level.matrixCount >= TransformLevel::kMaxMatrices) return;
    level.matrices[level.matrixCount++] = matrix;
}

void Rainbows3D::SetCameraUp(float x, float y, float z) {
    cameraUp[0] = x;
    cameraUp[1] = y;
    cameraUp[2] = z;
}

int Rainbows3D::SetCamera(float eyeX, float eyeY, float eyeZ, float centreX, float centreY, float centreZ) {
    cameraEye[0] = eyeX, cameraEye[1] = eyeY, cameraEye[2] = eyeZ;
    cameraCentre[0] = centreX, cameraCentre[1] = centreY, cameraCentre[2] = centreZ;
    RenderContext::LookAt(eyeX, eyeY, eyeZ, centreX, centreY, centreZ, cameraUp[0], cameraUp[1], cameraUp[2]);
    // Moving the camera also drops every pushed level and resets level 0 to identity.
    currentLevel = 0;
    levels[0].Reset(Matrix44::Identity());
    return 1;
}

void Rainbows3D::Begin3D(float nearPlane, float farPlane, float fovDegrees) {
    sceneFlag = 0;
    // Only the stored tangent uses the angle widened by 5 degrees and capped at 89: fov 60 gives
    // tan 65° ≈ 2.145, and fov 90 gives tan 89° ≈ 57.3. The perspective below gets the unwidened
    // fovDegrees.
    const float widened = fovDegrees + 5.0f;
    const float angle = widened > 89.0f ? kWidestViewAngle : widened * kRadiansPerDegree;
    viewTangent = static_cast<float>(std::tan(static_cast<double>(angle)));
    SetCameraUp(0, 1, 0);
    viewNear = nearPlane;
    viewFar = farPlane;
    float aspect = 0;
    // Without a screen, or with a zero viewport height, the aspect passed is 0.
    if (screen != nullptr && screen->viewportHeight != 0)
        aspect = static_cast<float>(screen->viewportWidth) / static_cast<float>(screen->viewportHeight);
    RenderContext::SetPerspective(fovDegrees, aspect, nearPlane, farPlane);
    RenderContext::SetDepthTest(1);
    sceneOption = 0;
    currentLevel = 0;
    levels[0].Reset(Matrix44::Identity());
    cullMode = 0;
    RenderContext::SetCullFace(0);
    viewValues[0] = viewValues[1] = 0;
    if (screen != nullptr) screen->BindSpriteTexture(-1);
    // SetCameraUp ran first because SetCamera reads cameraUp; the camera ends at the origin
    // looking toward -z, which also resets the level stack.
    SetCamera(0, 0, 0, 0, 0, -1);
}
