// Sphere against triangle, and the polygon and edge steps beneath it.
#pragma once

#include "scene3d/Vec3.h"

// 1 when the sphere of centre q and radius r cuts the plane of the first
// three corners of polygon (|distance| < r) and its centre, dropped onto the
// plane, lies inside the triangle or one of the triangle's edges passes
// closer than r to q; else 0. n is the corner count (the collision query
// passes 3); only the first three corners are read whatever n says. A sphere whose centre lies exactly r above the
// plane does not hit; NaN hits nothing.
int SphereHitsTriangle(const Vec3* polygon, Vec3 q, int n, float r);

// 1 when the angles that the n corners subtend at p sum to at least
// 0.99 x 2 pi (single precision 6.2203536), else 0. Corners at p add no
// angle; acosf is not clamped, so a quotient pushed past +-1 makes the sum
// NaN and the result 0. n <= 0 gives 0.
int PointInPolygon(Vec3 p, const Vec3* polygon, int n);

// The point of edge ab nearest p: a for an edge shorter than 1e-8 or when p
// projects before a, b when it projects past b.
Vec3 NearestPointOnEdge(Vec3 a, Vec3 b, Vec3 p);

// 1 when an edge of the n-corner polygon passes closer than r to q.
int SphereTouchesEdges(Vec3 q, const Vec3* polygon, int n, float r);

struct PlaneSide {
    int side;        // 1: |distance| < r; 2: distance > r; 0 otherwise
    float distance;  // signed distance of q from the plane
};
// Where a sphere of centre q and radius r lies against the plane through g
// with unit normal normal.
PlaneSide SpherePlaneSide(Vec3 q, Vec3 normal, Vec3 g, float r);
