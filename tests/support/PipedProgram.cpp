/*
 * Runs a child program on two pipes for a test. ReadLine gathers its output in pending_ and hands
 * it out one line at a time. Write goes through WriteWithoutSigpipe, so a child that has gone
 * fails the write instead of ending the test program. Once Wait has reaped the child, reaped_
 * stops Signal and the destructor from using its process id again.
 */
#include "support/PipedProgram.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

#include "support/TestSupport.h"

namespace testsupport {
// Named, so that its helpers stay apart from other files' in a unity build.
namespace pipedprogram {

using Clock = std::chrono::steady_clock;

// Milliseconds until deadline, clamped to 0 once it has passed, so poll gets a zero timeout and
// returns at once rather than waiting with a negative one.
int MsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// write(2) with SIGPIPE held back: a write to a pipe nobody reads fails
// (EPIPE) and the signal it raised for this thread is taken, so that it
// ends nothing. The signal's mask and disposition are as they were after.
ssize_t WriteWithoutSigpipe(int fd, const void* bytes, size_t size) {
    sigset_t pipeSignal, old;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    sigset_t pending;
    sigpending(&pending);
    const bool wasPending = sigismember(&pending, SIGPIPE) == 1;
    const ssize_t written = write(fd, bytes, size);
    const int error = errno;
    // Only a SIGPIPE that this write raised is taken; one already pending before it is left for
    // the old mask to deliver.
    if (written < 0 && error == EPIPE && !wasPending) {
        // A zero timeout, so sigtimedwait takes the pending signal without waiting; EINTR repeats
        // it.
        const timespec now{};
        while (sigtimedwait(&pipeSignal, nullptr, &now) < 0 && errno == EINTR) {
        }
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    // Restored because sigtimedwait may have overwritten the write's errno.
    errno = error;
    return written;
}

}  // namespace pipedprogram

PipedProgram::PipedProgram(const std::string& program, const std::vector<std::string>& args, bool withErrors) {
    const PipedProcess process = StartPiped(program, args, withErrors);
    pid_ = process.pid;
    toProgram_ = process.toProcess;
    fromProgram_ = process.fromProcess;
    // With no output pipe, ReadLine returns false at once instead of polling an invalid
    // descriptor.
    outputEnded_ = fromProgram_ < 0;
}

PipedProgram::~PipedProgram() {
    if (Started() && !reaped_) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    EndInput();
    if (fromProgram_ >= 0) close(fromProgram_);
}

bool PipedProgram::Write(const std::string& bytes) {
    if (toProgram_ < 0) return false;
    return pipedprogram::WriteWithoutSigpipe(toProgram_, bytes.data(), bytes.size()) ==
           static_cast<ssize_t>(bytes.size());
}

void PipedProgram::EndInput() {
    if (toProgram_ >= 0) close(toProgram_);
    toProgram_ = -1;
}

bool PipedProgram::Signal(int number) {
    if (!Started() || reaped_) return false;
    return kill(pid_, number) == 0;
}

bool PipedProgram::Pause(bool paused) { return Signal(paused ? SIGSTOP : SIGCONT); }

bool PipedProgram::ReadLine(std::string& line, int timeoutMs) {
    const pipedprogram::Clock::time_point deadline = pipedprogram::Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return true;
        }
        if (outputEnded_) return false;
        pollfd output{fromProgram_, POLLIN, 0};
        // A timeout or a poll error returns false but leaves the output open, so a later call can
        // still read it.
        if (poll(&output, 1, pipedprogram::MsLeft(deadline)) <= 0) return false;
        char bytes[4096];
        const ssize_t n = read(fromProgram_, bytes, sizeof bytes);
        // End of file or a read error ends the output for good, and bytes in pending_ without a
        // '\n' are never returned.
        if (n <= 0) {
            outputEnded_ = true;
            return false;
        }
        pending_.append(bytes, static_cast<size_t>(n));
    }
}

int PipedProgram::Wait(int timeoutMs) {
    const pipedprogram::Clock::time_point deadline = pipedprogram::Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (Started() && !reaped_) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            reaped_ = true;
            // For example, exit(3) gives 3 and SIGKILL (9) gives 137; it is kept in status_, so
            // later calls return it without waiting.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        } else if (pipedprogram::MsLeft(deadline) > 0) {
            poll(nullptr, 0, 1);
        } else {
            break;
        }
    }
    return status_;
}

}  // namespace testsupport
