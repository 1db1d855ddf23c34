// Triangle against oriented box, by separating axes.
#pragma once

#include "scene3d/Vec3.h"

// 1 when the box centre + s1*h1 + s2*h2 + s3*h3 (s in -1..1; the half-axes
// mutually perpendicular, carrying their lengths) and the triangle overlap;
// intervals that only touch do not separate. Thirteen axes are tried: the
// half-axes, the face normal, and each half-axis crossed with each edge. A
// NaN anywhere separates: NaN boxes and triangles hit nothing.
int TriangleHitsBox(Vec3 centre, Vec3 h1, Vec3 h2, Vec3 h3, Vec3 v0, Vec3 v1, Vec3 v2);
