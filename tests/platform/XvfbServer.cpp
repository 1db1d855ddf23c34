#include "XvfbServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace testsupport {
namespace {

constexpr int kFirstDisplay = 90;
constexpr int kLastDisplay = 99;
// How long a starting server may take to accept connections.
constexpr int kStartTimeoutMs = 15000;

// Whether a running server holds the display number: its lock file names a
// live process. (A server that was killed leaves a stale lock file behind,
// which the next server on the number replaces.)
bool DisplayTaken(int number) {
    const std::string lock = "/tmp/.X" + std::to_string(number) + "-lock";
    if (!FileExists(lock)) return false;
    std::string text;
    try {
        text = ReadFile(lock);
    } catch (...) {
        return true;
    }
    const long pid = std::strtol(text.c_str(), nullptr, 10);
    return pid <= 0 || kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

}  // namespace

XvfbServer::XvfbServer() {
    for (int number = kFirstDisplay; number <= kLastDisplay; ++number) {
        if (DisplayTaken(number)) continue;
        if (Start(number)) return;
    }
    if (error_.empty()) error_ = "no free display number from :90 to :99 (each has a lock file /tmp/.X<N>-lock of a running server)";
    error_ = "cannot start Xvfb: " + error_ + " (scripts/install-deps.sh installs the xvfb package)";
}

XvfbServer::~XvfbServer() {
    if (server_) server_->Stop();
}

bool XvfbServer::Start(int number) {
    // Xvfb writes the display number to the -displayfd descriptor once it
    // accepts connections; the pipe's end at EOF means it ended instead.
    int ready[2];
    if (pipe2(ready, O_CLOEXEC) != 0) {
        error_ = "pipe failed";
        return false;
    }
    const int childEnd = fcntl(ready[1], F_DUPFD, 10);  // without close-on-exec
    close(ready[1]);
    const std::string display = ":" + std::to_string(number);
    const std::string log = dir_.File("xvfb" + std::to_string(number) + ".log");
    auto server = std::make_unique<ChildProcess>(
        "Xvfb",
        std::vector<std::string>{display, "-screen", "0", "800x600x24", "-nolisten", "tcp", "-displayfd",
                                 std::to_string(childEnd)},
        std::map<std::string, std::string>{}, "", log);
    close(childEnd);

    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kStartTimeoutMs);
    bool timedOut = false;
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd p = {ready[0], POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count())) <= 0) continue;
        char buffer[16];
        const ssize_t n = read(ready[0], buffer, sizeof buffer);
        if (n <= 0) break;
        answer.append(buffer, static_cast<size_t>(n));
        if (answer.find('\n') != std::string::npos) break;
    }
    close(ready[0]);

    if (!answer.empty() && answer.find('\n') != std::string::npos && server->Running()) {
        server_ = std::move(server);
        display_ = display;
        return true;
    }
    server->Stop();
    const int status = server->Wait(std::chrono::milliseconds(0));
    error_ = timedOut ? "Xvfb " + display + " did not accept connections within " +
                            std::to_string(kStartTimeoutMs / 1000) + " s"
                      : "Xvfb " + display + " ended with status " + std::to_string(status);
    if (status == 127) error_ += " (no Xvfb program on PATH)";
    error_ += "; its log: " + ReadFile(log);
    return false;
}

}  // namespace testsupport
