// The tests' driver of a program on pipes (support/PipedProgram.h): a
// program that could not be started is never signalled, and one that has
// ended fails a write without ending the test program.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "support/OwnUserNamespace.h"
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

// Why the child could not make its PID namespace: the errno of the step
// that failed and the threads the child ran.
struct Refusal {
    int error = 0;
    int threads = 0;
};

// Runs the check in a child that makes a PID namespace (with a user
// namespace of its own when not root); the child's own first child is
// process 1 there. The namespace and the witness in it end with that
// process. On kNoNamespace, refusal says why.
int CheckInANamespaceOfItsOwn(Refusal& refusal) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return kCannotCheck;
    const pid_t outer = fork();
    if (outer == 0) {
        const int error = testsupport::UnshareAsAnyUser(CLONE_NEWPID);
        if (error != 0) {
            const Refusal why{error, testsupport::ThreadCount()};
            _exit(write(report[1], &why, sizeof why) == sizeof why ? kNoNamespace : kCannotCheck);
        }
        const pid_t first = fork();
        if (first == 0) _exit(PauseAProgramThatDidNotStart());
        int status = 0;
        if (first < 0 || waitpid(first, &status, 0) != first || !WIFEXITED(status)) _exit(kCannotCheck);
        _exit(WEXITSTATUS(status));
    }
    close(report[1]);
    int outcome = kCannotCheck;
    int status = 0;
    if (outer > 0 && waitpid(outer, &status, 0) == outer && WIFEXITED(status)) outcome = WEXITSTATUS(status);
    if (outcome == kNoNamespace && read(report[0], &refusal, sizeof refusal) != sizeof refusal) outcome = kCannotCheck;
    close(report[0]);
    return outcome;
}

TEST(PipedProgram, PausesNoProcessWhenTheProgramCouldNotBeStarted) {
    Refusal refusal;
    const int outcome = CheckInANamespaceOfItsOwn(refusal);
    if (outcome == kNoNamespace) {
        if (geteuid() == 0) GTEST_SKIP() << "no PID namespace: " << std::strerror(refusal.error);
        GTEST_SKIP() << "a PID namespace needs root or "
                     << testsupport::WhyNoUserNamespace(refusal.error, refusal.threads);
    }
    EXPECT_EQ(outcome, kWitnessRan) << "1: Pause stopped another process; 2: the program started after all; "
                                       "3: the check could not run";
}

// The write fails (the pipe has no reader); SIGPIPE neither ends this
// program nor stays blocked or pending, and its disposition is untouched.
TEST(PipedProgram, WriteToAProgramThatHasEndedFailsAndLeavesSigpipeAsItWas) {
    struct sigaction before{}, after{};
    sigaction(SIGPIPE, nullptr, &before);
    sigset_t blockedBefore, blockedAfter, pending;
    pthread_sigmask(SIG_BLOCK, nullptr, &blockedBefore);
    testsupport::PipedProgram program("/bin/true", {}, false);
    ASSERT_TRUE(program.Started());
    ASSERT_EQ(program.Wait(20000), 0);
    EXPECT_FALSE(program.Write("more\n"));
    sigaction(SIGPIPE, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler);
    pthread_sigmask(SIG_BLOCK, nullptr, &blockedAfter);
    EXPECT_EQ(sigismember(&blockedAfter, SIGPIPE), sigismember(&blockedBefore, SIGPIPE));
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
}

}  // namespace
}  // namespace pipedprogramtest
