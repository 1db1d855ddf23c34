// Ctrl-C and SIGTERM end the built program through its END path, with or
// without a window.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <thread>

#include "ChildProcess.h"
#include "support/TestSupport.h"

namespace {

using namespace std::chrono_literals;

TEST(Interrupt, AHeadlessRunEndsThroughEndOnCtrlCOrSigterm) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal);
        testsupport::TempDir dir;
        // The title screen, on the real clock, with no end of its own; frame
        // 3 is saved once it is shown.
        testsupport::ChildProcess game(GP2X_PROGRAM_PATH, {},
                                       {{"GP2X_SIM_VIDEO", "headless"},
                                        {"GP2X_SIM_CLOCK", "real"},
                                        {"SDL_AUDIODRIVER", "dummy"},
                                        {"GP2X_SIM_CAPTURE", dir.File("frames")},
                                        {"GP2X_SIM_CAPTURE_FRAMES", "3"}},
                                       GP2X_DATA_DIR, dir.File("game.log"));
        const std::string shown = dir.File("frames/frame-000003.png");
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!testsupport::FileExists(shown) && game.Running() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(20ms);
        ASSERT_TRUE(testsupport::FileExists(shown)) << testsupport::ReadFile(dir.File("game.log"));

        ASSERT_EQ(kill(game.Pid(), signal), 0);
        EXPECT_EQ(game.Wait(60s), 0) << testsupport::ReadFile(dir.File("game.log"));
        const std::string log = testsupport::ReadFile(dir.File("game.log"));
        const size_t shutdown = log.find("shutdown\n");
        EXPECT_NE(shutdown, std::string::npos) << log;
        EXPECT_NE(log.find("exit\n", shutdown == std::string::npos ? 0 : shutdown), std::string::npos) << log;
    }
}

}  // namespace
