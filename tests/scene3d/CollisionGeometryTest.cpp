// The geometry tests under the collision queries, on hand-made shapes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "scene3d/BoxTriangleTest.h"
#include "scene3d/ConeTriangleTest.h"
#include "scene3d/RayTriangleTest.h"
#include "scene3d/SegmentPolygonTest.h"
#include "scene3d/SphereTriangleTest.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The right triangle (0,0,0), (2,0,0), (0,2,0) in the plane z = 0.
const Triangle kFloor = {{{0, 0, 0}, {2, 0, 0}, {0, 2, 0}}};

TEST(RayHitsTriangle, GivesTheLineParameterOfTheCrossingAheadAndBehind) {
    // Start 4 above, second point 3 above: the plane is 4 steps ahead.
    EXPECT_FLOAT_EQ(RayHitsTriangle(kFloor, {0.5f, 0.5f, 4}, {0.5f, 0.5f, 3}), 4.0f);
    // Pointing away: the crossing lies 4 steps behind.
    EXPECT_FLOAT_EQ(RayHitsTriangle(kFloor, {0.5f, 0.5f, 4}, {0.5f, 0.5f, 5}), -4.0f);
}

TEST(RayHitsTriangle, MissesOutsideParallelDegenerateAndAtTheStart) {
    EXPECT_EQ(RayHitsTriangle(kFloor, {1.5f, 1.5f, 4}, {1.5f, 1.5f, 3}), 0.0f);  // past the hypotenuse
    EXPECT_EQ(RayHitsTriangle(kFloor, {0.5f, 0.5f, 4}, {1.5f, 0.5f, 4}), 0.0f);  // parallel
    const Triangle collinear = {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}};
    EXPECT_EQ(RayHitsTriangle(collinear, {0.5f, 0, 4}, {0.5f, 0, 3}), 0.0f);
    EXPECT_EQ(RayHitsTriangle(kFloor, {0.5f, 0.5f, 0}, {0.5f, 0.5f, -1}), 0.0f);  // crossing at the start
}

TEST(RayHitsTriangle, CountsCrossingsOnTheEdges) {
    EXPECT_FLOAT_EQ(RayHitsTriangle(kFloor, {1, 0, 1}, {1, 0, 0}), 1.0f);  // on the edge q = 0
    EXPECT_FLOAT_EQ(RayHitsTriangle(kFloor, {0, 1, 1}, {0, 1, 0}), 1.0f);  // on the edge s = 0
    EXPECT_FLOAT_EQ(RayHitsTriangle(kFloor, {1, 1, 1}, {1, 1, 0}), 1.0f);  // on the hypotenuse
}

TEST(RayHitsTriangle, TreatsNaNAndTrianglesTooSmallForFloatsAsMisses) {
    EXPECT_EQ(RayHitsTriangle(kFloor, {kNaN, 0.5f, 4}, {0.5f, 0.5f, 3}), 0.0f);
    const Triangle nanCorner = {{{0, 0, 0}, {kNaN, 0, 0}, {0, 2, 0}}};
    EXPECT_EQ(RayHitsTriangle(nanCorner, {0.5f, 0.5f, 4}, {0.5f, 0.5f, 3}), 0.0f);
    // Sides of 1e-20: the plane normal survives, the edge products
    // underflow to 0 and would pass every range test as NaN.
    const Triangle tiny = {{{0, 0, 0}, {1e-20f, 0, 0}, {0, 1e-20f, 0}}};
    EXPECT_EQ(RayHitsTriangle(tiny, {5, 5, 1}, {5, 5, 0}), 0.0f);
}

TEST(TriangleHitsBox, SeparatesByEveryKindOfAxis) {
    const Vec3 h1 = {0.5f, 0, 0}, h2 = {0, 0.5f, 0}, h3 = {0, 0, 0.5f};
    // Centred on a corner of the triangle.
    EXPECT_EQ(TriangleHitsBox({2, 0, 0}, h1, h2, h3, kFloor.v[0], kFloor.v[1], kFloor.v[2]), 1);
    // Above the middle, clear of the plane: separated by the face normal.
    EXPECT_EQ(TriangleHitsBox({0.5f, 0.5f, 0.6f}, h1, h2, h3, kFloor.v[0], kFloor.v[1], kFloor.v[2]), 0);
    // Touching the plane from above: touching intervals do not separate.
    EXPECT_EQ(TriangleHitsBox({0.5f, 0.5f, 0.5f}, h1, h2, h3, kFloor.v[0], kFloor.v[1], kFloor.v[2]), 1);
    // Beyond the hypotenuse: only an edge cross product separates.
    EXPECT_EQ(TriangleHitsBox({1.6f, 1.6f, 0}, h1, h2, h3, kFloor.v[0], kFloor.v[1], kFloor.v[2]), 0);
    // Off to the side along x: separated by a half-axis.
    EXPECT_EQ(TriangleHitsBox({3, 0, 0}, h1, h2, h3, kFloor.v[0], kFloor.v[1], kFloor.v[2]), 0);
}

TEST(TriangleHitsBox, NaNBoxesAndTrianglesHitNothing) {
    const Vec3 h1 = {0.5f, 0, 0}, h2 = {0, 0.5f, 0}, h3 = {0, 0, 0.5f};
    EXPECT_EQ(TriangleHitsBox({kNaN, 0, 0}, h1, h2, h3, kFloor.v[0], kFloor.v[1], kFloor.v[2]), 0);
    EXPECT_EQ(TriangleHitsBox({0, 0, 0}, {kNaN, 0, 0}, h2, h3, kFloor.v[0], kFloor.v[1], kFloor.v[2]), 0);
    EXPECT_EQ(TriangleHitsBox({0, 0, 0}, h1, h2, h3, {kNaN, 0, 0}, kFloor.v[1], kFloor.v[2]), 0);
}

TEST(SphereHitsTriangle, HitsThroughTheFaceTheEdgesAndTheCorners) {
    // Centre above the inside, closer than the radius.
    EXPECT_EQ(SphereHitsTriangle(kFloor.v, {0.5f, 0.5f, 0.5f}, 3, 1), 1);
    // Centre exactly one radius above: not a hit.
    EXPECT_EQ(SphereHitsTriangle(kFloor.v, {0.5f, 0.5f, 1}, 3, 1), 0);
    // In the plane just outside the hypotenuse, closer than r to it.
    EXPECT_EQ(SphereHitsTriangle(kFloor.v, {1.2f, 1.2f, 0}, 3, 0.5f), 1);
    // Beyond the far corner: only the corner is near.
    EXPECT_EQ(SphereHitsTriangle(kFloor.v, {2.3f, -0.1f, 0.1f}, 3, 0.4f), 1);
    EXPECT_EQ(SphereHitsTriangle(kFloor.v, {2.5f, -0.5f, 0.1f}, 3, 0.4f), 0);
    EXPECT_EQ(SphereHitsTriangle(kFloor.v, {0.5f, 0.5f, kNaN}, 3, 1), 0);
    EXPECT_EQ(SphereHitsTriangle(kFloor.v, {0.5f, 0.5f, 0.5f}, 3, kNaN), 0);
}

TEST(PointInPolygon, NeedsTheAnglesToCloseTheCircle) {
    EXPECT_EQ(PointInPolygon({0.5f, 0.5f, 0}, kFloor.v, 3), 1);
    EXPECT_EQ(PointInPolygon({0.5f, 0.5f, 0.01f}, kFloor.v, 3), 1);  // slightly off the plane
    EXPECT_EQ(PointInPolygon({1.5f, 1.5f, 0}, kFloor.v, 3), 0);
    EXPECT_EQ(PointInPolygon({0, 0, 0}, kFloor.v, 3), 0);  // at a corner: its angles are skipped
    EXPECT_EQ(PointInPolygon({0.5f, 0.5f, 0}, kFloor.v, 0), 0);
}

TEST(NearestPointOnEdge, ClampsToTheEndsAndKeepsTheFirstOfAPointEdge) {
    const Vec3 a = {0, 0, 0}, b = {2, 0, 0};
    const Vec3 middle = NearestPointOnEdge(a, b, {1, 5, 0});
    EXPECT_FLOAT_EQ(middle.x, 1);
    EXPECT_FLOAT_EQ(middle.y, 0);
    EXPECT_FLOAT_EQ(NearestPointOnEdge(a, b, {-3, 1, 0}).x, 0);
    EXPECT_FLOAT_EQ(NearestPointOnEdge(a, b, {7, 1, 0}).x, 2);
    const Vec3 point = NearestPointOnEdge({1, 1, 1}, {1, 1, 1.000000001f}, {5, 5, 5});
    EXPECT_FLOAT_EQ(point.x, 1);
}

TEST(SpherePlaneSide, TellsCuttingFromAboveAndBelow) {
    const Vec3 up = {0, 0, 1}, ground = {0, 0, 0};
    EXPECT_EQ(SpherePlaneSide({0, 0, 0.5f}, up, ground, 1).side, 1);
    EXPECT_EQ(SpherePlaneSide({0, 0, 3}, up, ground, 1).side, 2);
    EXPECT_FLOAT_EQ(SpherePlaneSide({0, 0, 3}, up, ground, 1).distance, 3);
    EXPECT_EQ(SpherePlaneSide({0, 0, 1}, up, ground, 1).side, 0);  // distance equal to the radius
    EXPECT_EQ(SpherePlaneSide({0, 0, -3}, up, ground, 1).side, 0);
}

TEST(SphereTouchesEdges, MeasuresToTheNearestEdgePoint) {
    EXPECT_EQ(SphereTouchesEdges({1, -0.5f, 0}, kFloor.v, 3, 0.6f), 1);
    EXPECT_EQ(SphereTouchesEdges({1, -0.5f, 0}, kFloor.v, 3, 0.4f), 0);
    EXPECT_EQ(SphereTouchesEdges({1, -0.5f, 0}, kFloor.v, 0, 9), 0);
}

TEST(SegmentHitsPolygon, NeedsEndsOnBothSidesAndACrossingInside) {
    EXPECT_EQ(SegmentHitsPolygon(kFloor.v, {0.5f, 0.5f, 1}, {0.5f, 0.5f, -1}, 3), 1);
    EXPECT_EQ(SegmentHitsPolygon(kFloor.v, {0.5f, 0.5f, 1}, {0.5f, 0.5f, 0.5f}, 3), 0);  // one side
    EXPECT_EQ(SegmentHitsPolygon(kFloor.v, {1.5f, 1.5f, 1}, {1.5f, 1.5f, -1}, 3), 0);    // outside
    const Vec3 crossing = SegmentPlanePoint({0, 0, 1}, {1, 1, 2}, {1, 1, -2}, 0);
    EXPECT_FLOAT_EQ(crossing.z, 0);
    const Vec3 parallel = SegmentPlanePoint({0, 0, 1}, {1, 1, 2}, {2, 1, 2}, 0);
    EXPECT_FLOAT_EQ(parallel.x, 1);
}

TEST(TriangleInCone, FindsCornersEdgesAndPiercedFaces) {
    const Vec3 down = {0, 0, -1};
    const float cos10 = std::cos(10.0f * 0.017453292f);
    // A corner straight below the apex.
    EXPECT_EQ(TriangleInCone(down, {0, 0, 5}, cos10, kFloor), 1);
    // The axis pierces a large face whose corners all lie outside the cone.
    const Triangle big = {{{-10, -10, 0}, {10, -10, 0}, {0, 10, 0}}};
    EXPECT_EQ(TriangleInCone(down, {0, 0, 5}, cos10, big), 1);
    // An edge passes through the cone between two corners outside it.
    const Triangle edge = {{{-10, 0, 0}, {10, 0, 0}, {0, -20, 0}}};
    EXPECT_EQ(TriangleInCone(down, {0, 0.2f, 5}, cos10, edge), 1);
    // Off to the side.
    EXPECT_EQ(TriangleInCone(down, {20, 20, 5}, cos10, kFloor), 0);
    // Behind the apex, where the backward cone would hold it.
    EXPECT_EQ(TriangleInCone({0, 0, 1}, {0.5f, 0.5f, 5}, cos10, kFloor), 0);
    EXPECT_EQ(TriangleInCone(down, {kNaN, 0, 5}, cos10, kFloor), 0);
}

}  // namespace
