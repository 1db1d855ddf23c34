/*
 * Tests a sphere against a triangle. SpherePlaneSide first requires the sphere to cut the
 * triangle's plane. The centre is then dropped onto the plane and tried with the angle-sum test
 * PointInPolygon, and failing that each edge is checked with NearestPointOnEdge.
 * SphereTouchesEdges repeats that edge check for a polygon of any size.
 */
#include "scene3d/SphereTriangleTest.h"

#include <cmath>

namespace {

constexpr float kFullTurnShare = 6.2203536f;  // 0.99 x 2 pi

// |a| as the polygon test measures it: 0 for very short vectors.
float MeasuredLength(Vec3 a) {
    const float squared = Dot(a, a);
    return static_cast<double>(squared) > 1e-7 ? std::sqrt(squared) : 0.0f;
}

}  // namespace

int PointInPolygon(Vec3 p, const Vec3* polygon, int n) {
    if (n <= 0) return 0;
    float sum = 0;
    for (int i = 0; i < n; ++i) {
        const Vec3 a = polygon[i] - p;
        const Vec3 b = polygon[(i + 1) % n] - p;
        // A corner within about 3.2e-4 of p measures as length 0, so its angle is skipped; for the
        // square (±1, ±1, 0) with p at the origin, each angle is pi/2 and the sum 2 pi passes.
        const float m = MeasuredLength(a) * MeasuredLength(b);
        if (static_cast<double>(m) > 1e-8) sum += std::acos(Dot(a, b) / m);
    }
    return sum >= kFullTurnShare ? 1 : 0;
}

Vec3 NearestPointOnEdge(Vec3 a, Vec3 b, Vec3 p) {
    const Vec3 edge = b - a;
    const Vec3 u = Normalised(edge);
    const float length = std::sqrt(LengthSquared(edge));
    if (static_cast<double>(length) < 1e-8) return a;
    // t is p's distance along the edge from a: for a (0,0,0), b (2,0,0) and p (1,5,0) it is 1,
    // giving (1,0,0).
    const float t = Dot(u, p - a);
    if (t <= 0) return a;
    if (t >= length) return b;
    return a + u * t;
}

PlaneSide SpherePlaneSide(Vec3 q, Vec3 normal, Vec3 g, float r) {
    // The signed distance is normal · (q − g), positive on the normal's side.
    const float distance = (-Dot(normal, g)) + Dot(normal, q);
    int side = 0;
    if (std::fabs(distance) < r) side = 1;
    else if (distance > r) side = 2;
    return {side, distance};
}

int SphereTouchesEdges(Vec3 q, const Vec3* polygon, int n, float r) {
    for (int i = 0; i < n; ++i) {
        const Vec3 nearest = NearestPointOnEdge(polygon[i], polygon[(i + 1) % n], q);
        if (std::sqrt(LengthSquared(q - nearest)) < r) return 1;
    }
    return 0;
}

int SphereHitsTriangle(const Vec3* polygon, Vec3 q, int n, float r) {
    // The test works on a copy of the first three corners; a larger count
    // cannot reach past them.
    const Vec3 corners[3] = {polygon[0], polygon[1], polygon[2]};
    const int count = n < 3 ? n : 3;
    const Vec3 normal = Normalised(Cross(corners[2] - corners[0], corners[1] - corners[0]));
    const PlaneSide plane = SpherePlaneSide(q, normal, corners[0], r);
    if (plane.side != 1) return 0;
    // Moving q back along the normal by its distance lands it on the plane.
    const Vec3 dropped = q - normal * plane.distance;
    if (PointInPolygon(dropped, corners, count) == 1) return 1;
    for (int i = 0; i < count; ++i) {
        const Vec3 nearest = NearestPointOnEdge(corners[i], corners[(i + 1) % count], q);
        if (r > std::sqrt(LengthSquared(q - nearest))) return 1;
    }
    return 0;
}
