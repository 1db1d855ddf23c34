// The orthographic, frustum and perspective projection builders. Every
// argument is 16.16; each builder replaces the whole output matrix.
//
// Divisions are signed 64-bit divisions truncated toward zero with the low
// word of the quotient kept. Sums, differences and the products of the depth
// terms are formed in 64 bits, so far planes and wide volumes do not wrap.
#pragma once

#include <cstdint>

#include "gl/FixedMatrix.h"

// The identity when right = left, top = bottom or far = near.
void MakeOrthoMatrix(FixedMatrix& out, int32_t left, int32_t right, int32_t bottom, int32_t top,
                     int32_t nearPlane, int32_t farPlane);

// The identity when right = left, top = bottom or far = near.
void MakeFrustumMatrix(FixedMatrix& out, int32_t left, int32_t right, int32_t bottom, int32_t top,
                       int32_t nearPlane, int32_t farPlane);

// fovy in degrees (16.16). The identity when far = near, the aspect is 0 or
// the sine of the half angle is 0.
void MakePerspectiveMatrix(FixedMatrix& out, int32_t fovy, int32_t aspect, int32_t nearPlane, int32_t farPlane);
