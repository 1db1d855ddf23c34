// The remaining 3D commands: view values, projections, debug shapes, the
// scene option, the byte table, the stubs, depth clearing and the state of
// the command layer.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "SceneTestSupport.h"
#include "core/NumberArray.h"
#include "core/RuntimeError.h"
#include "gfx2d/Gp2xScreen.h"
#include "scene3d/Command3DState.h"
#include "scene3d/DrawCommands3D.h"
#include "scene3d/SceneCommands.h"
#include "scene3d/TransformCommands.h"
#include "support/DeathTestChild.h"

namespace {

using SceneCommandsTest = SceneTest;

// Both projections take a, b and c as their outputs, yet the test requires 1.5, -2 and 7 to
// survive both calls unchanged.
TEST_F(SceneCommandsTest, ProjectionsLeaveTheirOutputsAlone) {
    double a = 1.5, b = -2, c = 7;
    WorldToScreenCommand(1, 2, 3, a, b, c);
    ScreenToWorldCommand(10, 20, 0.5, a, b, c);
    EXPECT_EQ(a, 1.5);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(c, 7);
}

TEST_F(SceneCommandsTest, DebugLinesAndDotsKeepTheirLastCoordinates) {
    DrawLine3DCommand(1, 2, 3, 4, 5, 6, 0.5, 0xFF);
    DrawDot3DCommand(7, 8, 9, 4.5, -3);
    // line is compared as six floats, the two end points in call order, and dot as three; the
    // trailing arguments of either call are not compared.
    EXPECT_EQ(std::vector<float>(g_debugShapes3D.line, g_debugShapes3D.line + 6),
              (std::vector<float>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(std::vector<float>(g_debugShapes3D.dot, g_debugShapes3D.dot + 3), (std::vector<float>{7, 8, 9}));
}

// Only 0 leaves the option at 0. NaN is listed because it compares unequal to zero, and it must
// set the option just as -0.5 and 2 do.
TEST_F(SceneCommandsTest, SceneOptionIsSetByAnyNumberButZeroAndClearedBy3DMode) {
    const std::pair<double, int> cases[] = {
        {0.0, 0}, {-0.5, 1}, {2, 1}, {std::numeric_limits<double>::quiet_NaN(), 1}};
    for (const auto& [value, option] : cases) {
        SetSceneOption(value);
        EXPECT_EQ(scene_.sceneOption, option) << value;
    }
    Begin3DCommand(1, 100, 60);
    EXPECT_EQ(scene_.sceneOption, 0);
}

TEST_F(SceneCommandsTest, ViewValuesAreStoredAndClearedBy3DMode) {
    SetViewValuesCommand(1.5, -2);
    EXPECT_EQ(scene_.viewValues[0], 1.5f);
    EXPECT_EQ(scene_.viewValues[1], -2.0f);
    Begin3DCommand(1, 100, 60);
    EXPECT_EQ(scene_.viewValues[0], 0.0f);
}

TEST_F(SceneCommandsTest, Sprite3DRestoresTheRememberedCulling) {
    // The command keeps only the sign: 0.5 is stored as 1 here and -3 as -1 below.
    SetCullModeCommand(0.5);
    EXPECT_EQ(scene_.cullMode, 1);
    DrawSprite3DCommand(40000, 0, 0, 0, 1);
    EXPECT_EQ(scene_.cullMode, 1);
    SetCullModeCommand(-3);
    EXPECT_EQ(scene_.cullMode, -1);
    // Begin3DCommand is expected to bring the mode back to 0, and the second sprite must then
    // leave both that mode and the texture of -1 as they are.
    Begin3DCommand(1, 100, 60);
    DrawSprite3DCommand(65536, 0, 0, 0, 1);
    EXPECT_EQ(scene_.cullMode, 0);
    EXPECT_EQ(g_command3D.texture, -1);
}

TEST_F(SceneCommandsTest, TextureCommandsSetTheStateWithoutScreen) {
    // 4.7 truncates to texture 4 and 3.9 to mode 3, while the second texture keeps -2;
    // InitCommand3DGlobals then restores texture -1 and mode 0.
    SetTexture3D(4.7, -2);
    EXPECT_EQ(g_command3D.texture, 4);
    EXPECT_EQ(g_command3D.secondTexture, -2);
    SetTextureMode(3.9);
    EXPECT_EQ(g_command3D.textureMode, 3);
    InitCommand3DGlobals();
    EXPECT_EQ(g_command3D.texture, -1);
    EXPECT_EQ(g_command3D.textureMode, 0);
}

TEST_F(SceneCommandsTest, StubsAnswerAsDocumented) {
    NoOpCommand3D();
    EXPECT_EQ(TwoTextStubCommand3D(3, StringValue("a"), StringValue("b")), 0);
    EXPECT_STREQ(EchoTextCommand3D(StringValue("echo")).CStr(), "echo");
    EXPECT_STREQ(EchoTextCommand3D(StringValue("")).CStr(), "");
}

TEST_F(SceneCommandsTest, ClearDepthFillsTheDisplaysDepthBuffer) {
    std::vector<uint16_t> depth(4 * 3, 5);
    Gp2xScreen& display = g_gp2xScreen;
    uint16_t* savedBuffer = display.depthBuffer;
    const int32_t savedWidth = display.width, savedHeight = display.height;
    display.depthBuffer = depth.data();
    display.width = 4;
    display.height = 3;
    ClearDepthCommand();
    // The display's pointer and size are put back before the test ends, because depth is freed
    // with the test and the global display would otherwise keep pointing into it.
    display.depthBuffer = savedBuffer;
    display.width = savedWidth;
    display.height = savedHeight;
    // All 4 x 3 = 12 entries, preset to 5, must read 0xFFFF.
    EXPECT_EQ(depth, std::vector<uint16_t>(12, 0xFFFF));
}

TEST_F(SceneCommandsTest, ByteTableOfAnArrayNeverDimensionedEndsTheProgram) {
    NumberArray values;
    values.Dim(3);
    *values.At(1) = 0.5;
    *values.At(2) = 1;
    SetByteTableFromArray(values);  // accepted and ignored
    // The child first keeps the parent's exit handlers and static destructors from running, then
    // must exit with status 0 on the never-dimensioned array; the empty pattern accepts any
    // output.
    EXPECT_EXIT(
        {
            testsupport::EndChildBeforeTheParentsExitHandlers();
            NumberArray never;
            SetByteTableFromArray(never);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
