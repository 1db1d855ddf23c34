// The look-at camera matrix of the GL front end, in 16.16.
#pragma once

#include <cstdint>

#include "gl/FixedMatrix.h"

// v scaled by FixedInvSqrt of its squared length ((x^2 + y^2 + z^2) >> 16):
// a unit vector in 16.16, or 0 for the zero vector. A vector too long for
// that squared length to fit in 31 bits (about 181.0) is first halved, which
// keeps its direction, to a length below 2.0; shorter vectors take the plain
// computation unchanged.
void NormaliseFixedVector(const int64_t v[3], int32_t out[3]);

// The view matrix R x T for a camera at eye looking at centre, with the up
// vector (not normalised) fixing the roll. R has the rows s, u and -f, where
// f is the unit view direction, s = normalised f x up and u = s x f; T moves
// eye to the origin. Intermediate values are kept in 64 bits, so cameras far
// from the origin or from their target still give a sound matrix.
FixedMatrix MakeLookAtMatrix(const int32_t eye[3], const int32_t centre[3], const int32_t up[3]);
