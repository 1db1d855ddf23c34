// The spinning-cube demo run headless on the virtual clock: its printed
// answers and its captured frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "gfx2d/RgbaImage.h"
#include "platform/pc/FrameCapture.h"
#include "support/TestSupport.h"

namespace {

using testsupport::RunProcess;

constexpr int kFrames = 30;

class Cube3dDemoTest : public ::testing::Test {
protected:
    static const testsupport::ProcessResult& Run() {
        static testsupport::TempDir frames;
        static const testsupport::ProcessResult result = [] {
            framesPath() = frames.Path();
            const std::map<std::string, std::string> env = {{"GP2X_SIM_CLOCK", "virtual"},
                                                            {"GP2X_SIM_VIDEO", "headless"},
                                                            {"SDL_AUDIODRIVER", "dummy"},
                                                            {"GP2X_SIM_FRAMES", std::to_string(kFrames)},
                                                            {"GP2X_SIM_CAPTURE", frames.Path()},
                                                            {"GP2X_SIM_CAPTURE_FRAMES", "every:10"}};
            return RunProcess(GP2X_CUBE3D_DEMO_PATH, {}, env);
        }();
        return result;
    }
    static std::string& framesPath() {
        static std::string path;
        return path;
    }

    // The number printed after label on a line of its own.
    static double Answer(const std::string& label) {
        for (const std::string& line : testsupport::Lines(Run().output))
            if (line.rfind(label + " ", 0) == 0) return std::strtod(line.c_str() + label.size() + 1, nullptr);
        ADD_FAILURE() << "no line \"" << label << "\" in\n" << Run().output;
        return -1;
    }
};

TEST_F(Cube3dDemoTest, PrintsTheCollisionAnswersOfTheCubeItSavedAndLoaded) {
    EXPECT_EQ(Answer("saved"), 1);
    EXPECT_EQ(Answer("loaded"), 1);
    EXPECT_EQ(Answer("faces"), 12);
    // The cube's near face, +0.5, quantises to one step (1/255) short.
    EXPECT_NEAR(Answer("ray"), 4.5, 1.0 / 255 + 1e-6);
    EXPECT_NEAR(Answer("ray behind"), -4.5, 1.0 / 255 + 1e-6);
    EXPECT_EQ(Answer("sphere touching"), 1);
    EXPECT_EQ(Answer("sphere apart"), 0);
    EXPECT_EQ(Answer("box touching"), 1);
    EXPECT_EQ(Answer("box apart"), 0);
}

TEST_F(Cube3dDemoTest, EndsThroughTheExitCombinationAfterItsFrames) {
    EXPECT_EQ(Run().status, 0) << Run().output;
    for (long n : {10L, 20L, 30L}) {
        RgbaImage frame;
        const std::string path = framesPath() + "/" + platform::CaptureFileName(n);
        EXPECT_EQ(frame.LoadPng(path.c_str(), -1), 1) << path;
        EXPECT_EQ(frame.width(), 320);
        EXPECT_EQ(frame.height(), 240);
    }
    EXPECT_FALSE(testsupport::FileExists(framesPath() + "/" + platform::CaptureFileName(40)));
}

// The cube drawn in the middle of the screen: lit pixels there, none in
// the corners.
TEST_F(Cube3dDemoTest, DrawsTheCubeInTheMiddleOfEveryFrame) {
    ASSERT_EQ(Run().status, 0) << Run().output;
    for (long n : {10L, 20L, 30L}) {
        RgbaImage frame;
        const std::string path = framesPath() + "/" + platform::CaptureFileName(n);
        ASSERT_EQ(frame.LoadPng(path.c_str(), -1), 1) << path;
        const uint8_t* centre = frame.Pixel(160, 120);
        EXPECT_GT(centre[0] + centre[1] + centre[2], 0) << "frame " << n;
        const uint8_t* corner = frame.Pixel(5, 5);
        EXPECT_EQ(corner[0] + corner[1] + corner[2], 0) << "frame " << n;
    }
}

}  // namespace
