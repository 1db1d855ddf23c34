// The collision commands against the script-made unit cube (corners at
// +-0.5), with answers worked out by hand.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "SceneTestSupport.h"
#include "core/NumberArray.h"
#include "scene3d/ObjectCollisionCommands.h"
#include "scene3d/TransformCommands.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One row of the table: a name for the test's label, a step that sets the transform after the cube
// is loaded, the query to run, and the answer worked out by hand.
struct QueryCase {
    const char* name;
    std::function<void()> place;  // the transform the object stands under
    std::function<double()> ask;  // the query, on slot 1
    double expected;
};

// Lets googletest print a failing case by its name alone; the std::function members have nothing
// useful to print.
void PrintTo(const QueryCase& c, std::ostream* os) { *os << c.name; }

// The placement for cases that query the cube just as it loaded, with no transform set.
void AsLoaded() {}
// A ray query on slot 1, frame 0: start (sx, sy, sz), direction (dx, dy, dz).
double Ray(double sx, double sy, double sz, double dx, double dy, double dz) {
    return ObjectRayCommand(1, 0, sx, sy, sz, dx, dy, dz);
}

class CollisionQueryTest : public SceneTest, public ::testing::WithParamInterface<QueryCase> {};

// Every case starts from a fresh cube in slot 1 and then sets its own transform, so no placement
// carries over into the next case. Comparing as floats allows small rounding, as in 5 - sqrt(0.5)
// for the rotated cube.
TEST_P(CollisionQueryTest, AnswersAsWorkedOutByHand) {
    ASSERT_EQ(Load(BinaryCubePath(), 1), 1);
    GetParam().place();
    EXPECT_FLOAT_EQ(static_cast<float>(GetParam().ask()), static_cast<float>(GetParam().expected));
}

// Cases are named after their name field. In the sphere rows the centre is (0, 0, 1.4) with radius
// 1: it lies 0.9 from the top face at z = 0.5 and hits, while at 1.5 it is exactly 1 away and
// misses. The ray from (0.1, 0.2, 0) along +x meets the face at x = 0.5 after 0.4.
INSTANTIATE_TEST_SUITE_P(
    UnitCube, CollisionQueryTest,
    ::testing::Values(
        // Rays: the distance to the nearest face ahead, else minus the
        // nearest behind.
        QueryCase{"RayFromOutsideMeetsTheNearFace", AsLoaded, [] { return Ray(0, 0, 5, 0, 0, -1); }, 4.5},
        QueryCase{"RayDirectionIsNormalised", AsLoaded, [] { return Ray(0, 0, 5, 0, 0, -7); }, 4.5},
        QueryCase{"RayFromInsideMeetsTheFaceAhead", AsLoaded, [] { return Ray(0.1, 0.2, 0, 1, 0, 0); }, 0.4},
        QueryCase{"RayPointingAwayGivesTheNegativeDistanceBehind", AsLoaded, [] { return Ray(0, 0, 5, 0, 0, 1); },
                  -4.5},
        QueryCase{"RayPassingBesideMisses", AsLoaded, [] { return Ray(2, 0, 5, 0, 0, -1); }, 0},
        QueryCase{"RayThroughTranslatedObject", [] { SetTranslationCommand(3, 0, 0); },
                  [] { return Ray(3, 0.25, 5, 0, 0, -1); }, 4.5},
        QueryCase{"RayBesideTranslatedObjectMisses", [] { SetTranslationCommand(3, 0, 0); },
                  [] { return Ray(0, 0, 5, 0, 0, -1); }, 0},
        // The rigid inverse keeps a scale: the start (0, 0, 5) lands at
        // (0, 0, 10), one step of the ray is 2 long, and the face at 0.5 is
        // (10 - 0.5) / 2 steps away.
        QueryCase{"RayAgainstScaledObjectWorksInTheScaledSpace", [] { SetScaleCommand(2, 2, 2); },
                  [] { return Ray(0, 0, 5, 0, 0, -1); }, 4.75},
        QueryCase{"RayThroughRotatedObject", [] { AddRotationCommand(45, 0, 1, 0); },
                  [] { return Ray(0, 0, 5, 0, 0, -1); }, 5 - std::sqrt(0.5)},
        QueryCase{"RayOfAFrameOutsideTheFramesMisses", AsLoaded,
                  [] { return ObjectRayCommand(1, 1, 0, 0, 5, 0, 0, -1); }, 0},
        QueryCase{"RayOfANegativeFrameMisses", AsLoaded, [] { return ObjectRayCommand(1, -1, 0, 0, 5, 0, 0, -1); },
                  0},
        QueryCase{"RayOfAnEmptySlotMisses", AsLoaded, [] { return ObjectRayCommand(2, 0, 0, 0, 5, 0, 0, -1); }, 0},
        QueryCase{"RayOfASlotOutsideTheTableMisses", AsLoaded,
                  [] { return ObjectRayCommand(5000, 0, 0, 0, 5, 0, 0, -1); }, 0},
        // Spheres.
        QueryCase{"SphereReachingTheTopFaceHits", AsLoaded, [] { return ObjectSphereCommand(1, 0, 1, 0, 0, 1.4); },
                  1},
        QueryCase{"SphereExactlyOneRadiusAboveMisses", AsLoaded,
                  [] { return ObjectSphereCommand(1, 0, 1, 0, 0, 1.5); }, 0},
        QueryCase{"SphereFarAwayMisses", AsLoaded, [] { return ObjectSphereCommand(1, 0, 1, 0, 0, 3); }, 0},
        QueryCase{"SphereAtACornerHitsThroughTheEdges", AsLoaded,
                  [] { return ObjectSphereCommand(1, 0, 0.2, 0.6, 0.6, 0.6); }, 1},
        QueryCase{"SphereInsideTheCubeHitsNoFace", AsLoaded, [] { return ObjectSphereCommand(1, 0, 0.1, 0, 0, 0); },
                  0},
        QueryCase{"SphereAroundTheFirstVertexHitsAtOnce", AsLoaded,
                  [] { return ObjectSphereCommand(1, 0, 0.01, -0.5, -0.5, 0.5); }, 1},
        QueryCase{"SphereOnATranslatedObject", [] { SetTranslationCommand(0, 10, 0); },
                  [] { return ObjectSphereCommand(1, 0, 1, 0, 10, 1.4); }, 1},
        QueryCase{"NaNSphereHitsNothing", AsLoaded, [] { return ObjectSphereCommand(1, 0, kNaN, 0, 0, 0.5); }, 0},
        // Upright boxes: width along x and z, height along y.
        QueryCase{"BoxOverlappingTheTopHits", AsLoaded, [] { return ObjectBoxCommand(1, 0, 0, 0, 0.9, 1, 1); }, 1},
        QueryCase{"BoxTouchingTheTopHits", AsLoaded, [] { return ObjectBoxCommand(1, 0, 0, 0, 1.0, 1, 1); }, 1},
        QueryCase{"BoxClearOfTheTopMisses", AsLoaded, [] { return ObjectBoxCommand(1, 0, 0, 0, 1.1, 1, 1); }, 0},
        QueryCase{"TallBoxReachesAlongY", AsLoaded, [] { return ObjectBoxCommand(1, 0, 0, 1.9, 0, 1, 4); }, 1},
        // The early test adds squares: 4.5 + 0.75 < 2.4^2 rejects a box
        // that reaches the cube.
        QueryCase{"EarlyTestRejectsATallBoxThatReaches", AsLoaded,
                  [] { return ObjectBoxCommand(1, 0, 0, 2.4, 0, 1, 4); }, 0},
        QueryCase{"WideBoxReachesAlongX", AsLoaded, [] { return ObjectBoxCommand(1, 0, 2.4, 0, 0, 4, 1); }, 1},
        QueryCase{"BoxBesideTranslatedObjectMisses", [] { SetTranslationCommand(-5, 0, 0); },
                  [] { return ObjectBoxCommand(1, 0, 0, 0, 0, 1, 1); }, 0},
        QueryCase{"NaNBoxHitsNothing", AsLoaded, [] { return ObjectBoxCommand(1, 0, kNaN, 0, 0, 1, 1); }, 0},
        // Faces.
        QueryCase{"FaceCountOfTheCube", AsLoaded, [] { return CountObjectFacesCommand(1); }, 12},
        QueryCase{"FaceCountOfAnEmptySlot", AsLoaded, [] { return CountObjectFacesCommand(0); }, 0}),
    [](const ::testing::TestParamInfo<QueryCase>& info) { return std::string(info.param.name); });

using FaceQueryTest = SceneTest;

TEST_F(FaceQueryTest, CopiesTheThreeVerticesOfAFaceAndZeroesOutsideTheFaces) {
    ASSERT_EQ(Load(BinaryCubePath(), 1), 1);
    NumberArray face;
    // Slot 1, frame 0, face 1.
    GetObjectFaceCommand(1, 0, 1, face);  // the second triangle of the +z face
    EXPECT_EQ(face.shape.size0, 3);
    // Each of the three rows holds the 9 numbers kept for one vertex of the face.
    EXPECT_EQ(face.shape.size1, 9);
    const double expected[3][9] = {{-0.5, -0.5, 0.5, 0, 0, 0x0000FF, 0, 0, 1},
                                   {0.5, 0.5, 0.5, 1, -1, 0x0000FF, 0, 0, 1},
                                   {0.5, -0.5, 0.5, 1, 0, 0x0000FF, 0, 0, 1}};
    for (int v = 0; v < 3; ++v)
        for (int j = 0; j < 9; ++j) EXPECT_EQ(*face.At(v, j), expected[v][j]) << v << ", " << j;
    // Face 12 is one past the last of the cube's 12 faces, and -1, NaN and 1e300 are not face
    // numbers either; each leaves the whole 3 x 9 array zeroed.
    for (double number : {12.0, -1.0, kNaN, 1e300}) {
        GetObjectFaceCommand(1, 0, number, face);
        for (int v = 0; v < 3; ++v)
            for (int j = 0; j < 9; ++j) EXPECT_EQ(*face.At(v, j), 0) << number;
    }
    // The cube has only frame 0, so frame 5 gives zeroes too.
    GetObjectFaceCommand(1, 5, 0, face);  // a frame the mesh does not have
    EXPECT_EQ(*face.At(0, 0), 0);
}

// The same last argument, 10, is passed each time: looking down -z from above the cube sees it,
// looking up +z from the same point does not, and looking down from 5 to the side also misses.
TEST_F(FaceQueryTest, ViewConeSeesTheCubeAheadOnly) {
    ASSERT_EQ(Load(BinaryCubePath(), 1), 1);
    EXPECT_EQ(scene_.ObjectInViewCone(1, 0, {0, 0, 5}, {0, 0, -1}, 10), 1.0f);
    EXPECT_EQ(scene_.ObjectInViewCone(1, 0, {0, 0, 5}, {0, 0, 1}, 10), 0.0f);
    EXPECT_EQ(scene_.ObjectInViewCone(1, 0, {5, 0, 5}, {0, 0, -1}, 10), 0.0f);
}

TEST_F(FaceQueryTest, RayAcrossTwoMeshesTakesTheNearestAheadElseTheNearestBehind) {
    // A scene slot of two cubes: one 5 ahead of the start, one 2 behind it.
    ASSERT_EQ(Load(BinaryCubePath(), 1), 1);
    // The slot gets a second mesh, a copy of the cube with every vertex moved 7.5 up, so it spans
    // z from 7 to 8.
    ObjectSlot& slot = scene_.slots[1];
    slot.SetMeshCount(2);
    slot.meshes[1] = slot.meshes[0];
    for (MeshVertex& v : slot.meshes[1].frames[0].triangles) v.z += 7.5f;
    // Recomputed so the copy's bounds follow its moved vertices rather than the ones it was copied
    // with.
    slot.meshes[1].ComputeBounds();
    // From z = 5.5 going down, the first cube's top face at 0.5 lies 5 ahead; the second cube lies
    // only behind.
    EXPECT_FLOAT_EQ(ObjectRayCommand(1, 0, 0, 0, 5.5, 0, 0, -1), 5);
    // From z = 10.5 going up, nothing lies ahead, so the answer is minus the nearest face behind:
    // the second cube's top at 8, 2.5 back.
    EXPECT_FLOAT_EQ(ObjectRayCommand(1, 0, 0, 0, 10.5, 0, 0, 1), -2.5);
    // The count adds up both meshes: 12 faces each.
    EXPECT_EQ(CountObjectFacesCommand(1), 24);
}

}  // namespace
