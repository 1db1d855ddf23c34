// Segment against polygon, and the crossing of a line with a plane. Nothing
// in the scene calls them; they complete the collision toolbox.
#pragma once

#include "scene3d/Vec3.h"

// 1 when the segment l0 l1 crosses the plane of the polygon's first three
// corners (its ends strictly on opposite sides) at a point inside the
// n-corner polygon (PointInPolygon), else 0.
int SegmentHitsPolygon(const Vec3* polygon, Vec3 l0, Vec3 l1, int n);

// The point where the line from l0 toward l1 meets the plane normal.x + k =
// 0; l0 when the line runs parallel to the plane.
Vec3 SegmentPlanePoint(Vec3 normal, Vec3 l0, Vec3 l1, float k);
