/*
 * Checks the starting state of a scene and of its slot table, slot lookup at the table bounds, the
 * scene flag, the global texture-mode setter, and how an ObjectSlot reserves and clears mesh room.
 * The screen pointer given to the scene is only compared, never drawn to, so these tests need no
 * render context.
 */
#include <gtest/gtest.h>

#include <limits>

#include "scene3d/Rainbows3D.h"
#include "scene3d/Command3DState.h"

namespace {

TEST(Rainbows3D, FreshObjectHas4096EmptySlots) {
    OpenGLRainbows* screen = reinterpret_cast<OpenGLRainbows*>(0x1000);
    Rainbows3D scene(screen);
    EXPECT_EQ(scene.slots.count, 4096);
    // Capacity exceeds the 4096 counted slots. Every reserved slot, counted or not, starts empty,
    // with its texture id list unallocated but set to grow by 128 from a minimum of 512.
    EXPECT_EQ(scene.slots.capacity, 4224);
    EXPECT_EQ(scene.normalsMode, 2);
    EXPECT_EQ(scene.currentLevel, 0);
    EXPECT_EQ(scene.sceneFlag, 0);
    EXPECT_EQ(scene.screen, screen);
    for (int32_t i = 0; i < scene.slots.capacity; ++i) {
        const ObjectSlot& slot = scene.slots[i];
        ASSERT_EQ(slot.used, 0) << i;
        ASSERT_EQ(slot.scene, 0) << i;
        ASSERT_EQ(slot.textureIds.data, nullptr) << i;
        ASSERT_EQ(slot.textureIds.count, 0) << i;
        ASSERT_EQ(slot.textureIds.capacity, 0) << i;
        ASSERT_EQ(slot.textureIds.step, 128) << i;
        ASSERT_EQ(slot.textureIds.minimum, 512) << i;
    }
}

TEST(Rainbows3D, SceneFlagTakesTheValueGiven) {
    Rainbows3D scene(nullptr);
    scene.SetSceneFlag(3);
    EXPECT_EQ(scene.sceneFlag, 3);
    scene.SetSceneFlag(3);
    EXPECT_EQ(scene.sceneFlag, 3);
    scene.SetSceneFlag(0);
    EXPECT_EQ(scene.sceneFlag, 0);
}

TEST(TextureMode, TruncatesTowardZeroAndSaturates) {
    struct Case {
        double mode;
        int32_t stored;
    };
    // Values are truncated toward zero and saturated at the int32 limits, and NaN stores 0.
    const Case cases[] = {{0, 0},           {2.9, 2},
                          {-2.9, -2},       {1e12, 2147483647},
                          {-1e12, -2147483647 - 1}, {std::numeric_limits<double>::quiet_NaN(), 0}};
    for (const Case& c : cases) {
        SetTextureMode(c.mode);
        EXPECT_EQ(g_command3D.textureMode, c.stored) << c.mode;
    }
    // g_command3D is global and shared by other tests, so the mode is reset here.
    SetTextureMode(0);
}

}  // namespace

namespace {

TEST(ObjectSlot, ReservesMeshRoomByTheTableRuleAndClearsToNothing) {
    ObjectSlot slot;
    // The first reservation jumps to the 512 minimum. A request of 512 needs no growth, 600 grows
    // the room to 640, and setting the count never shrinks the room.
    slot.ReserveMeshes(1);
    EXPECT_EQ(slot.meshCapacity, 512);
    EXPECT_EQ(slot.MeshCount(), 0);
    slot.SetMeshCount(2);
    slot.ReserveMeshes(512);
    EXPECT_EQ(slot.meshCapacity, 512);
    EXPECT_EQ(slot.MeshCount(), 2);
    slot.ReserveMeshes(600);
    EXPECT_EQ(slot.meshCapacity, 640);
    slot.textureIds.Reserve(3);
    slot.used = slot.scene = 1;
    // Clear releases the meshes and texture ids and zeroes used and scene.
    slot.Clear();
    EXPECT_EQ(slot.meshCapacity, 0);
    EXPECT_EQ(slot.MeshCount(), 0);
    EXPECT_EQ(slot.textureIds.data, nullptr);
    EXPECT_EQ(slot.used + slot.scene, 0);
    slot.Clear();  // an empty slot stays empty
    EXPECT_EQ(slot.MeshCount(), 0);
}

TEST(Rainbows3D, SlotNumbersOutsideTheTableReachNoSlot) {
    Rainbows3D scene(nullptr);
    // Slot checks numbers against the 4096 counted slots, not the larger capacity.
    EXPECT_EQ(scene.Slot(-1), nullptr);
    EXPECT_EQ(scene.Slot(4096), nullptr);
    EXPECT_EQ(scene.Slot(4095), &scene.slots[4095]);
}

}  // namespace
