// Triangle against a view cone.
#pragma once

#include "scene3d/Vec3.h"

// 1 when the triangle meets the cone of apex k around the unit axis d with
// half-angle cosine cosHalf (the points x with d.(x-k) >= 0 and
// (d.(x-k))^2 >= cosHalf^2 |x-k|^2), else 0: a corner inside, an edge
// through the cone, or the axis piercing the face. A triangle wholly behind
// the apex gives 0 even where the backward cone would hold it. NaN input
// meets nothing.
int TriangleInCone(Vec3 d, Vec3 k, float cosHalf, const Triangle& triangle);
