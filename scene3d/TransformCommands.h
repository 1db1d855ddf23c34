// The language's transform-stack and camera commands. Numbers are converted
// to the nearest single-precision float; none returns a value. Without a
// scene object they do nothing.
#pragma once

struct NumberArray;

void SetCameraUpCommand(double x, double y, double z);
void SetCameraCommand(double eyeX, double eyeY, double eyeZ, double centreX, double centreY, double centreZ);
// Restart the current level with a translation (keeping the scale) or a
// scale (keeping the translation); its rotations and matrices are dropped.
void SetTranslationCommand(double x, double y, double z);
void SetScaleCommand(double x, double y, double z);
// Appends a rotation of angle degrees about the axis (x, y, z).
void AddRotationCommand(double angle, double x, double y, double z);
// Appends the matrix held column by column in a one-dimensional array of
// exactly 16 numbers; any other array changes nothing.
void AddMatrixCommand(NumberArray& matrix);
void PushTransformCommand();
void PopTransformCommand();
// 3D mode (Rainbows3D::Begin3D), culling off, no texture.
void Begin3DCommand(double nearPlane, double farPlane, double fovDegrees);
