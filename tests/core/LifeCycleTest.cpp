// The program's life cycle seen from outside: the built programs run as
// child processes, headless, on the virtual clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Lines;
using testsupport::ProcessResult;
using testsupport::RunProcess;

std::map<std::string, std::string> Env(const std::string& frames = "") {
    return {{"GP2X_SIM_CLOCK", "virtual"},
            {"GP2X_SIM_VIDEO", "headless"},
            {"SDL_AUDIODRIVER", "dummy"},
            {"GP2X_SIM_FRAMES", frames}};
}

// Position of the first line equal to text at or after from; -1 when none.
int Find(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
    for (int i = from; i < static_cast<int>(lines.size()); ++i) {
        if (lines[i] == text) return i;
    }
    return -1;
}

int Count(const std::vector<std::string>& lines, const std::string& text) {
    int n = 0;
    for (const auto& l : lines) n += l == text;
    return n;
}

// The lines appear in this order (other lines may come between them).
void ExpectInOrder(const std::vector<std::string>& lines, const std::vector<std::string>& wanted,
                   const std::string& output) {
    int at = 0;
    for (const auto& w : wanted) {
        int found = Find(lines, w, at);
        ASSERT_GE(found, 0) << "missing in order: " << w << "\n--- output:\n" << output;
        at = found + 1;
    }
}

std::string UsrGp2xLine() {
    return std::string("chdir(\"/usr/gp2x\") = ") + (fs::is_directory("/usr/gp2x") ? "1" : "0");
}

// The lines of one run of the end of the program when no launcher starts.
std::vector<std::string> EndLines(const std::string& program) {
    std::string dir = fs::path(program).parent_path().string();
    return {"shutdown", "get pid", "read link", "exepath via /proc/ = " + program,
            "chdir(\"" + dir + "\") = 1", UsrGp2xLine(), "exit"};
}

// A private copy of the life-cycle program, in a folder that can be given a
// launcher.
class ProgramCopy {
public:
    ProgramCopy() {
        dir_ = fs::canonical(temp_.Path()).string();
        program_ = dir_ + "/program";
        fs::copy_file(GP2X_LIFECYCLE_PROGRAM_PATH, program_);
    }
    const std::string& Dir() const { return dir_; }
    const std::string& Program() const { return program_; }

    void AddRecorder(const std::string& name, bool executable = true) {
        std::string path = dir_ + "/" + name;
        fs::copy_file(GP2X_ARGV_RECORDER_PATH, path);
        if (!executable) {
            fs::permissions(path, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                            fs::perm_options::remove);
        }
    }
    std::vector<std::string> Launched() const {
        std::string path = dir_ + "/launched.txt";
        return testsupport::FileExists(path) ? Lines(testsupport::ReadFile(path)) : std::vector<std::string>{};
    }

private:
    testsupport::TempDir temp_;
    std::string dir_;
    std::string program_;
};

TEST(LifeCycle, DemoStartsPresentsAndEndsTwiceWithoutLauncher) {
    std::string program = fs::canonical(GP2X_PROGRAM_PATH).string();
    ProcessResult r = RunProcess(program, {}, Env("5"));
    std::vector<std::string> lines = Lines(r.output);
    EXPECT_EQ(r.status, 0) << r.output;

    std::string dir = fs::path(program).parent_path().string();
    ExpectInOrder(lines,
                  {"get pid", "read link", "exepath via /proc/ = " + program, "chdir(\"" + dir + "\") = 1", "Init OK"},
                  r.output);

    // After "Init OK" and the program's own lines (the game looks for its
    // high-score file): the end runs twice (the second time from the exit
    // handlers), nothing else in between.
    int init = Find(lines, "Init OK");
    ASSERT_GE(init, 0);
    int end = Find(lines, "shutdown", init + 1);
    ASSERT_GE(end, 0) << r.output;
    std::vector<std::string> tail(lines.begin() + end, lines.end());
    std::vector<std::string> once = EndLines(program);
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    // The display object may add its clean-up line at the very end.
    if (!tail.empty() && tail.back() == "Cleaning up...") tail.pop_back();
    EXPECT_EQ(tail, twice) << r.output;
}

TEST(LifeCycle, ExitCombinationEndsAfterTheGivenNumberOfPresentedFrames) {
    // The display shows its first frame when it opens and start-up presents
    // two more (its own and one frame command), so a limit of 7 leaves four
    // frames to the program.
    ProcessResult r = RunProcess(GP2X_LIFECYCLE_PROGRAM_PATH, {"frames"}, Env("7"));
    std::vector<std::string> lines = Lines(r.output);
    EXPECT_EQ(r.status, 0);
    for (int i = 1; i <= 4; ++i) EXPECT_GE(Find(lines, "frame " + std::to_string(i)), 0) << r.output;
    EXPECT_EQ(Find(lines, "frame 5"), -1) << r.output;
    ExpectInOrder(lines, {"Init OK", "frame 4", "shutdown", "exit", "shutdown", "exit"}, r.output);
}

TEST(LifeCycle, ExitCombinationDoesNothingWhileDisabled) {
    ProcessResult r = RunProcess(GP2X_LIFECYCLE_PROGRAM_PATH, {"combo-off"}, Env("3"));
    std::vector<std::string> lines = Lines(r.output);
    EXPECT_EQ(r.status, 0);
    ExpectInOrder(lines, {"Init OK", "frame 1", "frame 5", "combo on", "shutdown", "exit"}, r.output);
    EXPECT_EQ(Find(lines, "not reached"), -1) << r.output;
}

TEST(LifeCycle, CommandLineIsEveryArgumentFollowedByABlank) {
    struct Case {
        std::vector<std::string> extra;
        std::string tail;
    };
    for (const Case& c : {Case{{}, "args "}, Case{{"a", "b"}, "args a b "}, Case{{""}, "args  "}}) {
        std::vector<std::string> args = {"args"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        ProcessResult r = RunProcess(GP2X_LIFECYCLE_PROGRAM_PATH, args, Env());
        std::vector<std::string> lines = Lines(r.output);
        std::string expected = std::string("[") + GP2X_LIFECYCLE_PROGRAM_PATH + " " + c.tail + "]";
        EXPECT_GE(Find(lines, expected), 0) << r.output;
        EXPECT_EQ(r.status, 0);
    }
}

TEST(LifeCycle, EndReportWithTheDebugFlag) {
    ProcessResult r = RunProcess(GP2X_LIFECYCLE_PROGRAM_PATH, {"report"}, Env());
    std::vector<std::string> lines = Lines(r.output);
    EXPECT_EQ(r.status, 0);
    int at = Find(lines, "shutdown");
    ASSERT_GE(at, 0) << r.output;
    std::vector<std::string> report(lines.begin() + at, lines.begin() + std::min<size_t>(lines.size(), at + 7));
    EXPECT_EQ(report, (std::vector<std::string>{"shutdown", "-End On Line", "9", "-1", "0", "0", "get pid"}))
        << r.output;
    // The second run from the exit handlers reports again.
    EXPECT_EQ(Count(lines, "-End On Line"), 2);
}

TEST(LifeCycle, ShutdownTwiceOnlyPrintsTheSecondTime) {
    ProcessResult r = RunProcess(GP2X_LIFECYCLE_PROGRAM_PATH, {"shutdown-twice"}, Env());
    std::vector<std::string> lines = Lines(r.output);
    int at = Find(lines, "shutdown");
    ASSERT_GE(at, 0) << r.output;
    ASSERT_LT(at + 3, static_cast<int>(lines.size()));
    EXPECT_EQ(lines[at + 1], "shutdown");
    EXPECT_EQ(lines[at + 2], "after");
    EXPECT_EQ(lines[at + 3], "shutdown");
    EXPECT_EQ(r.status, 0);
}

TEST(LifeCycle, ScreenModeStoresTheValuesAndPresentsFiveFrames) {
    // The display counts its opening as frame 1 and start-up presents two
    // more, so the screen mode's five frames poll at counts 3 to 7.
    ProcessResult r = RunProcess(GP2X_LIFECYCLE_PROGRAM_PATH, {"screen-mode"}, Env("8"));
    std::vector<std::string> lines = Lines(r.output);
    EXPECT_GE(Find(lines, "settings 640 480 1"), 0) << r.output;
    EXPECT_EQ(Find(lines, "after extra frame"), -1) << r.output;

    r = RunProcess(GP2X_LIFECYCLE_PROGRAM_PATH, {"screen-mode"}, Env("7"));
    EXPECT_EQ(Find(Lines(r.output), "settings 640 480 1"), -1) << r.output;
    EXPECT_EQ(r.status, 0);
}

TEST(LifeCycle, TimersRightAfterStartUp) {
    ProcessResult r = RunProcess(GP2X_LIFECYCLE_PROGRAM_PATH, {"timers"}, Env());
    std::vector<std::string> lines = Lines(r.output);
    EXPECT_GE(Find(lines, "frame duration 1"), 0) << r.output;
    EXPECT_GE(Find(lines, "elapsed below 1 ms: 1"), 0) << r.output;
    EXPECT_GE(Find(lines, "platform handle 0"), 0) << r.output;
}

TEST(LifeCycle, AnExitFromElsewhereRunsTheEndOnceAndKeepsItsStatus) {
    ProcessResult r = RunProcess(GP2X_LIFECYCLE_PROGRAM_PATH, {"exit"}, Env());
    std::vector<std::string> lines = Lines(r.output);
    ExpectInOrder(lines, {"calling exit(3)", "shutdown", "exit"}, r.output);
    EXPECT_EQ(Count(lines, "shutdown"), 1);
    EXPECT_EQ(r.status, 3);
}

TEST(LifeCycle, StaticObjectsAreBuiltInTheirPlacesOrderAndDestroyedAfterTheEnd) {
    ProcessResult r = RunProcess(GP2X_LIFECYCLE_PROGRAM_PATH, {"args"}, Env());
    std::vector<std::string> lines = Lines(r.output);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "display built");
    EXPECT_EQ(lines[1], "game arrays built");
    EXPECT_EQ(std::vector<std::string>(lines.end() - 3, lines.end()),
              (std::vector<std::string>{"exit", "game arrays gone", "Cleaning up...display gone"}))
        << r.output;
    EXPECT_EQ(Count(lines, "exit"), 2);
}

TEST(LifeCycle, TheStoresAreWrittenBackByTheirStaticObjectsInTheirPlaces) {
    ProgramCopy copy;
    ProcessResult r = RunProcess(copy.Program(), {"stores"}, Env());
    std::vector<std::string> lines = Lines(r.output);
    // After the game's arrays and before the display: the INI store first,
    // then the line table (the file channels lie between them).
    int arrays = Find(lines, "game arrays gone");
    ASSERT_GE(arrays, 0) << r.output;
    ExpectInOrder(std::vector<std::string>(lines.begin() + arrays, lines.end()),
                  {"fopen(\"ini.txt\", \"rb\") failed.", "fopen(\"lines.txt\", \"rb\") failed.",
                   "Cleaning up...display gone"},
                  r.output);
    EXPECT_EQ(testsupport::ReadFile(copy.Dir() + "/ini.txt"), "[S]\r\nk=v\r\n");
    EXPECT_EQ(testsupport::ReadFile(copy.Dir() + "/lines.txt"), "line\r\n");
    EXPECT_EQ(testsupport::ReadFile(copy.Dir() + "/channel.txt"), "channel\r\n");
    EXPECT_EQ(r.status, 0);
}

TEST(LifeCycle, ExecuteProgramFailureEndsAsEnd) {
    ProcessResult r = RunProcess(GP2X_LIFECYCLE_PROGRAM_PATH, {"exec", "/nonexistent/program"}, Env());
    std::vector<std::string> lines = Lines(r.output);
    ExpectInOrder(lines, {"Init OK", "shutdown", "failed to call: /nonexistent/program", "shutdown", "exit"}, r.output);
    EXPECT_EQ(r.status, 0);
}

TEST(LifeCycle, ExecuteProgramReplacesTheProcess) {
    ProgramCopy copy;
    std::string target = copy.Dir() + "/next";
    fs::copy_file(GP2X_ARGV_RECORDER_PATH, target);
    ProcessResult r = RunProcess(copy.Program(), {"exec", target}, Env());
    std::vector<std::string> lines = Lines(r.output);
    // Lines printed before the hand-over are not lost.
    ExpectInOrder(lines, {"Init OK", "shutdown", "launched " + target}, r.output);
    EXPECT_EQ(Find(lines, "exit"), -1) << r.output;
    EXPECT_EQ(copy.Launched(), (std::vector<std::string>{target + "|" + copy.Dir() + "|1"}));
    EXPECT_EQ(r.status, 0);
}

struct LauncherCase {
    std::string name;
    std::vector<std::pair<std::string, bool>> files;  // name, executable
    std::string argv0;
};

void PrintTo(const LauncherCase& c, std::ostream* os) { *os << c.name; }

class LauncherTest : public ::testing::TestWithParam<LauncherCase> {};

TEST_P(LauncherTest, StartsTheFirstLauncherThatRuns) {
    ProgramCopy copy;
    for (const auto& [name, executable] : GetParam().files) copy.AddRecorder(name, executable);
    ProcessResult r = RunProcess(copy.Program(), {"write-back"}, Env());
    std::vector<std::string> lines = Lines(r.output);
    EXPECT_EQ(r.status, 0);
    // Started once, from the executable's directory, with the one argument.
    EXPECT_EQ(copy.Launched(), (std::vector<std::string>{GetParam().argv0 + "|" + copy.Dir() + "|1"}));
    // What the exit handlers would have written is written before the
    // hand-over, and the log lines before it reach the output.
    ExpectInOrder(lines,
                  {"Init OK", "shutdown", "exepath via /proc/ = " + copy.Program(), "chdir(\"" + copy.Dir() + "\") = 1",
                   "write back", "launched " + GetParam().argv0},
                  r.output);
    EXPECT_TRUE(testsupport::FileExists(copy.Dir() + "/writeback.txt"));
    EXPECT_EQ(Find(lines, "exit"), -1) << r.output;
}

INSTANTIATE_TEST_SUITE_P(
    Tries, LauncherTest,
    ::testing::Values(
        LauncherCase{"Pge", {{"gp2xmenu.pge", true}}, "gp2xmenu.gpe"},
        LauncherCase{"Pgu", {{"gp2xmenu.pgu", true}}, "gp2xmenu.gpu"},
        LauncherCase{"Plain", {{"gp2xmenu", true}}, "gp2xmenu"},
        LauncherCase{"AllThree", {{"gp2xmenu", true}, {"gp2xmenu.pgu", true}, {"gp2xmenu.pge", true}}, "gp2xmenu.gpe"},
        LauncherCase{"NotExecutableSkipped", {{"gp2xmenu.pge", false}, {"gp2xmenu", true}}, "gp2xmenu"}),
    [](const ::testing::TestParamInfo<LauncherCase>& info) { return info.param.name; });

TEST(LifeCycle, WithoutLauncherNothingIsWrittenBackEarly) {
    ProgramCopy copy;
    ProcessResult r = RunProcess(copy.Program(), {"write-back"}, Env());
    std::vector<std::string> lines = Lines(r.output);
    EXPECT_EQ(Find(lines, "write back"), -1) << r.output;
    std::vector<std::string> once = EndLines(copy.Program());
    EXPECT_EQ(Count(lines, "exit"), 2);
    ExpectInOrder(lines, once, r.output);
    EXPECT_EQ(r.status, 0);
}

}  // namespace
