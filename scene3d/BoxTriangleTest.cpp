/*
 * Tests whether a triangle overlaps a box given by its centre and three half-extent vectors, using
 * separating axes. The three box axes, the triangle's normal and the nine cross products of box
 * axes with triangle edges are each tried in turn. Any axis on which the projections do not meet
 * means no overlap.
 */
#include "scene3d/BoxTriangleTest.h"

#include <algorithm>
#include <cmath>

namespace {

// True when axis l separates the box from the triangle. Written as "not
// overlapping" so that a NaN projection separates.
bool Separates(Vec3 l, Vec3 centre, Vec3 h1, Vec3 h2, Vec3 h3, Vec3 v0, Vec3 v1, Vec3 v2) {
    // The box's projected radius: each half-extent vector adds the absolute value of its
    // projection onto l.
    const float r = (std::fabs(Dot(l, h1)) + std::fabs(Dot(l, h2))) + std::fabs(Dot(l, h3));
    const float p0 = Dot(l, v0), p1 = Dot(l, v1), p2 = Dot(l, v2);
    const float m = Dot(l, centre);
    if (std::isnan(p0) || std::isnan(p1) || std::isnan(p2)) return true;
    const float high = std::max(std::max(p0, p1), p2);
    const float low = std::min(std::min(p0, p1), p2);
    return !(high >= m - r) || !(low <= m + r);
}

}  // namespace

int TriangleHitsBox(Vec3 centre, Vec3 h1, Vec3 h2, Vec3 h3, Vec3 v0, Vec3 v1, Vec3 v2) {
    const Vec3 e0 = v1 - v0, e1 = v2 - v1, e2 = v0 - v2;
    const Vec3 axes[13] = {h1,
                           h2,
                           h3,
                           Cross(e0, e1),
                           Cross(h1, e0),
                           Cross(h1, e1),
                           Cross(h1, e2),
                           Cross(h2, e0),
                           Cross(h2, e1),
                           Cross(h2, e2),
                           Cross(h3, e0),
                           Cross(h3, e1),
                           Cross(h3, e2)};
    // A zero axis, as from parallel edges, projects everything to 0 and never separates.
    for (const Vec3& axis : axes)
        if (Separates(axis, centre, h1, h2, h3, v0, v1, v2)) return 0;
    return 1;
}
