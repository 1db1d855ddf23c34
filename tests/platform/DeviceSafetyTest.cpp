// The PC build keeps its hands off the host's hardware: the built game,
// traced by strace through a short scripted session, names none of the
// handheld's device files, its configuration files or its module tools in
// any file system call of any of its processes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "ChildProcess.h"
#include "support/TestSupport.h"

namespace {

using namespace std::chrono_literals;

TEST(DeviceSafety, TheGameTouchesNoHostDevice) {
    testsupport::TempDir dir;
    const std::string trace = dir.File("trace.txt");
    // LeakSanitizer cannot work under a tracer: leave it out for this run.
    const char* asanOptions = std::getenv("ASAN_OPTIONS");
    const std::string noLeakCheck = std::string(asanOptions ? asanOptions : "") + ":detect_leaks=0";

    const auto result = testsupport::RunBounded(
        "strace",
        {"-f", "-qq", "-e", "trace=%file", "-o", trace, GP2X_PROGRAM_PATH},
        {{"GP2X_SIM_VIDEO", "headless"},
         {"GP2X_SIM_CLOCK", "virtual"},
         {"SDL_AUDIODRIVER", "dummy"},
         {"GP2X_SIM_INPUT", std::string(GP2X_TEST_SOURCE_DIR) + "/tools/sessions/button-session.txt"},
         {"GP2X_SIM_FRAMES", "300"},
         {"ASAN_OPTIONS", noLeakCheck}},
        GP2X_DATA_DIR, 240s);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("Init OK\n"), std::string::npos) << result.output;

    const std::string calls = testsupport::ReadFile(trace);
    // The trace saw the program at work: its data files and, at the end,
    // the launcher's names, which it may try.
    EXPECT_NE(calls.find("cartes/coeur.bmp"), std::string::npos);
    EXPECT_NE(calls.find("execve(\"gp2xmenu"), std::string::npos);

    const char* const forbidden[] = {"/dev/mem",  "/dev/GPIO",     "/dev/touchscreen", "/dev/batt",
                                     "/dev/mmsp2adc", "/dev/hda", "/etc/pointercal", "/etc/open2x",
                                     "/sbin/modprobe", "/sbin/insmod", "/dev/mmuhack"};
    std::string offending;
    for (const std::string& line : testsupport::Lines(calls))
        for (const char* name : forbidden)
            if (line.find(name) != std::string::npos) offending += line + "\n";
    EXPECT_EQ(offending, "") << "calls that name a host device or tool";
}

}  // namespace
