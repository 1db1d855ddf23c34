// The shell command, the print-line command and the runtime option.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "core/DebugLine.h"
#include "core/ProjectSettings.h"
#include "core/RuntimeOption.h"
#include "core/Services.h"
#include "core/ShellCommand.h"
#include "gfx2d/OpenGLRainbows.h"
#include "support/TestSupport.h"

namespace {

// The result is the raw wait status, not the exit code. For example, exit 3 gives 3 × 256 = 768,
// exit 255 gives 65280, and a shell killed by signal 9 leaves just 9 in the low byte.
TEST(ShellCommand, ResultIsTheRawStatusAndWaitKeepsTheCommand) {
    struct Case {
        const char* command;
        double result;
    } cases[] = {{"exit 0", 0}, {"exit 3", 768}, {"exit 255", 65280}, {"kill -9 $$", 9}};
    for (const Case& c : cases) {
        StringValue command(c.command);
        double result = -1;
        EXPECT_EQ(RunShellCommand(command, 1, 0, result), 1);
        EXPECT_EQ(result, c.result) << c.command;
        EXPECT_STREQ(command.CStr(), c.command);
    }
}

TEST(ShellCommand, WithoutWaitRunsInTheBackground) {
    testsupport::TempDir dir;
    const std::string file = dir.File("done");
    StringValue command("exit 3");
    double result = -1;
    // With the second argument 0 and the third 1, the caller's command text gets " &" appended in
    // place.
    EXPECT_EQ(RunShellCommand(command, 0, 1, result), 1);
    EXPECT_STREQ(command.CStr(), "exit 3 &");
    EXPECT_EQ(result, 0);  // the shell only started it

    // The background part runs on its own.
    command = ("echo y > '" + file + "'").c_str();
    EXPECT_EQ(RunShellCommand(command, 0, 0, result), 1);
    auto written = [&] { return testsupport::FileExists(file) && testsupport::ReadFile(file) == "y\n"; };
    // Polls for up to 500 × 10 ms = 5 seconds, because nothing signals when the background write
    // is done.
    for (int i = 0; i < 500 && !written(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(written());
}

TEST(ShellCommand, OurOutputComesBeforeTheCommands) {
    ::testing::internal::CaptureStdout();
    std::printf("before ");
    StringValue command("echo after");
    double result = -1;
    // printf leaves "before " in the stdio buffer. The expected order holds only if
    // RunShellCommand flushes it before the child writes to the same output.
    RunShellCommand(command, 1, 0, result);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "before after\n");
}

TEST(ShellCommand, FullScreenModeIsLeftAndEnteredAgain) {
    OpenGLRainbows* saved = g_screen;
    g_screen = nullptr;
    StringValue command("exit 0");
    double result = -1;
    EXPECT_EQ(RunShellCommand(command, 1, 0, result), 1);  // no screen object: nothing to leave

    OpenGLRainbows screen;
    g_screen = &screen;
    // Both settings must read back unchanged after the command returns.
    for (uint8_t mode : {0, 1}) {
        screen.fullScreen = mode;
        EXPECT_EQ(RunShellCommand(command, 1, 0, result), 1);
        EXPECT_EQ(screen.fullScreen, mode);
    }
    g_screen = saved;
}

TEST(DebugLine, TextAndLineEndEitherWay) {
    int32_t saved = g_projectSettings.debugReport;
    for (int debug : {0, 1}) {
        g_projectSettings.debugReport = debug;
        ::testing::internal::CaptureStdout();
        // The "%s" must come back literally, so the text is printed as data and not used as a
        // format. The output must match with the debug report off and on.
        PrintDebugLine("score: 100%s");
        PrintDebugLine(StringValue(""));
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), "score: 100%s\n\n");
    }
    g_projectSettings.debugReport = saved;
}

}  // namespace
