/*
 * Installs one handler for SIGINT, SIGTERM and SIGHUP that sets a flag and writes a byte to a
 * nonblocking pipe; the chat loop polls the pipe's read end and reads the flag through
 * LeaveSignalCaught.
 */
#include "LeaveSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

namespace {

volatile sig_atomic_t g_leaveSignal = 0;
int g_wakeWrite = -1;

extern "C" void OnLeaveSignal(int) {
    // errno is restored on the way out because the handler's write can change it under whatever
    // code the signal interrupted.
    const int savedErrno = errno;
    g_leaveSignal = 1;
    if (g_wakeWrite >= 0) {
        const char byte = 1;
        // A full pipe already wakes the loop: a failed write loses nothing.
        [[maybe_unused]] ssize_t written = write(g_wakeWrite, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

int CatchLeaveSignals() {
    int wake[2] = {-1, -1};
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) == 0) g_wakeWrite = wake[1];
    struct sigaction action = {};
    action.sa_handler = OnLeaveSignal;
    // SA_RESETHAND puts back the default action after the first delivery, so a second signal ends
    // the process.
    action.sa_flags = SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
    return wake[0];
}

bool LeaveSignalCaught() { return g_leaveSignal != 0; }
