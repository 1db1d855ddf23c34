// Matrix44: a 4 x 4 single-precision matrix stored column by column, as a
// transform level keeps its composed matrix: m[4c + r] is row r, column c;
// m[12], m[13], m[14] hold the translation. Points are column vectors.
#pragma once

#include "scene3d/Vec3.h"

struct Matrix44 {
    float m[16];

    static Matrix44 Identity() { return {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}; }

    // The inverse of a rotation plus translation: the rotation part
    // transposed, the translation -(R^T t). A scale is not undone: the
    // matrix is treated as rigid whatever it holds.
    void InvertRigid();

    // ((x*m0 + y*m4) + z*m8) + m12 and so on, in single precision; the
    // bottom row is not used.
    Vec3 TransformPoint(Vec3 p) const;
};

// a x b; each element the sum of its four products taken left to right.
Matrix44 Multiply(const Matrix44& a, const Matrix44& b);
