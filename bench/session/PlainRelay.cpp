/*
 * Runs a single-threaded relay on one epoll set over loopback connections. Each connection's input
 * is cut into 'N','L'-framed messages, which Handle turns into output appended to the same or
 * other connections. Append lists each connection with new output once in dirty_, and Pass flushes
 * that list after it has handled all its events. Flush asks epoll for EPOLLOUT only while output
 * is left over. Drop unlinks a connection from players_, dirty_ and epoll before freeing it, so no
 * Player or dirty entry is left pointing at it.
 */
#include "PlainRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "RawSession.h"

namespace {

constexpr size_t kMaxFrame = 16384;
// Flush reports failure once a connection's unsent output passes this, and Pass then drops the
// connection.
constexpr size_t kMaxOutput = 64u << 20;  // a peer this far behind is dropped

}  // namespace

PlainRelay::PlainRelay(uint16_t port) {
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    // If any step fails, listener_ stays -1, so Listening() is false. getsockname reads back the
    // real port when port was 0.
    if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(listener, 128) != 0 || getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        if (listener >= 0) close(listener);
        return;
    }
    listener_ = listener;
    port_ = ntohs(address.sin_port);
    epoll_ = epoll_create1(EPOLL_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listener_;
    epoll_ctl(epoll_, EPOLL_CTL_ADD, listener_, &event);
}

PlainRelay::~PlainRelay() {
    for (auto& [fd, c] : connections_) close(fd);
    if (epoll_ >= 0) close(epoll_);
    if (listener_ >= 0) close(listener_);
}

// Appends one message (n bytes, its target replaced) to a connection's output.
void PlainRelay::Append(Connection* c, const uint8_t* message, size_t n, int32_t target) {
    // Message layout: 'QVXN' at 0, type at 4, length at 5, target at 9, sender at 13, payload at
    // 17; so at + 4 + 9 is the target inside the frame. For example, n = 300 writes the length
    // bytes 0x01, 0x2C.
    const char header[4] = {'N', 'L', static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)};
    size_t at = c->out.size();
    c->out.append(header, 4);
    c->out.append(reinterpret_cast<const char*>(message), n);
    std::memcpy(c->out.data() + at + 4 + 9, &target, 4);
    if (!c->dirty) {
        c->dirty = true;
        dirty_.push_back(c);
    }
}

void PlainRelay::Answer(Connection* c, uint8_t type, int32_t target, int32_t value) {
    // A 24-byte reply carries a 4-byte payload (value at 17) plus the 3 trailing bytes counted in
    // every message's size; Append fills in the target.
    uint8_t message[24] = {'Q', 'V', 'X', 'N', type};
    uint32_t length = 4;
    std::memcpy(message + 5, &length, 4);
    std::memcpy(message + 17, &value, 4);
    Append(c, message, sizeof message, target);
}

void PlainRelay::Handle(Connection* c, const uint8_t* m, size_t n) {
    if (n < 20 || std::memcmp(m, "QVXN", 4) != 0) return;
    uint32_t length;
    std::memcpy(&length, m + 5, 4);
    // n - 20 cannot wrap, since n >= 20 was checked. A relayed copy is length + 20 bytes, so any
    // bytes past that are not passed on.
    if (length > n - 20) return;
    int32_t target = Int32At(m + 9), sender = Int32At(m + 13);
    size_t size = length + 20;
    switch (m[4]) {
    case 1: {
        int32_t id = nextId_++;
        // Payload byte 8 is the hidden flag, read only when the payload reaches it; a shorter
        // registration is visible.
        players_.push_back({id, c, length >= 9 && m[17 + 8] != 0});
        uint8_t assigned[20] = {'Q', 'V', 'X', 'N', 2};
        Append(c, assigned, sizeof assigned, id);
        break;
    }
    case 3:
        for (const Player& p : players_) {
            if (target == -1 ? (!p.hidden && p.id != sender) : p.id == target) {
                Append(p.connection, m, size, p.id);
                // A directed message goes only to the first player with that id.
                if (target != -1) break;
            }
        }
        break;
    case 4:
        // Removes by the sender field alone, whichever connection sent it.
        std::erase_if(players_, [&](const Player& p) { return p.id == sender; });
        break;
    case 101: {
        int32_t visible = 0;
        for (const Player& p : players_) visible += p.hidden ? 0 : 1;
        Answer(c, 101, sender, visible);
        break;
    }
    case 104:
        Answer(c, 104, sender, 1);
        break;
    default:
        break;
    }
}

void PlainRelay::Drop(Connection* c) {
    std::erase_if(players_, [&](const Player& p) { return p.connection == c; });
    std::erase(dirty_, c);
    epoll_ctl(epoll_, EPOLL_CTL_DEL, c->fd, nullptr);
    close(c->fd);
    connections_.erase(c->fd);
}

// Reads what is there and handles every whole message; false when the
// connection ended or broke the framing.
bool PlainRelay::ReadFrom(Connection* c) {
    char buffer[65536];
    for (;;) {
        ssize_t n = read(c->fd, buffer, sizeof buffer);
        if (n == 0) return false;
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        c->in.append(buffer, static_cast<size_t>(n));
        for (;;) {
            size_t left = c->in.size() - c->inStart;
            const uint8_t* at = reinterpret_cast<const uint8_t*>(c->in.data()) + c->inStart;
            if (left < 4) break;
            size_t frame = (static_cast<size_t>(at[2]) << 8) | at[3];
            // A bad tag or an oversize length ends the connection, because framing cannot be
            // recovered after it.
            if (at[0] != 'N' || at[1] != 'L' || frame > kMaxFrame) return false;
            if (left < 4 + frame) break;
            Handle(c, at + 4, frame);
            c->inStart += 4 + frame;
        }
        // Drops the handled frames; a partial frame stays at the front until more bytes arrive.
        c->in.erase(0, c->inStart);
        c->inStart = 0;
        // A short read means the socket is empty for now; a full buffer may have more behind it.
        if (static_cast<size_t>(n) < sizeof buffer) return true;
    }
}

// Writes what the system takes; false when the connection broke.
bool PlainRelay::Flush(Connection* c) {
    while (!c->out.empty()) {
        ssize_t n = send(c->fd, c->out.data(), c->out.size(), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno != EAGAIN && errno != EWOULDBLOCK) return false;
            break;
        }
        c->out.erase(0, static_cast<size_t>(n));
    }
    bool wait = !c->out.empty();
    // epoll_ctl is called only when the wait state changes, not on every flush.
    if (wait != c->waitingToWrite) {
        epoll_event event{};
        event.events = wait ? (EPOLLIN | EPOLLOUT) : EPOLLIN;
        event.data.fd = c->fd;
        epoll_ctl(epoll_, EPOLL_CTL_MOD, c->fd, &event);
        c->waitingToWrite = wait;
    }
    return c->out.size() <= kMaxOutput;
}

void PlainRelay::Accept() {
    for (;;) {
        int fd = accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        // The listener is nonblocking, so this loop accepts every pending connection and stops at
        // EAGAIN.
        if (fd < 0) return;
        int yes = 1;
        // Without this, small relayed messages could be held back waiting for acknowledgements.
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
        connections_[fd] = std::move(c);
    }
}

void PlainRelay::Pass(int timeoutMs) {
    epoll_event events[256];
    int n = epoll_wait(epoll_, events, 256, timeoutMs);
    for (int i = 0; i < n; ++i) {
        int fd = events[i].data.fd;
        if (fd == listener_) {
            Accept();
            continue;
        }
        auto it = connections_.find(fd);
        // Skips events for a connection that was dropped earlier in this same batch.
        if (it == connections_.end()) continue;
        Connection* c = it->second.get();
        bool ok = true;
        if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) ok = ReadFrom(c);
        if (ok && (events[i].events & EPOLLOUT)) ok = Flush(c);
        if (!ok) Drop(c);
    }
    std::vector<Connection*> dirty;
    // Swapping first means a Drop inside the loop, which erases from dirty_, changes the emptied
    // member rather than the list being walked.
    dirty.swap(dirty_);
    for (Connection* c : dirty) {
        c->dirty = false;
        if (!Flush(c)) Drop(c);
    }
}
