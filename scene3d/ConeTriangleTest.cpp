#include "scene3d/ConeTriangleTest.h"

namespace {

// The edge test shared by the three edges. The edge runs from corner A (axial
// distance dA, cone value pA, offset wA from the apex) by the vector e to
// corner B (axial distance dB); aFront and bFront tell which ends lie on the
// cone's side of the apex.
bool EdgeMeetsCone(float gamma, Vec3 e, Vec3 wA, float dA, float pA, float dB, bool aFront, bool bFront) {
    const float a = dB - dA;
    const float c2 = a * a - gamma * LengthSquared(e);
    if (!(c2 < 0)) return false;
    const float c1 = a * dA - gamma * Dot(e, wA);
    if (aFront && bFront) return 0 <= c1 && c1 <= -c2 && c1 * c1 >= pA * c2;
    if (aFront) return 0 <= c1 && dA * c2 <= a * c1 && c1 * c1 >= pA * c2;
    return c1 <= -c2 && dA * c2 <= a * c1 && c1 * c1 >= (dA * dA - gamma * LengthSquared(wA)) * c2;
}

}  // namespace

int TriangleInCone(Vec3 d, Vec3 k, float cosHalf, const Triangle& triangle) {
    const float gamma = cosHalf * cosHalf;
    const Vec3 v0 = triangle.v[0], v1 = triangle.v[1], v2 = triangle.v[2];
    bool front0 = false, front1 = false, front2 = false;

    const Vec3 w0 = v0 - k;
    const float d0 = Dot(d, w0);
    float p0 = 0;
    if (d0 >= 0) {
        p0 = d0 * d0 - gamma * LengthSquared(w0);
        if (p0 >= 0) return 1;
        front0 = true;
    }
    const Vec3 e0 = v1 - v0;
    const Vec3 w1 = w0 + e0;
    const float d1 = Dot(d, w1);
    float p1 = 0;
    if (d1 >= 0) {
        p1 = d1 * d1 - gamma * LengthSquared(w1);
        if (p1 >= 0) return 1;
        front1 = true;
    }
    const Vec3 e1 = v2 - v0;
    const Vec3 w2 = w0 + e1;
    const float d2 = Dot(d, w2);
    if (d2 >= 0) {
        if (d2 * d2 - gamma * LengthSquared(w2) >= 0) return 1;
        front2 = true;
    }

    if ((front0 || front1) && EdgeMeetsCone(gamma, e0, w0, d0, p0, d1, front0, front1)) return 1;
    if ((front0 || front2) && EdgeMeetsCone(gamma, e1, w0, d0, p0, d2, front0, front2)) return 1;
    const Vec3 e2 = e1 - e0;
    if ((front1 || front2) && EdgeMeetsCone(gamma, e2, w1, d1, p1, d2, front1, front2)) return 1;

    if (!front0 && !front1 && !front2) return 0;
    // The axis piercing the face.
    const Vec3 n = Cross(e0, e1);
    const float nd = Dot(n, d);
    const float nw = Dot(n, w0);
    const Vec3 u = d * nw - w0 * nd;
    const Vec3 m = Cross(n, u);
    const float m0 = Dot(m, e0);
    const float m1 = Dot(m, e1);
    const float limit = nd * LengthSquared(n);
    if (nd >= 0) return (m0 <= 0 && m1 >= 0 && m1 - m0 <= limit) ? 1 : 0;
    return (m0 >= 0 && m1 <= 0 && m1 - m0 >= limit) ? 1 : 0;
}
