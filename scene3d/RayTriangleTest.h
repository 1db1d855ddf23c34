// Line through two points against a triangle.
#pragma once

#include "scene3d/Vec3.h"

// The parameter t of the crossing s + t*(t2 - s) of the line through s and
// t2 with the triangle (negative behind s); 0 when the line misses it, runs
// parallel to its plane, or the triangle has no area. A crossing exactly at
// s gives 0 and so reads as a miss; a crossing on an edge counts. NaN or
// infinite intermediate values (a triangle too small for single precision,
// NaN input) are a miss.
float RayHitsTriangle(const Triangle& triangle, Vec3 s, Vec3 t2);
