// The session host's pass (the session thread's look at its sockets, read,
// relay and write) beside the plain relay that session_load measures it
// against (bench/session/PlainRelay.h), on the same load in the same run:
// N raw clients on 127.0.0.1, one player each; in every iteration each
// client sends a burst of 16-byte text messages (to the next client's
// player, or to everybody) and the server takes passes until every client
// has all it waits for. server_ns/msg is the time spent in the server's
// passes a delivered message, system calls included; the iteration's time
// also holds the clients' sends and reads. Instructions a message:
// bench/callgrind_session.sh.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "hawknl/NetLibrary.h"
#include "hawknl/SocketTable.h"
#include "net/NetSession.h"
#include "net/SessionThread.h"
#include "session/PlainRelay.h"
#include "session/RawSession.h"

namespace {

constexpr int kPayloadBytes = 16;

// A session message in its frame.
std::string Frame(uint8_t type, int32_t target, int32_t sender, const std::string& payload) {
    std::string frame;
    AppendMessage(frame, type, target, sender, payload);
    return frame;
}

// A raw client with one registered player.
struct Client {
    int fd = -1;
    int32_t id = 0;
    std::string in;
    int64_t texts = 0;  // text messages received

    explicit Client(uint16_t port) : fd(ConnectToLoopback(port)) {
        if (fd >= 0) fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    }
    ~Client() {
        if (fd >= 0) close(fd);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    void Send(const std::string& bytes) {
        for (size_t at = 0; at < bytes.size();) {
            ssize_t n = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
            if (n > 0) at += static_cast<size_t>(n);
            if (n <= 0 && errno != EAGAIN && errno != EINTR) return;
        }
    }
    // Takes in what arrived: text messages are counted, an id kept.
    void Drain() {
        char buffer[65536];
        for (ssize_t n; (n = recv(fd, buffer, sizeof buffer, 0)) > 0;) in.append(buffer, static_cast<size_t>(n));
        size_t at = 0;
        while (in.size() - at >= 4) {
            size_t size = (static_cast<size_t>(static_cast<uint8_t>(in[at + 2])) << 8) | static_cast<uint8_t>(in[at + 3]);
            if (in.size() - at - 4 < size) break;
            const char* message = in.data() + at + 4;
            if (message[4] == 3) ++texts;
            if (message[4] == 2) std::memcpy(&id, message + 9, 4);
            at += 4 + size;
        }
        in.erase(0, at);
    }
};

// The session host: the session thread's passes, driven here.
struct HostServer {
    NetSession session;
    SessionThreadState state;
    uint16_t port = 0;

    HostServer() {
        nlInit();
        int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        int32_t listener = hawknl::AdoptDescriptor(fd, NL_RELIABLE_PACKETS);
        nlListen(listener);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        session.listenSocket = listener;
        session.hosting = 1;
        session.stopRequest = 0;
        BeginSessionThread(session, state);
    }
    ~HostServer() {
        session.stopRequest = 1;
        SessionPass(session, state);
        EndSessionThread(session, state);
        CloseSessionSocket(session.listenSocket);
        nlShutdown();
    }
    void Pass() {
        WaitForTraffic(state, 1);
        SessionPass(session, state);
    }
};

struct RelayServer {
    PlainRelay relay{0};
    uint16_t port = relay.Port();
    void Pass() { relay.Pass(1); }
};

// One burst from every client, delivered: the messages the clients got.
// Not inlined, so that callgrind counts the bursts.
template <typename Server>
[[gnu::noinline]] int64_t DeliverBurst(Server& server, std::vector<std::unique_ptr<Client>>& clients,
                                       const std::vector<std::string>& bursts, int64_t expected,
                                       std::chrono::nanoseconds& inServer) {
    for (size_t i = 0; i < clients.size(); ++i) clients[i]->Send(bursts[i]);
    for (bool done = false; !done;) {
        auto start = std::chrono::steady_clock::now();
        server.Pass();
        inServer += std::chrono::steady_clock::now() - start;
        done = true;
        for (auto& client : clients) {
            client->Drain();
            done = done && client->texts >= expected;
        }
    }
    int64_t delivered = 0;
    for (auto& client : clients) {
        delivered += client->texts;
        client->texts -= expected;
    }
    return delivered;
}

template <typename Server>
void RunLoad(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool everybody = state.range(1) != 0;
    const int senders = everybody ? n - 1 : 1;
    const int burst = std::clamp(1536 / senders, 1, 64);
    Server server;
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < n; ++i) {
        auto& client = clients.emplace_back(std::make_unique<Client>(server.port));
        client->Send(Frame(1, 0, 0, std::string(152, '\0')));
        for (int tries = 0; tries < 10000 && client->id == 0; ++tries) {
            server.Pass();
            client->Drain();
        }
        if (client->id == 0) {
            state.SkipWithError("a client got no player");
            return;
        }
    }
    std::vector<std::string> bursts;
    for (int i = 0; i < n; ++i) {
        int32_t target = everybody ? -1 : clients[static_cast<size_t>((i + 1) % n)]->id;
        std::string one = Frame(3, target, clients[static_cast<size_t>(i)]->id, std::string(kPayloadBytes, 'x'));
        std::string all;
        for (int k = 0; k < burst; ++k) all += one;
        bursts.push_back(all);
    }
    const int64_t expected = static_cast<int64_t>(burst) * senders;
    int64_t delivered = 0;
    std::chrono::nanoseconds inServer{0};
    for (auto _ : state) delivered += DeliverBurst(server, clients, bursts, expected, inServer);
    state.counters["msg/s"] = benchmark::Counter(static_cast<double>(delivered), benchmark::Counter::kIsRate);
    state.counters["server_ns/msg"] =
        delivered > 0 ? static_cast<double>(inServer.count()) / static_cast<double>(delivered) : 0;
}

void BM_SessionHostRelay(benchmark::State& state) { RunLoad<HostServer>(state); }
void BM_PlainRelay(benchmark::State& state) { RunLoad<RelayServer>(state); }

// {clients, to everybody}
#define SESSION_LOADS ArgNames({"clients", "everybody"})->Args({8, 0})->Args({8, 1})->Args({50, 0})->Args({50, 1})
BENCHMARK(BM_SessionHostRelay)->SESSION_LOADS->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainRelay)->SESSION_LOADS->Unit(benchmark::kMicrosecond);

}  // namespace
