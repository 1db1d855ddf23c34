/*
 * Tests a segment against a polygon: it finds the plane of the first three corners, requires the
 * segment's ends to lie on opposite sides of it, then hands the crossing point to PointInPolygon.
 */
#include "scene3d/SegmentPolygonTest.h"

#include "scene3d/SphereTriangleTest.h"

Vec3 SegmentPlanePoint(Vec3 normal, Vec3 l0, Vec3 l1, float k) {
    const Vec3 u = Normalised(l1 - l0);
    const float num = -(Dot(normal, l0) + k);
    const float den = Dot(normal, u);
    if (den == 0) return l0;
    // With plane z = 0 (normal 0,0,1, k 0), l0 (0,0,2) and l1 (0,0,-2): u is (0,0,-1), num is -2
    // and den is -1, giving (0,0,0).
    return l0 + u * (num / den);
}

int SegmentHitsPolygon(const Vec3* polygon, Vec3 l0, Vec3 l1, int n) {
    if (n < 3) return 0;
    const Vec3 normal = Normalised(Cross(polygon[2] - polygon[0], polygon[1] - polygon[0]));
    const float k = -Dot(normal, polygon[0]);
    // An end lying exactly on the plane makes the product 0, which counts as no crossing.
    if (!((Dot(normal, l0) + k) * (Dot(normal, l1) + k) < 0)) return 0;
    return PointInPolygon(SegmentPlanePoint(normal, l0, l1, k), polygon, n);
}
