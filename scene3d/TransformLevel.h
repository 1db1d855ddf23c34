// TransformLevel: one level of the scene's transform stack: a translation, a
// scale, up to 16 rotations and up to 16 appended matrices, composed on
// demand on top of the parent's matrix.
#pragma once

#include <cstdint>

#include "scene3d/Matrix44.h"

struct Rotation {
    float angle;    // degrees
    float x, y, z;  // axis
};

struct TransformLevel {
    static constexpr int32_t kMaxRotations = 16;
    static constexpr int32_t kMaxMatrices = 16;

    int32_t matrixCount = 0;
    int32_t rotationCount = 0;
    Rotation rotations[kMaxRotations] = {};
    float scale[3] = {1, 1, 1};
    float translation[3] = {0, 0, 0};
    Matrix44 matrices[kMaxMatrices] = {};
    Matrix44 composed = Matrix44::Identity();
    int32_t clean = 1;  // 1 when composed includes every component

    // No components, clean, composed := start.
    void Reset(const Matrix44& start);

    // When not clean: composed := composed x M1 x .. x Mm x T x Rk x .. x R1
    // x S (a translation of exactly 0 and a scale of exactly 1 are left
    // out), then clean. The components stay, so composing again after a
    // further change multiplies all of them in once more.
    void Compose();
};

// The rotation matrix of a record: about a coordinate axis (exactly two
// components 0) by the angle with the sign of the third component, whatever
// its length; otherwise about the normalised axis (right-handed). A record
// whose axis is zero or not longer than 0.0001 turns nothing: turns is then
// false.
struct RotationResult {
    bool turns;
    Matrix44 matrix;
};
RotationResult RotationMatrix(const Rotation& rotation);
