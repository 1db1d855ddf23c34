// session_load (bench/session/SessionLoad.cpp) as its users run it: what it
// refuses, and the processes it started ending with it on a signal. It is
// built with the benchmarks, and so tested only in a build that has them.
#include <gtest/gtest.h>

#include <dirent.h>
#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/PipedProgram.h"
#include "support/TestSupport.h"

#ifdef GP2X_SESSION_LOAD_PATH

namespace {

using Clock = std::chrono::steady_clock;

// Bound of every wait for what a test checks (ms).
constexpr int kLoadWaitMs = 20000;

// A process as /proc/PID/stat shows it.
struct ProcessEntry {
    pid_t pid = 0;
    pid_t parent = 0;
    char state = 0;                  // 'Z': it has ended and is not reaped yet
    unsigned long long started = 0;  // clock ticks after boot
    std::string name;
};

// The process with that id now: false when there is none.
bool ReadProcess(pid_t pid, ProcessEntry& entry) {
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    if (!std::getline(file, text)) return false;
    // The name stands in parentheses and may hold any byte: the fields
    // after it are read from the last closing parenthesis.
    const size_t open = text.find('('), close = text.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    entry.pid = pid;
    entry.name = text.substr(open + 1, close - open - 1);
    std::istringstream fields(text.substr(close + 1));
    fields >> entry.state >> entry.parent;
    // The start time is the 22nd field; state and parent were the 3rd and
    // 4th.
    std::string skipped;
    for (int field = 5; field < 22; ++field) fields >> skipped;
    fields >> entry.started;
    return static_cast<bool>(fields);
}

// The processes whose parent is parent now.
std::vector<ProcessEntry> ChildrenOf(pid_t parent) {
    std::vector<ProcessEntry> children;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) return children;
    while (dirent* item = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(item->d_name, &end, 10);
        ProcessEntry entry;
        if (*end == 0 && pid > 0 && ReadProcess(static_cast<pid_t>(pid), entry) && entry.parent == parent)
            children.push_back(entry);
    }
    closedir(proc);
    return children;
}

// Whether the process recorded as entry still runs: the process of its id
// started at the same time, and has not ended.
bool StillRuns(const ProcessEntry& entry) {
    ProcessEntry now;
    return ReadProcess(entry.pid, now) && now.started == entry.started && now.state != 'Z';
}

// A -m or -b that names no rows is refused in one line on standard error,
// with status 2, before anything runs. (-m bogus ran the rows of messages
// to one player and ended with status 0.)
TEST(SessionLoadProgram, RefusesAModeOrAMessageSizeThatNamesNoRows) {
    struct Case {
        std::vector<std::string> args;
        std::string refusal;
    };
    // The clients and runs after it would make a short run, were it not
    // refused.
    const Case cases[] = {
        {{"-m", "bogus", "-r", "1", "2"}, "session_load: -m takes one or everybody (the rows' modes), not \"bogus\""},
        {{"-b", "17", "-r", "1", "2"}, "session_load: -b takes 16 or 1024 (the rows' message sizes), not \"17\""},
    };
    for (const Case& c : cases) {
        testsupport::ProcessResult run = testsupport::RunProcess(GP2X_SESSION_LOAD_PATH, c.args);
        EXPECT_EQ(run.status, 2) << c.refusal;
        std::vector<std::string> lines = testsupport::Lines(run.output);
        ASSERT_FALSE(lines.empty()) << c.refusal;
        EXPECT_EQ(lines[0], c.refusal);
    }
}

// Ctrl-C (SIGINT), SIGTERM or SIGHUP to session_load, once it runs the
// host, the relay and two load clients on each, ends it and every process
// it started. (They went on running after it.)
TEST(SessionLoadProgram, EndsTheProcessesItStartedWithItOnASignal) {
    // The host and the relay, and two load clients on each.
    constexpr size_t kChildren = 6;
    for (int number : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(number));
        testsupport::PipedProgram load(GP2X_SESSION_LOAD_PATH, {"-r", "1", "2"}, true);
        ASSERT_TRUE(load.Started());
        std::vector<ProcessEntry> children;
        bool relayRuns = false;
        const Clock::time_point start = Clock::now();
        while (children.size() < kChildren || !relayRuns) {
            ASSERT_LT(Clock::now() - start, std::chrono::milliseconds(kLoadWaitMs))
                << children.size() << " processes started, the relay " << (relayRuns ? "among them" : "not");
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            children = ChildrenOf(load.Pid());
            relayRuns = false;
            for (const ProcessEntry& child : children) relayRuns = relayRuns || child.name == "session_relay";
        }
        ASSERT_TRUE(load.Signal(number));
        EXPECT_EQ(load.Wait(kLoadWaitMs), 128 + number);
        for (const ProcessEntry& child : children) {
            EXPECT_FALSE(StillRuns(child)) << child.name << " " << child.pid;
            // Left running, it is ended here: the very process recorded.
            if (StillRuns(child)) kill(child.pid, SIGKILL);
        }
    }
}

}  // namespace

#endif
