// Relative paths in the board's settings are taken from the folder the
// program was started in, though the program moves into its own folder
// (the built program's, here) once it runs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "support/TestSupport.h"

namespace {

using testsupport::FileExists;
using testsupport::ReadFile;
using testsupport::TempDir;

struct PathsCase {
    const char* name;
    bool relativeScript;
    bool relativeCapture;
};

TEST(RelativeSettingPaths, AnInputScriptAndACaptureFolderAreFoundWhereTheProgramWasStarted) {
    const PathsCase cases[] = {
        {"relative script", true, false},
        {"relative capture folder", false, true},
    };
    for (const PathsCase& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir start;
        ASSERT_EQ(mkdir(start.File("session").c_str(), 0755), 0);
        // The exit combination held from frame 10: the run ends there when
        // the script is played, and at frame 600 (GP2X_SIM_FRAMES) when not.
        testsupport::WriteFile(start.File("session/quit.txt"), "frame 10: buttons VOL+,VOL-\n");
        const std::string script = c.relativeScript ? "session/quit.txt" : start.File("session/quit.txt");
        const std::string capture = c.relativeCapture ? "frames" : start.File("frames");
        const testsupport::ProcessResult r =
            testsupport::RunProcess(GP2X_PROGRAM_PATH, {},
                                    {{"GP2X_SIM_VIDEO", "headless"},
                                     {"GP2X_SIM_CLOCK", "virtual"},
                                     {"SDL_AUDIODRIVER", "dummy"},
                                     {"GP2X_SIM_INPUT", script},
                                     {"GP2X_SIM_CAPTURE", capture},
                                     {"GP2X_SIM_CAPTURE_FRAMES", "10,599"},
                                     {"GP2X_SIM_FRAMES", "600"}},
                                    start.Path());
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_TRUE(FileExists(start.File("frames/frame-000010.png"))) << r.output;
        EXPECT_FALSE(FileExists(start.File("frames/frame-000599.png"))) << "the script was not played\n" << r.output;
        EXPECT_EQ(r.output.find("GP2X_SIM_"), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("input script"), std::string::npos) << r.output;
    }
}

// The board's root folder ("board", relative) holds etc/pointercal, which
// sends every touch to the screen's corner: the stylus on the deck button
// then changes nothing, where without the file it shows the 53-card deck.
TEST(RelativeSettingPaths, ABoardRootIsFoundWhereTheProgramWasStarted) {
    std::string frames[2];
    for (const bool calibrated : {true, false}) {
        SCOPED_TRACE(calibrated ? "with a calibration file" : "without one");
        TempDir start;
        ASSERT_EQ(mkdir(start.File("board").c_str(), 0755), 0);
        ASSERT_EQ(mkdir(start.File("board/etc").c_str(), 0755), 0);
        if (calibrated) testsupport::WriteFile(start.File("board/etc/pointercal"), "0 0 0 0 0 0 65536\n");
        // A on the title chooses touch control; the deck button is at (205, 65).
        testsupport::WriteFile(start.File("touch.txt"), "frame 5: buttons A\nframe 6: buttons\n"
                                                        "frame 50: touch 205 65\nframe 53: release\n");
        const testsupport::ProcessResult r =
            testsupport::RunProcess(GP2X_PROGRAM_PATH, {},
                                    {{"GP2X_SIM_VIDEO", "headless"},
                                     {"GP2X_SIM_CLOCK", "virtual"},
                                     {"SDL_AUDIODRIVER", "dummy"},
                                     {"GP2X_SIM_INPUT", start.File("touch.txt")},
                                     {"GP2X_SIM_CAPTURE", start.File("frames")},
                                     {"GP2X_SIM_CAPTURE_FRAMES", "65"},
                                     {"GP2X_SIM_ROOT", "board"},
                                     {"GP2X_SIM_FRAMES", "70"}},
                                    start.Path());
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(r.output.find("GP2X_SIM_"), std::string::npos) << r.output;
        frames[calibrated ? 0 : 1] = ReadFile(start.File("frames/frame-000065.png"));
        ASSERT_FALSE(frames[calibrated ? 0 : 1].empty());
    }
    EXPECT_TRUE(frames[0] != frames[1]) << "the calibration file under the relative root was not read";
}

}  // namespace
