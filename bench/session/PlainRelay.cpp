// A plain relay of session messages, the reference the session host is
// measured against: one thread, epoll, the same wire format ('N', 'L', a
// big-endian 16-bit length, then the message). It numbers registrations,
// relays text messages to one player or to every visible player but the
// sender (each copy with its recipient's id as target), removes players and
// answers the count and join-check requests. It checks nothing a real host
// must check (who may send what); a connection's output is gathered while
// its input is read and written with one call per wake-up.
//
//   session_relay PORT      prints "ready" once it listens on 127.0.0.1
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/epoll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr size_t kMaxFrame = 16384;
constexpr size_t kMaxOutput = 64u << 20;  // a peer this far behind is dropped

struct Connection {
    int fd = -1;
    std::string in;
    size_t inStart = 0;
    std::string out;
    bool dirty = false;
    bool waitingToWrite = false;
};

struct Player {
    int32_t id;
    Connection* connection;
    bool hidden;
};

int g_epoll = -1;
std::unordered_map<int, std::unique_ptr<Connection>> g_connections;
std::vector<Player> g_players;
std::vector<Connection*> g_dirty;
int32_t g_nextId = 101;

int32_t Int32At(const uint8_t* bytes) {
    int32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

// Appends one message (n bytes, its target replaced) to a connection's output.
void Append(Connection* c, const uint8_t* message, size_t n, int32_t target) {
    const char header[4] = {'N', 'L', static_cast<char>(n >> 8), static_cast<char>(n & 0xFF)};
    size_t at = c->out.size();
    c->out.append(header, 4);
    c->out.append(reinterpret_cast<const char*>(message), n);
    std::memcpy(c->out.data() + at + 4 + 9, &target, 4);
    if (!c->dirty) {
        c->dirty = true;
        g_dirty.push_back(c);
    }
}

void Answer(Connection* c, uint8_t type, int32_t target, int32_t value) {
    uint8_t message[24] = {'Q', 'V', 'X', 'N', type};
    uint32_t length = 4;
    std::memcpy(message + 5, &length, 4);
    std::memcpy(message + 17, &value, 4);
    Append(c, message, sizeof message, target);
}

void Handle(Connection* c, const uint8_t* m, size_t n) {
    if (n < 20 || std::memcmp(m, "QVXN", 4) != 0) return;
    uint32_t length;
    std::memcpy(&length, m + 5, 4);
    if (length > n - 20) return;
    int32_t target = Int32At(m + 9), sender = Int32At(m + 13);
    size_t size = length + 20;
    switch (m[4]) {
    case 1: {
        int32_t id = g_nextId++;
        g_players.push_back({id, c, length >= 9 && m[17 + 8] != 0});
        uint8_t assigned[20] = {'Q', 'V', 'X', 'N', 2};
        Append(c, assigned, sizeof assigned, id);
        break;
    }
    case 3:
        for (const Player& p : g_players) {
            if (target == -1 ? (!p.hidden && p.id != sender) : p.id == target) {
                Append(p.connection, m, size, p.id);
                if (target != -1) break;
            }
        }
        break;
    case 4:
        std::erase_if(g_players, [&](const Player& p) { return p.id == sender; });
        break;
    case 101: {
        int32_t visible = 0;
        for (const Player& p : g_players) visible += p.hidden ? 0 : 1;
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

void Drop(Connection* c) {
    std::erase_if(g_players, [&](const Player& p) { return p.connection == c; });
    std::erase(g_dirty, c);
    epoll_ctl(g_epoll, EPOLL_CTL_DEL, c->fd, nullptr);
    close(c->fd);
    g_connections.erase(c->fd);
}

// Reads what is there and handles every whole message; false when the
// connection ended or broke the framing.
bool ReadFrom(Connection* c) {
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
            if (at[0] != 'N' || at[1] != 'L' || frame > kMaxFrame) return false;
            if (left < 4 + frame) break;
            Handle(c, at + 4, frame);
            c->inStart += 4 + frame;
        }
        c->in.erase(0, c->inStart);
        c->inStart = 0;
        if (static_cast<size_t>(n) < sizeof buffer) return true;
    }
}

// Writes what the system takes; false when the connection broke.
bool Flush(Connection* c) {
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
    if (wait != c->waitingToWrite) {
        epoll_event event{};
        event.events = wait ? (EPOLLIN | EPOLLOUT) : EPOLLIN;
        event.data.fd = c->fd;
        epoll_ctl(g_epoll, EPOLL_CTL_MOD, c->fd, &event);
        c->waitingToWrite = wait;
    }
    return c->out.size() <= kMaxOutput;
}

void Accept(int listener) {
    for (;;) {
        int fd = accept4(listener, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) return;
        int yes = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
        auto c = std::make_unique<Connection>();
        c->fd = fd;
        epoll_event event{};
        event.events = EPOLLIN;
        event.data.fd = fd;
        epoll_ctl(g_epoll, EPOLL_CTL_ADD, fd, &event);
        g_connections[fd] = std::move(c);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: session_relay PORT\n");
        return 2;
    }
    int listener = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    int yes = 1;
    setsockopt(listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(std::atoi(argv[1])));
    if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener, 128) != 0) {
        std::perror("session_relay");
        return 1;
    }
    g_epoll = epoll_create1(EPOLL_CLOEXEC);
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = listener;
    epoll_ctl(g_epoll, EPOLL_CTL_ADD, listener, &event);
    std::printf("ready\n");
    std::fflush(stdout);
    epoll_event events[256];
    for (;;) {
        int n = epoll_wait(g_epoll, events, 256, -1);
        for (int i = 0; i < n; ++i) {
            int fd = events[i].data.fd;
            if (fd == listener) {
                Accept(listener);
                continue;
            }
            auto it = g_connections.find(fd);
            if (it == g_connections.end()) continue;
            Connection* c = it->second.get();
            bool ok = true;
            if (events[i].events & (EPOLLIN | EPOLLHUP | EPOLLERR)) ok = ReadFrom(c);
            if (ok && (events[i].events & EPOLLOUT)) ok = Flush(c);
            if (!ok) Drop(c);
        }
        std::vector<Connection*> dirty;
        dirty.swap(g_dirty);
        for (Connection* c : dirty) {
            c->dirty = false;
            if (!Flush(c)) Drop(c);
        }
    }
}
