// Building objects vertex by vertex through the commands.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "scene3d/ObjectCollisionCommands.h"
#include "scene3d/ObjectCommands.h"

namespace {

using ObjectBuildingTest = SceneTest;

// One face of a cube as a strip of four vertices: the corners of the face
// whose axis is `axis` at side +-0.5, the triangles clockwise seen from
// outside.
void AddFace(int axis, double side, double colour) {
    // Each face is a strip run of its own. side * 2 is +1 or -1, so on a negative face a is
    // mirrored, which reverses the order and keeps the triangles clockwise from outside. Texture
    // coordinates are the corners shifted into 0 .. 1.
    StartStripCommand();
    const double corners[4][2] = {{-0.5, -0.5}, {-0.5, 0.5}, {0.5, -0.5}, {0.5, 0.5}};
    for (int i = 0; i < 4; ++i) {
        const double a = corners[i][0] * side * 2, b = corners[i][1];
        // The face's own axis takes side and the other two take a and b. For axis 2 the point is
        // (a, b, side), for axis 0 it is (side, b, a), and for axis 1 it is (b, side, a).
        const double p[3] = {axis == 0 ? side : (axis == 1 ? b : a), axis == 1 ? side : (axis == 2 ? b : a),
                             axis == 2 ? side : (axis == 0 ? b : a)};
        AddVertexCommand(p[0], p[1], p[2], corners[i][0] + 0.5, corners[i][1] + 0.5, colour);
    }
}

TEST_F(ObjectBuildingTest, BeginThenFinishLeavesAUsedEmptySlot) {
    // Finish sets objectUnderConstruction back to -1 and leaves the slot used with one frameless
    // mesh, even though no vertex was added.
    BeginObjectCommand(5);
    FinishObjectCommand();
    const ObjectSlot& slot = scene_.slots[5];
    EXPECT_EQ(slot.used, 1);
    ASSERT_EQ(slot.MeshCount(), 1);
    EXPECT_TRUE(slot.meshes[0].frames.empty());
    EXPECT_EQ(scene_.objectUnderConstruction, -1);
}

TEST_F(ObjectBuildingTest, TwoVerticesAreQuantisedButMakeNoTriangle) {
    BeginObjectCommand(5);
    AddVertexCommand(0, 0, 0, 0, 0, 0xFF);
    AddVertexCommand(1, 1, 1, 0, 0, 0xFF);
    FinishObjectCommand();
    // Begin puts a strip command first, so two vertices make three packed entries. A strip needs
    // three vertices before it yields a triangle.
    EXPECT_EQ(Frame0(5).packed.size(), 3u);
    EXPECT_TRUE(Frame0(5).triangles.empty());
}

TEST_F(ObjectBuildingTest, VerticesWithoutAnObjectUnderConstructionAreDropped) {
    // Without a Begin, vertices, strip starts and Finish are all ignored, and no slot becomes
    // used.
    AddVertexCommand(0, 0, 0, 0, 0, 0xFF);
    StartStripCommand();
    FinishObjectCommand();
    for (int32_t i = 0; i < Rainbows3D::kSlotCount; ++i) ASSERT_EQ(scene_.slots[i].used, 0);
}

TEST_F(ObjectBuildingTest, ColoursAreTakenUnsignedAndTheTopValuesAreRunCommands) {
    BeginObjectCommand(5);
    // build[0] is Begin's strip command. A negative colour reads as 0, 4294967295 reads as
    // kCommandList, and 1e20 saturates to the same word.
    AddVertexCommand(0, 0, 0, 0, 0, -1);
    AddVertexCommand(0, 0, 0, 0, 0, 4294967295.0);
    AddVertexCommand(0, 0, 0, 0, 0, 1e20);
    const std::vector<MeshVertex>& build = scene_.slots[5].meshes[0].frames[0].build;
    EXPECT_EQ(build[0].word, kCommandStrip);
    EXPECT_EQ(build[1].word, 0u);
    EXPECT_EQ(build[2].word, kCommandList);
    EXPECT_EQ(build[3].word, kCommandList);
}

TEST_F(ObjectBuildingTest, NormalsModeKeepsTheSignOfTheRemainder) {
    // The value is truncated and reduced modulo 3, keeping the sign as C++ does: 4 gives 1, 5
    // gives 2 and -4 gives -1.
    const std::pair<double, int32_t> cases[] = {{4, 1}, {2.9, 2}, {5, 2}, {-1, -1}, {-4, -1}, {0, 0}};
    for (const auto& [value, mode] : cases) {
        SetNormalsMode(value);
        EXPECT_EQ(scene_.normalsMode, mode) << value;
    }
}

TEST_F(ObjectBuildingTest, ASecondBeginMovesTheConstruction) {
    BeginObjectCommand(5);
    AddVertexCommand(0, 0, 0, 0, 0, 0xFF);
    // The second Begin leaves slot 5 unused, with its two build entries still in place, and moves
    // construction to slot 6.
    BeginObjectCommand(6);
    FinishObjectCommand();
    EXPECT_EQ(scene_.slots[5].used, 0);
    EXPECT_EQ(scene_.slots[5].meshes[0].frames[0].build.size(), 2u);
    EXPECT_EQ(scene_.slots[6].used, 1);
}

TEST_F(ObjectBuildingTest, LoadingIntoTheSlotUnderConstructionEndsTheConstruction) {
    BeginObjectCommand(5);
    ASSERT_EQ(Load(BinaryCubePath(), 5), 1);
    // The load ended construction, so this vertex and the Finish change nothing.
    AddVertexCommand(0, 0, 0, 0, 0, 0xFF);
    FinishObjectCommand();
    EXPECT_EQ(CountObjectFacesCommand(5), 12);
}

TEST_F(ObjectBuildingTest, ABuiltCubeHasTwelveFacesTheirColoursAndSmoothedNormals) {
    SetNormalsMode(0);
    BeginObjectCommand(7);
    for (int axis = 0; axis < 3; ++axis) {
        // The positive faces get 0x0000FF, 0x00FF00 and 0xFF0000, and every negative face gets
        // grey. That makes four colours besides the strip command.
        AddFace(axis, 0.5, 0x0000FF << (8 * axis));
        AddFace(axis, -0.5, 0x808080);
    }
    FinishObjectCommand();
    EXPECT_EQ(CountObjectFacesCommand(7), 12);
    const MeshObjectX& mesh = scene_.slots[7].meshes[0];
    EXPECT_EQ(mesh.colours.size(), 5u);  // the strip command and four colours
    // Mode 0 keeps the vertices' own normal: none, table entry 0.
    EXPECT_EQ(mesh.frames[0].packed[1].normal, 0);
    EXPECT_EQ(g_renderContext.lists[mesh.displayLists[0]].hasColor, 1);
    // The largest coordinate, 0.5, quantises to byte 254: one step short.
    EXPECT_NEAR(scene_.ObjectRayDistance(7, 0, {5, 0, 0}, {-1, 0, 0}), 4.5 + 1.0 / 255, 1e-5);

    SetNormalsMode(1);
    BeginObjectCommand(8);
    // Mode 1 smooths the normals, and a face that is all white sets no colour flag.
    AddFace(2, 0.5, 0xFFFFFF);
    FinishObjectCommand();
    const MeshFrame& f = Frame0(8);
    // Wound clockwise seen from +z, the face gets the smoothed normal +z.
    for (const MeshVertex& v : f.triangles) EXPECT_NEAR(v.normalZ, 1.0f, 1e-6);
    EXPECT_EQ(g_renderContext.lists[scene_.slots[8].meshes[0].displayLists[0]].hasColor, 0);
}

TEST_F(ObjectBuildingTest, SlotNumbersOutsideTheTableDoNothing) {
    // 4096 and -1 both lie outside the table. Nothing comes under construction, so the vertex is
    // dropped.
    BeginObjectCommand(4096);
    BeginObjectCommand(-1);
    AddVertexCommand(0, 0, 0, 0, 0, 0xFF);
    FinishObjectCommand();
    EXPECT_EQ(scene_.objectUnderConstruction, -1);
    EXPECT_EQ(CountObjectFacesCommand(-1), 0);
}

}  // namespace
