// The tests' driver of a program on pipes (support/PipedProgram.h): a
// program that could not be started is never signalled.
#include <gtest/gtest.h>

#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/PipedProgram.h"

// Named, so that its helpers stay apart from other files' in a unity build.
namespace pipedprogramtest {
namespace {

// Exit codes of the processes that run the check.
enum Outcome { kWitnessRan = 0, kWitnessStopped = 1, kProgramStarted = 2, kCannotCheck = 3, kNoNamespace = 4 };

// Process 1 of a PID namespace of its own: starts a witness process, then a
// program whose start fails for want of file descriptors, and pauses that
// program. A stop sent to process id -1 would reach every process of the
// namespace but process 1, the witness too (and no process outside it).
int PauseAProgramThatDidNotStart() {
    const pid_t witness = fork();
    if (witness == 0) {
        for (;;) pause();
    }
    if (witness <= 0) return kCannotCheck;
    rlimit descriptors{};
    if (getrlimit(RLIMIT_NOFILE, &descriptors) != 0) return kCannotCheck;
    descriptors.rlim_cur = 0;
    if (setrlimit(RLIMIT_NOFILE, &descriptors) != 0) return kCannotCheck;
    testsupport::PipedProgram program("/bin/true", {}, false);
    if (program.Started()) return kProgramStarted;
    program.Pause(true);
    // Pending signals are taken lowest number first, so a stop sent before
    // this real-time signal stops the witness before it can end by it.
    if (kill(witness, SIGRTMIN) != 0) return kCannotCheck;
    int status = 0;
    if (waitpid(witness, &status, WUNTRACED) != witness) return kCannotCheck;
    return WIFSTOPPED(status) ? kWitnessStopped : kWitnessRan;
}

// Runs the check in a child that makes a PID namespace (which needs root);
// the child's own first child is process 1 there. The namespace and the
// witness in it end with that process.
int CheckInANamespaceOfItsOwn() {
    const pid_t outer = fork();
    if (outer == 0) {
        if (unshare(CLONE_NEWPID) != 0) _exit(kNoNamespace);
        const pid_t first = fork();
        if (first == 0) _exit(PauseAProgramThatDidNotStart());
        int status = 0;
        if (first < 0 || waitpid(first, &status, 0) != first || !WIFEXITED(status)) _exit(kCannotCheck);
        _exit(WEXITSTATUS(status));
    }
    if (outer < 0) return kCannotCheck;
    int status = 0;
    if (waitpid(outer, &status, 0) != outer || !WIFEXITED(status)) return kCannotCheck;
    return WEXITSTATUS(status);
}

TEST(PipedProgram, PausesNoProcessWhenTheProgramCouldNotBeStarted) {
    const int outcome = CheckInANamespaceOfItsOwn();
    if (outcome == kNoNamespace) GTEST_SKIP() << "a PID namespace needs root";
    EXPECT_EQ(outcome, kWitnessRan) << "1: Pause stopped another process; 2: the program started after all; "
                                       "3: the check could not run";
}

}  // namespace
}  // namespace pipedprogramtest
