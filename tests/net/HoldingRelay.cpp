#include "HoldingRelay.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace sessiontest {
namespace {

// Bytes one way holds before the relay stops reading from its source: a
// host that reads nothing holds up its client as it would without the
// relay, once this and the relay's socket buffers are full as well.
constexpr size_t kMostHeldBytes = 64 * 1024;

// Sends what the system takes of held now; false when the peer is gone.
bool SendHeld(int fd, std::string& held) {
    ssize_t n = send(fd, held.data(), held.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) held.erase(0, static_cast<size_t>(n));
    return n >= 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
}

// Appends what fd has now to held; false at its end or an error.
bool ReceiveInto(int fd, std::string& held) {
    char bytes[65536];
    ssize_t n = recv(fd, bytes, sizeof bytes, MSG_DONTWAIT);
    if (n > 0) held.append(bytes, static_cast<size_t>(n));
    return n > 0 || (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR));
}

}  // namespace

HoldingRelay::HoldingRelay(int hostPort) : hostPort_(hostPort) {
    if (pipe2(stop_, O_CLOEXEC) != 0) return;
    thread_ = std::thread([this] { Run(); });
}

HoldingRelay::~HoldingRelay() {
    if (thread_.joinable()) {
        char stop = 1;
        ssize_t ignored = write(stop_[1], &stop, 1);
        (void)ignored;
        thread_.join();
    }
    for (int fd : stop_) {
        if (fd >= 0) close(fd);
    }
}

void HoldingRelay::Run() {
    pollfd waiting[2] = {{stop_[0], POLLIN, 0}, {listener_.Fd(), POLLIN, 0}};
    if (poll(waiting, 2, -1) <= 0 || waiting[0].revents != 0) return;
    RawPeer client(RawPeer::Adopt{accept4(listener_.Fd(), nullptr, nullptr, SOCK_CLOEXEC)});
    RawPeer host(hostPort_);
    if (!client.Connected() || !host.Connected()) return;
    std::string toHost, toClient;
    bool clientOpen = true;
    for (;;) {
        pollfd fds[3] = {{stop_[0], POLLIN, 0}, {clientOpen ? client.Fd() : -1, 0, 0}, {host.Fd(), 0, 0}};
        if (toHost.size() < kMostHeldBytes) fds[1].events |= POLLIN;
        if (!toClient.empty()) fds[1].events |= POLLOUT;
        if (toClient.size() < kMostHeldBytes) fds[2].events |= POLLIN;
        if (!toHost.empty()) fds[2].events |= POLLOUT;
        if (poll(fds, 3, -1) < 0 && errno != EINTR) return;
        if (fds[0].revents != 0) return;
        if ((fds[1].revents & POLLOUT) != 0 && !SendHeld(client.Fd(), toClient)) toClient.clear();
        if ((fds[1].revents & ~POLLOUT) != 0 && !ReceiveInto(client.Fd(), toHost)) {
            // The client has gone: what it sent goes on to the host, whose
            // side stays open.
            clientOpen = false;
            toClient.clear();
        }
        if (fds[2].revents != 0) {
            bool open = (fds[2].revents & POLLOUT) == 0 || SendHeld(host.Fd(), toHost);
            if (open && (fds[2].revents & ~POLLOUT) != 0) open = ReceiveInto(host.Fd(), toClient);
            if (!open) return;
            if (!clientOpen) toClient.clear();
        }
    }
}

}  // namespace sessiontest
