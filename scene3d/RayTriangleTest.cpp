/*
 * Finds where a line meets a triangle's plane, then keeps the crossing only if its barycentric
 * coordinates put it inside the triangle.
 */
#include "scene3d/RayTriangleTest.h"

#include <cmath>

float RayHitsTriangle(const Triangle& triangle, Vec3 s, Vec3 t2) {
    const Vec3 v0 = triangle.v[0];
    const Vec3 e1 = triangle.v[1] - v0, e2 = triangle.v[2] - v0;
    const Vec3 n = Cross(e1, e2);
    if (n.x == 0 && n.y == 0 && n.z == 0) return 0;
    const Vec3 r = t2 - s;
    const float num = -Dot(n, s - v0);
    const float den = Dot(n, r);
    if (den == 0) return 0;
    // Example: a triangle in the plane z = 0 with n = (0,0,k), s = (0,0,2), t2 = (0,0,1) gives num
    // = -2k and den = -k, so t = 2.
    const float t = num / den;
    if (!std::isfinite(t)) return 0;
    const Vec3 x = {(s.x + r.x * t) - v0.x, (s.y + r.y * t) - v0.y, (s.z + r.z * t) - v0.z};
    const float uu = Dot(e1, e1), uv = Dot(e1, e2), vv = Dot(e2, e2);
    const float wu = Dot(x, e1), wv = Dot(x, e2);
    const float dn = uv * uv - uu * vv;
    // Written as "not inside" so that NaN (a denominator that underflowed
    // to 0) is a miss.
    const float sParam = (uv * wv - vv * wu) / dn;
    if (!(sParam >= 0 && sParam <= 1)) return 0;
    const float qParam = (uv * wu - uu * wv) / dn;
    if (!(qParam >= 0 && sParam + qParam <= 1)) return 0;
    return t;
}
