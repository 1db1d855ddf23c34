// The transform stack, the camera and 3D mode of the scene object.
#include <gtest/gtest.h>

#include <cmath>

#include "SceneTestSupport.h"
#include "core/NumberArray.h"
#include "core/Services.h"
#include "gl/RenderContext.h"
#include "scene3d/Rainbows3D.h"
#include "scene3d/TransformCommands.h"

namespace {

class TransformStackTest : public SceneTest {
protected:
    // The point p through the current level's composed matrix.
    Vec3 Placed(Vec3 p) {
        // The composed matrix is read straight from the level, so it is composed first.
        scene_.ComposeTransform();
        return scene_.CurrentLevel().composed.TransformPoint(p);
    }
};

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-6) << "x";
    EXPECT_NEAR(actual.y, expected.y, 1e-6) << "y";
    EXPECT_NEAR(actual.z, expected.z, 1e-6) << "z";
}

TEST_F(TransformStackTest, TranslationFillsTheLastColumn) {
    SetTranslationCommand(1, 2, 3);
    scene_.ComposeTransform();
    const float* m = scene_.CurrentLevel().composed.m;
    // The translation sits at indices 12, 13 and 14, the last column in column-major order.
    EXPECT_EQ(m[12], 1);
    EXPECT_EQ(m[13], 2);
    EXPECT_EQ(m[14], 3);
}

TEST_F(TransformStackTest, AxisRotationsTakeTheSignOfTheAxisWhateverItsLength) {
    for (float z : {1.0f, -1.0f, 0.00005f}) {
        // PopLevel resets the bottom level, so each axis starts from a fresh level.
        scene_.PopLevel();
        AddRotationCommand(90, 0, 0, z);
        scene_.ComposeTransform();
        const float* m = scene_.CurrentLevel().composed.m;
        // The comparisons are exact, so the expected values are built in float with the same
        // degree factor; an axis of 0.00005 must give the same turn as 1.
        const float c = std::cos(90.0f * 0.017453292f), s = std::sin(90.0f * 0.017453292f) * (z > 0 ? 1 : -1);
        EXPECT_EQ(m[0], c) << z;
        EXPECT_EQ(m[1], s) << z;
        EXPECT_EQ(m[4], -s) << z;
        EXPECT_EQ(m[5], c) << z;
    }
}

TEST_F(TransformStackTest, RotationsApplyInTheOrderAppendedThenTheTranslation) {
    AddRotationCommand(90, 0, 0, 1);
    AddRotationCommand(90, 1, 0, 0);
    // A 90 degree turn about z takes (1, 0, 0) to (0, 1, 0), and the turn about x then takes it to
    // (0, 0, 1).
    ExpectNear(Placed({1, 0, 0}), {0, 0, 1});

    SetTranslationCommand(1, 2, 3);
    AddRotationCommand(90, 0, 0, 1);
    // (1, 0, 0) turns to (0, 1, 0) and then moves by (1, 2, 3) to (1, 3, 3).
    ExpectNear(Placed({1, 0, 0}), {1, 3, 3});
}

TEST_F(TransformStackTest, AppendedMatricesComposeLeftToRight) {
    NumberArray m1, m2;
    m1.Dim(16);
    m2.Dim(16);
    // M1 doubles x; M2 moves by (1, 0, 0): M1 x M2 takes (1, 0, 0) to (4, 0, 0).
    const double identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // Index 12 of m2 is the x translation in the same column-major layout.
    for (int i = 0; i < 16; ++i) *m1.At(i) = *m2.At(i) = identity[i];
    *m1.At(0) = 2;
    *m2.At(12) = 1;
    AddMatrixCommand(m1);
    AddMatrixCommand(m2);
    ExpectNear(Placed({1, 0, 0}), {4, 0, 0});
}

TEST_F(TransformStackTest, MatrixArraysOfAnyOtherShapeChangeNothing) {
    NumberArray fifteen, seventeen, square;
    fifteen.Dim(15);
    seventeen.Dim(17);
    square.Dim(16, 2);
    AddMatrixCommand(fifteen);
    AddMatrixCommand(seventeen);
    AddMatrixCommand(square);
    // matrixCount of 0 and clean of 1 show that none of the three arrays touched the level.
    EXPECT_EQ(scene_.CurrentLevel().matrixCount, 0);
    EXPECT_EQ(scene_.CurrentLevel().clean, 1);
}

TEST_F(TransformStackTest, NearZeroAxesTurnNothingAndDiagonalsTurnAboutTheNormalisedAxis) {
    AddRotationCommand(90, 0.00005, 0.00005, 0.00005);
    ExpectNear(Placed({1, 2, 3}), {1, 2, 3});
    scene_.PopLevel();
    AddRotationCommand(180, 1, 1, 0);
    // A half turn about the unit axis n = (1, 1, 0)/sqrt 2 takes v to 2(n.v)n - v = (1, 1, 0) -
    // (1, 0, 0) = (0, 1, 0).
    ExpectNear(Placed({1, 0, 0}), {0, 1, 0});
}

TEST_F(TransformStackTest, TheSeventeenthRotationIsDroppedButMarksTheLevelChanged) {
    for (int i = 0; i < 16; ++i) AddRotationCommand(1, 0, 0, 1);
    // Composing after sixteen rotations leaves the level composed, so clean reading 0 afterwards
    // can come only from the dropped call.
    scene_.ComposeTransform();
    AddRotationCommand(1, 0, 0, 1);
    EXPECT_EQ(scene_.CurrentLevel().rotationCount, 16);
    EXPECT_EQ(scene_.CurrentLevel().clean, 0);
}

TEST_F(TransformStackTest, PushKeepsTheParentsMatrixAndPopAtTheBottomResets) {
    SetTranslationCommand(5, 0, 0);
    PushTransformCommand();
    EXPECT_EQ(scene_.currentLevel, 1);
    ExpectNear(Placed({0, 0, 0}), {5, 0, 0});
    SetScaleCommand(2, 2, 2);  // restarts from the parent, keeps the translation 0
    // (1, 0, 0) scaled by 2 gives (2, 0, 0), and the parent's move by 5 gives (7, 0, 0).
    ExpectNear(Placed({1, 0, 0}), {7, 0, 0});
    PopTransformCommand();
    // The first pop returns to level 0; the second, at the bottom, resets that level to the
    // identity.
    PopTransformCommand();
    EXPECT_EQ(scene_.currentLevel, 0);
    ExpectNear(Placed({1, 0, 0}), {1, 0, 0});
}

TEST_F(TransformStackTest, PushAtTheTopLevelIsIgnored) {
    for (int i = 0; i < 20; ++i) PushTransformCommand();
    // Pushes stop at level 15, giving sixteen levels in all.
    EXPECT_EQ(scene_.currentLevel, 15);
}

TEST_F(TransformStackTest, RestartsDropRotationsButKeepTheOtherComponent) {
    AddRotationCommand(90, 0, 0, 1);
    SetTranslationCommand(1, 0, 0);
    EXPECT_EQ(scene_.CurrentLevel().rotationCount, 0);
    SetScaleCommand(3, 3, 3);
    // The scale of 3 keeps the translation: (1, 0, 0) becomes (3, 0, 0) and then (4, 0, 0).
    ExpectNear(Placed({1, 0, 0}), {4, 0, 0});
}

TEST_F(TransformStackTest, ComposingAgainWithoutARestartMultipliesEverythingOnceMore) {
    SetTranslationCommand(1, 0, 0);
    scene_.ComposeTransform();
    AddRotationCommand(0, 0, 0, 1);
    // The translation is multiplied in a second time.
    ExpectNear(Placed({0, 0, 0}), {2, 0, 0});
}

TEST_F(TransformStackTest, Begin3DStoresTheTangentOfTheWidenedAngleAndResets) {
    scene_.Begin3D(1, 100, 90);
    // 90 degrees gives the tangent of 1.5533431 radians rather than of a right angle, and 40
    // degrees is widened to 45.
    EXPECT_FLOAT_EQ(scene_.viewTangent, static_cast<float>(std::tan(static_cast<double>(1.5533431f))));
    scene_.Begin3D(1, 100, 40);
    EXPECT_FLOAT_EQ(scene_.viewTangent, static_cast<float>(std::tan(static_cast<double>(45.0f * 0.017453292f))));
    // Begin3D also resets the camera's up vector, the stack level, depth testing and the
    // pipeline's culling.
    EXPECT_EQ(scene_.cameraUp[1], 1);
    EXPECT_EQ(scene_.currentLevel, 0);
    EXPECT_EQ(g_renderContext.depthTestEnabled, 1);
    EXPECT_EQ(g_renderContext.pipeline.cullMode, 0);
}

TEST_F(TransformStackTest, CullModesSelectThePipelinesCulling) {
    scene_.SetCullMode(-1);
    EXPECT_EQ(g_renderContext.pipeline.cullMode, 2);  // front faces (0x404)
    scene_.SetCullMode(1);
    EXPECT_EQ(g_renderContext.pipeline.cullMode, 1);  // back faces (0x405)
    // A mode of 2 is stored as given, but the pipeline gets 1, as it does for mode 1.
    scene_.SetCullMode(2);
    EXPECT_EQ(scene_.cullMode, 2);
    EXPECT_EQ(g_renderContext.pipeline.cullMode, 1);
}

}  // namespace
