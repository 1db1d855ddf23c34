/*
 * Builds rotation matrices from angle-and-axis records and folds a transform level's components
 * into its composed matrix. Matrix44 keeps its elements column by column, so element (row, column)
 * sits at m[4 * column + row] and a translation sits in m[12], m[13] and m[14]. Compose calls
 * RotationMatrix once per stored rotation and multiplies each result onto the right of the running
 * product. It returns at once while clean is 1, so Reset followed by no changes leaves composed
 * equal to the start matrix.
 */
#include "scene3d/TransformLevel.h"

#include <cmath>

namespace {

// Pi / 180 rounded to a float; 90 degrees becomes about 1.5708 radians.
constexpr float kRadiansPerDegree = 0.017453292f;

// Identity with the 3 x 3 rotation r (r[row][column]).
Matrix44 FromRows(const float r[3][3]) {
    Matrix44 m = Matrix44::Identity();
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) m.m[4 * column + row] = r[row][column];
    return m;
}

}  // namespace

RotationResult RotationMatrix(const Rotation& rotation) {
    const float a = rotation.angle * kRadiansPerDegree;
    const float x = rotation.x, y = rotation.y, z = rotation.z;
    // Components are compared with exactly 0, so an axis such as (1e-30, 0, 2) counts as general
    // and takes the normalised path below.
    const int zeros = (x == 0) + (y == 0) + (z == 0);
    if (zeros == 3) return {false, Matrix44::Identity()};
    if (zeros == 2) {
        const float component = x != 0 ? x : (y != 0 ? y : z);
        // Only the sign of the single non-zero component is used; an axis (0, -5, 0) with angle 30
        // turns by -30 degrees about y.
        const float b = component > 0 ? a : -a;
        const float c = std::cos(b), s = std::sin(b);
        if (x != 0) {
            const float r[3][3] = {{1, 0, 0}, {0, c, -s}, {0, s, c}};
            return {true, FromRows(r)};
        }
        if (y != 0) {
            const float r[3][3] = {{c, 0, s}, {0, 1, 0}, {-s, 0, c}};
            return {true, FromRows(r)};
        }
        const float r[3][3] = {{c, -s, 0}, {s, c, 0}, {0, 0, 1}};
        return {true, FromRows(r)};
    }
    // The parentheses fix the summation order, as Dot in Vec3.h does, so every build gets the same
    // float.
    const float length = std::sqrt((x * x + y * y) + z * z);
    // The length is widened to double before the compare; a NaN component makes the test fail, so
    // NaN axes also return turns false.
    if (!(static_cast<double>(length) > 0.0001)) return {false, Matrix44::Identity()};
    const float ux = x / length, uy = y / length, uz = z / length;
    const float c = std::cos(a), s = std::sin(a), t = 1.0f - c;
    // The angle-axis (Rodrigues) form with t = 1 - cos a on the unit axis; for an axis (1, 1, 0)
    // each of ux and uy is about 0.7071.
    const float r[3][3] = {{c + t * ux * ux, t * ux * uy - s * uz, t * ux * uz + s * uy},
                           {t * uy * ux + s * uz, c + t * uy * uy, t * uy * uz - s * ux},
                           {t * uz * ux - s * uy, t * uz * uy + s * ux, c + t * uz * uz}};
    return {true, FromRows(r)};
}

// Every component is dropped and clean is set, so a following Compose returns without touching
// composed.
void TransformLevel::Reset(const Matrix44& start) {
    matrixCount = 0;
    rotationCount = 0;
    scale[0] = scale[1] = scale[2] = 1;
    translation[0] = translation[1] = translation[2] = 0;
    composed = start;
    clean = 1;
}

void TransformLevel::Compose() {
    if (clean) return;
    Matrix44 w = composed;
    // Appended matrices are multiplied in the order they were added, each on the right of the
    // running product.
    for (int32_t i = 0; i < matrixCount; ++i) w = Multiply(w, matrices[i]);
    if (translation[0] != 0 || translation[1] != 0 || translation[2] != 0) {
        Matrix44 t = Matrix44::Identity();
        t.m[12] = translation[0];
        t.m[13] = translation[1];
        t.m[14] = translation[2];
        w = Multiply(w, t);
    }
    // Rotations go from the last added to the first, giving ... x Rk x .. x R1; on a point written
    // as a column, R1 therefore acts right after the scale.
    for (int32_t i = rotationCount - 1; i >= 0; --i) {
        const RotationResult r = RotationMatrix(rotations[i]);
        // A rotation with turns false is skipped rather than multiplied in as an identity.
        if (r.turns) w = Multiply(w, r.matrix);
    }
    // The scale is compared exactly, so a scale of 1.0000001 is still multiplied in.
    if (scale[0] != 1 || scale[1] != 1 || scale[2] != 1) {
        Matrix44 s = Matrix44::Identity();
        s.m[0] = scale[0];
        s.m[5] = scale[1];
        s.m[10] = scale[2];
        w = Multiply(w, s);
    }
    composed = w;
    clean = 1;
}
