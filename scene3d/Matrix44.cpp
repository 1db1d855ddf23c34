/*
 * Rigid inversion, point transformation and the product over the column-major layout, each sum
 * taken left to right in single precision.
 */
#include "scene3d/Matrix44.h"

void Matrix44::InvertRigid() {
    Matrix44 inverse;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) inverse.m[4 * c + r] = m[4 * r + c];
    // The result starts uninitialised, so each entry outside the transposed 3x3 block is written
    // explicitly.
    inverse.m[3] = inverse.m[7] = inverse.m[11] = 0;
    const float tx = m[12], ty = m[13], tz = m[14];
    // Entry j is -(column j of R . t), that is -(R^T t)_j; with R the identity and t = (1, 2, 3)
    // it gives (-1, -2, -3).
    for (int j = 0; j < 3; ++j) inverse.m[12 + j] = ((-(tx * m[4 * j])) - ty * m[4 * j + 1]) - tz * m[4 * j + 2];
    inverse.m[15] = 1;
    *this = inverse;
}

Vec3 Matrix44::TransformPoint(Vec3 p) const {
    return {((p.x * m[0] + p.y * m[4]) + p.z * m[8]) + m[12], ((p.x * m[1] + p.y * m[5]) + p.z * m[9]) + m[13],
            ((p.x * m[2] + p.y * m[6]) + p.z * m[10]) + m[14]};
}

Matrix44 Multiply(const Matrix44& a, const Matrix44& b) {
    Matrix44 product;
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            product.m[4 * c + r] = ((a.m[r] * b.m[4 * c] + a.m[4 + r] * b.m[4 * c + 1]) + a.m[8 + r] * b.m[4 * c + 2]) +
                                   a.m[12 + r] * b.m[4 * c + 3];
        }
    }
    return product;
}
