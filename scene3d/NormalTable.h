// NormalTable: the 162 unit normals that every packed normal index of a mesh
// selects (the MD2 model format's table, in its order).
#pragma once

#include <cstdint>

#include "scene3d/Vec3.h"

inline constexpr int kNormalCount = 162;

extern const Vec3 kNormalTable[kNormalCount];

// Entry index, or (0, 0, 0) for an index past the table (a model file may
// hold any byte there).
inline Vec3 NormalAt(uint8_t index) { return index < kNormalCount ? kNormalTable[index] : Vec3{}; }

// The index of the table entry nearest n: n is normalised first (when its
// squared length is above 1e-7), then the entry with the smallest
// |(n - T).n| wins, the later one on a tie; an exact 0 stops the search. A
// zero vector gets index 0; NaN distances are never taken.
uint8_t NearestNormal(Vec3 n);
