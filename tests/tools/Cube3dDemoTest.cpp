// The spinning-cube demo run headless on the virtual clock: its printed
// answers and its captured frames.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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
    // The demo writes cube.kmd beside itself, so it runs from a copy of
    // itself and the font beside it in a temporary folder, not from the
    // build's demos folder.
    static const testsupport::ProcessResult& Run() {
        static testsupport::TempDir frames;
        static testsupport::TempDir program;
        static const testsupport::ProcessResult result = [] {
            framesPath() = frames.Path();
            programPath() = program.Path();
            const std::filesystem::path built(GP2X_CUBE3D_DEMO_PATH);
            for (const std::filesystem::path& file : {built, built.parent_path() / "smalfont.bmp"}) {
                std::filesystem::copy_file(file, program.File(file.filename().string()));
            }
            const std::map<std::string, std::string> env = {{"GP2X_SIM_CLOCK", "virtual"},
                                                            {"GP2X_SIM_VIDEO", "headless"},
                                                            {"SDL_AUDIODRIVER", "dummy"},
                                                            {"GP2X_SIM_FRAMES", std::to_string(kFrames)},
                                                            {"GP2X_SIM_CAPTURE", frames.Path()},
                                                            {"GP2X_SIM_CAPTURE_FRAMES", "every:10"}};
            return RunProcess(program.File(built.filename().string()), {}, env);
        }();
        return result;
    }
    static std::string& programPath() {
        static std::string path;
        return path;
    }
    static std::string& framesPath() {
        static std::string path;
        return path;
    }

    // The answer printed after "cube demo: QUESTION: " on a line of its own.
    static std::string Answer(const std::string& question) {
        const std::string start = "cube demo: " + question + ": ";
        for (const std::string& line : testsupport::Lines(Run().output))
            if (line.rfind(start, 0) == 0) return line.substr(start.size());
        ADD_FAILURE() << "no line \"" << start << "\" in\n" << Run().output;
        return "";
    }
    static double Number(const std::string& question) { return std::strtod(Answer(question).c_str(), nullptr); }
};

TEST_F(Cube3dDemoTest, PrintsTheCollisionAnswersOfTheCubeItSavedAndLoaded) {
    EXPECT_EQ(Answer("object 1 saved as cube.kmd"), "yes");
    EXPECT_EQ(Answer("cube.kmd loaded back into object 2"), "yes");
    EXPECT_TRUE(testsupport::FileExists(programPath() + "/cube.kmd"));
    EXPECT_EQ(Number("triangles in object 2"), 12);
    // The cube's near face, +0.5, quantises to one step (1/255) short.
    EXPECT_NEAR(Number("ray from (0, 0, 5) along -z, distance to the cube ahead"), 4.5, 1.0 / 255 + 1e-6);
    EXPECT_NEAR(Number("ray from (0, 0, 5) along +z, nothing ahead, so minus the distance behind"), -4.5,
                1.0 / 255 + 1e-6);
    EXPECT_EQ(Answer("sphere of radius 1 at (0, 0, 1.4) touches the cube"), "yes");
    EXPECT_EQ(Answer("sphere of radius 1 at (0, 0, 3) touches the cube"), "no");
    EXPECT_EQ(Answer("box of side 1 at (0.9, 0, 0) touches the cube"), "yes");
    EXPECT_EQ(Answer("box of side 1 at (3, 0, 0) touches the cube"), "no");
}

// The runtime's default font ships beside it, so its load is not logged as
// a failed open.
TEST_F(Cube3dDemoTest, FindsTheDefaultFontBesideItself) {
    EXPECT_EQ(Run().output.find("smalfont.bmp"), std::string::npos) << Run().output;
    const std::filesystem::path font = std::filesystem::path(GP2X_CUBE3D_DEMO_PATH).parent_path() / "smalfont.bmp";
    EXPECT_TRUE(testsupport::FileExists(font.string()));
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
