// Relative paths in the board's settings are taken from the folder the
// program was started in, though the program moves into its own folder
// (the built program's, here) once it runs.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "support/TestSupport.h"

namespace {

using testsupport::FileExists;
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

}  // namespace
