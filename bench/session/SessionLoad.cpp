// Network sessions under load, against a plain relay. A session host (a
// process that only hosts, through the session commands) and the plain relay
// (bench/session/PlainRelay.cpp, the reference) each get N load clients on
// loopback: processes that speak the session protocol on a raw socket, each
// with one registered player. Every row (clients, message size, to one player
// or to everybody) runs on the host and then on the relay, in the same run:
// messages delivered per second, one-way latency p50/p99 under that load,
// and the server's CPU time per delivered message.
//
// The load is a closed loop: a client sends its next message only while it
// is fewer than a window ahead of what it has received from each of the
// clients that send to it, so no queue anywhere grows past the window. To
// one player, client i sends to client i + 1 (in a ring); to everybody, every
// client broadcasts and receives the others' messages.
//
// Then two processes that use the session commands as a program does: the
// query round trip, and the latency of a message relayed right after a few
// quick queries (where small writes held back for acknowledgements would
// show as stalls of tens of milliseconds). Last, the host's idle CPU.
//
//   session_load [-s CPUS] [-c CPUS] [-r RUNS] [-m MODE] [-b BYTES] [CLIENTS...]
//     -s CPUS   cores of the servers (e.g. 0,1), -c CPUS   cores of the clients
//     -r RUNS   runs of each row on each server, in turn (default 9), after
//               one that does not count; the run with the middle rate is
//               shown
//     -v        every run's figures too
//     -m MODE   only the rows of one mode: one or everybody (any other is
//               refused)
//     -b BYTES  only the rows of one message size: 16 or 1024 (any other
//               is refused)
//     -x        a second plain relay in place of the host: the spread of
//               the measurement itself
//     CLIENTS   clients of each row (default: 8 50)
//
// Runs in a network of its own when it may (root), else on this machine's
// loopback; either way on two ports the system finds free at the start (not
// the session's default port 26000, which a chat or game may be using). Ends with status 1, saying why, when a
// message was lost, a send failed, a row did not finish within a minute or a
// query went unanswered. SIGINT, SIGTERM and SIGHUP end the processes it
// started (the host, the relay and the clients) with it.
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/Services.h"
#include "net/NetSession.h"
#include "net/SessionCommands.h"
#include "RawSession.h"
#include "support/PrivateNetwork.h"

namespace {

constexpr int kRowTimeoutMs = 60000;

// Two different TCP ports of the loopback that no socket has now (the
// system's choice; both are held until both are found): 0 for one that
// could not be had.
std::pair<int, int> FreeLoopbackPorts() {
    int ports[2] = {0, 0}, fds[2] = {-1, -1};
    for (int i = 0; i < 2; ++i) {
        fds[i] = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (fds[i] >= 0 && bind(fds[i], reinterpret_cast<sockaddr*>(&address), size) == 0 &&
            getsockname(fds[i], reinterpret_cast<sockaddr*>(&address), &size) == 0)
            ports[i] = ntohs(address.sin_port);
    }
    for (int fd : fds) {
        if (fd >= 0) close(fd);
    }
    return {ports[0], ports[1]};
}

// The ports of the session host and the plain relay, found at the start.
int g_hostPort = 0;
int g_relayPort = 0;

int64_t NowNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void SleepUs(int64_t us) {
    timespec pause = {static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
    nanosleep(&pause, nullptr);
}

std::vector<int> g_serverCpus, g_clientCpus;

void Pin(const std::vector<int>& cpus) {
    if (cpus.empty()) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus) CPU_SET(cpu, &set);
    sched_setaffinity(0, sizeof set, &set);
}

std::string ReadLine(int fd) {
    std::string line;
    char c;
    while (read(fd, &c, 1) == 1 && c != '\n') line += c;
    return line;
}

void WriteLine(int fd, const std::string& line) {
    std::string text = line + "\n";
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

// ---- Load clients: session messages on a raw socket (RawSession.h).

// A load client: one connection, one player.
class LoadClient {
public:
    explicit LoadClient(int port) {
        fd_ = ConnectToLoopback(static_cast<uint16_t>(port));
        if (fd_ < 0) return;
        std::string registration(152, '\0');
        PutInt32(registration, 0, -1);
        PutInt32(registration, 4, -1);
        std::memcpy(registration.data() + 10, "load", 4);
        std::string out;
        AppendMessage(out, 1, 0, 0, registration);
        if (!SendAll(out)) return;
        int64_t deadline = NowNs() + 10000000000LL;
        while (id_ == 0 && NowNs() < deadline && Receive(100)) {
        }
    }

    int32_t Id() const { return id_; }

    // "run TARGET COUNT SIZE WINDOW SENDERS EXPECT": COUNT messages of SIZE
    // payload bytes to TARGET (-1: everybody), never more than WINDOW ahead of
    // any of the SENDERS that send to this client, until EXPECT came. Answer:
    // sent, received, failed (1 when the connection broke or time ran out),
    // then a sample of the latencies in ns.
    std::string Run(std::istringstream& words) {
        int32_t target;
        int64_t count, size, window, senders, expect;
        words >> target >> count >> size >> window >> senders >> expect;
        fromSender_.clear();
        latencies_.clear();
        received_ = 0;
        int64_t sent = 0, deadline = NowNs() + kRowTimeoutMs * 1000000LL;
        bool failed = false;
        std::string out, payload(static_cast<size_t>(size), 'x');
        while ((sent < count || received_ < expect) && !failed) {
            if (NowNs() > deadline) {
                failed = true;
                break;
            }
            int64_t allowed = count;
            if (senders > 0) {
                int64_t least = static_cast<int64_t>(fromSender_.size()) < senders ? 0 : LLONG_MAX;
                for (const auto& [id, n] : fromSender_) least = std::min(least, n);
                allowed = std::min(count, least + window);
            }
            out.clear();
            for (; sent < allowed; ++sent) {
                int64_t now = NowNs();
                std::memcpy(payload.data(), &now, std::min<size_t>(sizeof now, payload.size()));
                AppendMessage(out, 3, target, id_, payload);
            }
            if (!out.empty() && !SendAll(out)) failed = true;
            if (!failed && received_ < expect && !Receive(1)) failed = true;
        }
        std::sort(latencies_.begin(), latencies_.end());
        std::ostringstream answer;
        answer << sent << ' ' << received_ << ' ' << (failed ? 1 : 0);
        size_t samples = std::min<size_t>(latencies_.size(), 2000);
        for (size_t i = 0; i < samples; ++i) answer << ' ' << latencies_[i * latencies_.size() / samples];
        return answer.str();
    }

private:
    bool SendAll(const std::string& bytes) {
        size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = send(fd_, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                done += static_cast<size_t>(n);
            } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                // Take in what has come meanwhile, so neither side waits on
                // the other.
                if (!Receive(1)) return false;
            } else if (n < 0 && errno != EINTR) {
                return false;
            }
        }
        return true;
    }

    // Takes in what arrives within ms; false when the connection ended.
    bool Receive(int ms) {
        pollfd p{fd_, POLLIN, 0};
        if (poll(&p, 1, ms) <= 0) return true;
        char buffer[1 << 16];
        ssize_t n = recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n == 0) return false;
        if (n < 0) return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR;
        in_.append(buffer, static_cast<size_t>(n));
        int64_t now = NowNs();
        size_t at = 0;
        while (in_.size() - at >= 4) {
            const uint8_t* frame = reinterpret_cast<const uint8_t*>(in_.data()) + at;
            size_t size = (static_cast<size_t>(frame[2]) << 8) | frame[3];
            if (in_.size() - at < 4 + size) break;
            const uint8_t* m = frame + 4;
            if (size >= 20) {
                if (m[4] == 2 && id_ == 0) id_ = Int32At(m + 9);
                if (m[4] == 3) {
                    ++received_;
                    ++fromSender_[Int32At(m + 13)];
                    if (Int32At(m + 5) >= 8) {
                        int64_t sentAt;
                        std::memcpy(&sentAt, m + 17, sizeof sentAt);
                        latencies_.push_back(now - sentAt);
                    }
                }
            }
            at += 4 + size;
        }
        in_.erase(0, at);
        return true;
    }

    int fd_ = -1;
    int32_t id_ = 0;
    std::string in_;
    int64_t received_ = 0;
    std::map<int32_t, int64_t> fromSender_;
    std::vector<int64_t> latencies_;
};

// ---- Child processes, driven by lines on a pipe.

// The signals that end this program, and with it the children it started.
constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t EndSignalSet() {
    sigset_t set;
    sigemptyset(&set);
    for (int number : kEndSignals) sigaddset(&set, number);
    return set;
}

// The children started and not reaped yet: only those ids are signalled,
// as no other process can have them until they are reaped. Changed only
// with the end signals blocked, so that the handler finds it whole.
std::vector<pid_t> g_children;

// Blocks the end signals for its scope.
class EndSignalsBlocked {
public:
    EndSignalsBlocked() {
        const sigset_t blocked = EndSignalSet();
        sigprocmask(SIG_BLOCK, &blocked, &old_);
    }
    ~EndSignalsBlocked() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
    EndSignalsBlocked(const EndSignalsBlocked&) = delete;
    EndSignalsBlocked& operator=(const EndSignalsBlocked&) = delete;

private:
    sigset_t old_;
};

// Ends every child (SIGTERM, which none of them catches) and reaps it, then
// ends this program by the same signal.
extern "C" void OnEndSignal(int number) {
    for (pid_t pid : g_children) kill(pid, SIGTERM);
    for (pid_t pid : g_children) waitpid(pid, nullptr, 0);
    signal(number, SIG_DFL);
    raise(number);
}

void CatchEndSignals() {
    struct sigaction action = {};
    action.sa_handler = OnEndSignal;
    action.sa_mask = EndSignalSet();
    for (int number : kEndSignals) sigaction(number, &action, nullptr);
}

// In a child just forked: the end signals do what they do by default again.
void DropEndSignals() {
    for (int number : kEndSignals) signal(number, SIG_DFL);
    const sigset_t blocked = EndSignalSet();
    sigprocmask(SIG_UNBLOCK, &blocked, nullptr);
}

// Reaps a child that is ending (told to, or signalled).
void Reap(pid_t pid) {
    {
        EndSignalsBlocked blocked;
        g_children.erase(std::remove(g_children.begin(), g_children.end(), pid), g_children.end());
    }
    waitpid(pid, nullptr, 0);
}

struct Child {
    pid_t pid = -1;
    int toChild = -1;
    int fromChild = -1;
    std::string hello;   // the first line it wrote
};

Child Start(const std::vector<int>& cpus, const std::function<void(int in, int out)>& body) {
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0) std::exit(1);
    Child child;
    {
        // Listed before a signal can come.
        EndSignalsBlocked blocked;
        child.pid = fork();
        if (child.pid == 0) {
            DropEndSignals();
            close(down[1]);
            close(up[0]);
            Pin(cpus);
            body(down[0], up[1]);
            _exit(0);
        }
        if (child.pid > 0) g_children.push_back(child.pid);
    }
    close(down[0]);
    close(up[1]);
    child.toChild = down[1];
    child.fromChild = up[0];
    child.hello = ReadLine(child.fromChild);
    return child;
}

void Stop(Child& child) {
    WriteLine(child.toChild, "quit");
    close(child.toChild);
    close(child.fromChild);
    Reap(child.pid);
}

std::string g_relayProgram;
bool g_relayAgainstItself = false;

Child StartRelay(int port);

Child StartHost() {
    if (g_relayAgainstItself) return StartRelay(g_hostPort);
    return Start(g_serverCpus, [](int in, int out) {
        g_netSession = new NetSession();
        bool ok = HostSession(StringValue(std::to_string(g_hostPort).c_str())) > 0;
        WriteLine(out, ok ? "ready" : "failed");
        ReadLine(in);
        g_netSession->EndAtShutdown();
    });
}

Child StartRelay(int port) {
    return Start(g_serverCpus, [port](int, int out) {
        dup2(out, STDOUT_FILENO);
        execl(g_relayProgram.c_str(), "session_relay", std::to_string(port).c_str(), nullptr);
        WriteLine(out, "failed");
    });
}

Child StartLoadClient(int port) {
    return Start(g_clientCpus, [port](int in, int out) {
        LoadClient client(port);
        WriteLine(out, std::to_string(client.Id()));
        for (;;) {
            std::istringstream words(ReadLine(in));
            std::string command;
            words >> command;
            if (command != "run") break;
            WriteLine(out, client.Run(words));
        }
    });
}

// A process using the session commands: "queries K WANT" asks K counts
// (answer: failures, then the round trips in ns); "after-queries TARGET
// ROUNDS" sends ROUNDS messages, each right after three quick counts;
// "take N" takes N messages (answer: failures, then their latencies in ns).
Child StartCommandClient(int port) {
    return Start(g_clientCpus, [port](int in, int out) {
        g_netSession = new NetSession();
        StringValue portText(std::to_string(port).c_str());
        bool ok = JoinSession(StringValue("127.0.0.1"), portText) > 0;
        StringValue me = ok ? CreateSessionPlayer(StringValue("commands")) : StringValue("-1");
        WriteLine(out, me.CStr());
        for (;;) {
            std::istringstream words(ReadLine(in));
            std::string command;
            words >> command;
            std::ostringstream answer;
            if (command == "queries") {
                int count, want, failures = 0;
                words >> count >> want;
                std::vector<int64_t> times;
                for (int i = 0; i < count; ++i) {
                    int64_t start = NowNs();
                    failures += CountSessionPlayers() == want ? 0 : 1;
                    times.push_back(NowNs() - start);
                }
                answer << failures;
                for (int64_t t : times) answer << ' ' << t;
            } else if (command == "after-queries") {
                std::string target;
                int rounds, failures = 0;
                words >> target >> rounds;
                for (int i = 0; i < rounds; ++i) {
                    for (int q = 0; q < 3; ++q) CountSessionPlayers();
                    failures += SendSessionMessage(me, StringValue(target.c_str()),
                                                   StringValue(std::to_string(NowNs()).c_str())) > 0 ? 0 : 1;
                    SleepUs(5000);
                }
                answer << failures;
            } else if (command == "take") {
                int count;
                words >> count;
                std::vector<int64_t> latencies;
                int64_t deadline = NowNs() + kRowTimeoutMs * 1000000LL;
                while (static_cast<int>(latencies.size()) < count && NowNs() < deadline) {
                    StringValue text = ReceiveSessionMessage(me);
                    if (text.Length() == 0) {
                        SleepUs(20);
                        continue;
                    }
                    latencies.push_back(NowNs() - std::atoll(text.CStr()));
                }
                answer << count - static_cast<int>(latencies.size());
                for (int64_t l : latencies) answer << ' ' << l;
            } else {
                break;
            }
            WriteLine(out, answer.str());
        }
        g_netSession->EndAtShutdown();
    });
}

// ---- Figures.

// CPU time (user and system, all threads) of a process so far, in ns: the
// scheduler's own count, where /proc/PID/stat counts in ticks of 10 ms (a
// fifth of a 16-byte row's whole CPU time on a server).
int64_t ProcessCpuNs(pid_t pid) {
    clockid_t clock;
    timespec t{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return 0;
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

struct Figures {
    double perSecond = 0;
    double p50Us = 0, p99Us = 0;
    double cpuUsPerMessage = 0;
    std::string failure;   // empty when every message came
};

double Percentile(std::vector<int64_t>& samples, double q) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    return samples[static_cast<size_t>(q * static_cast<double>(samples.size() - 1))] / 1000.0;
}

bool g_failed = false;

void Fail(const std::string& why) {
    std::printf("FAILED: %s\n", why.c_str());
    std::fflush(stdout);
    g_failed = true;
}

// One closed-loop run of all clients against one server.
Figures RunRow(std::vector<Child>& clients, pid_t server, bool broadcast, int size) {
    int n = static_cast<int>(clients.size());
    int64_t senders = broadcast ? n - 1 : 1;
    int64_t delivered = size <= 16 ? 1000000 : 400000;
    int64_t count = std::max<int64_t>(10, delivered / (n * senders));
    int64_t window = std::clamp<int64_t>(128 * 1024 / (senders * (size + 24)), 1, 64);
    int64_t cpu = ProcessCpuNs(server), start = NowNs();
    for (int i = 0; i < n; ++i) {
        std::string target = broadcast ? "-1" : clients[(i + 1) % n].hello;
        WriteLine(clients[i].toChild, "run " + target + " " + std::to_string(count) + " " + std::to_string(size) +
                                          " " + std::to_string(window) + " " + std::to_string(senders) + " " +
                                          std::to_string(count * senders));
    }
    Figures figures;
    std::vector<int64_t> latencies;
    int64_t received = 0, lost = 0;
    int failures = 0;
    for (Child& c : clients) {
        std::istringstream words(ReadLine(c.fromChild));
        int64_t sent = 0, got = 0, failed = 1;
        words >> sent >> got >> failed;
        for (int64_t l; words >> l;) latencies.push_back(l);
        received += got;
        lost += std::max<int64_t>(0, count * senders - got) + (count - sent);
        failures += static_cast<int>(failed);
    }
    int64_t spanNs = std::max<int64_t>(1, NowNs() - start);
    int64_t cpuNs = ProcessCpuNs(server) - cpu;
    if (lost > 0 || failures > 0) {
        std::ostringstream why;
        why << lost << " messages lost or unsent, " << failures << " of " << n
            << " clients lost their connection or ran out of time";
        figures.failure = why.str();
    }
    figures.perSecond = static_cast<double>(received) * 1e9 / static_cast<double>(spanNs);
    figures.p50Us = Percentile(latencies, 0.5);
    figures.p99Us = Percentile(latencies, 0.99);
    figures.cpuUsPerMessage = received ? static_cast<double>(cpuNs) / 1000.0 / static_cast<double>(received) : 0;
    return figures;
}

int g_repeats = 9;
bool g_everyRun = false;
const char* g_onlyMode = nullptr;  // "one" or "everybody"
int g_onlyBytes = 0;

// The run with the middle rate; a failed run, if any.
Figures Middle(std::vector<Figures> runs) {
    for (const Figures& f : runs) {
        if (!f.failure.empty()) return f;
    }
    std::sort(runs.begin(), runs.end(), [](const Figures& a, const Figures& b) { return a.perSecond < b.perSecond; });
    return runs[runs.size() / 2];
}

std::string Row(const Figures& f) {
    char text[96];
    std::snprintf(text, sizeof text, "%10.0f %8.1f %8.1f %7.2f", f.perSecond, f.p50Us, f.p99Us, f.cpuUsPerMessage);
    return text;
}

std::vector<Child> StartLoadClients(int count, int port, const char* server) {
    std::vector<Child> clients;
    for (int i = 0; i < count; ++i) {
        clients.push_back(StartLoadClient(port));
        if (clients.back().hello == "0") Fail(std::string("a load client got no player id from the ") + server);
    }
    return clients;
}

void MeasureLoad(int n, Child& host, Child& relay) {
    std::vector<Child> onHost = StartLoadClients(n, g_hostPort, "host");
    std::vector<Child> onRelay = StartLoadClients(n, g_relayPort, "relay");
    if (g_failed) return;
    std::printf("\n%d clients %-13s %6s | %10s %8s %8s %7s | %10s %8s %8s %7s | %5s\n", n, "", "bytes",
                "host msg/s", "p50 us", "p99 us", "cpu us", "relay", "p50 us", "p99 us", "cpu us", "ratio");
    for (bool broadcast : {false, true}) {
        for (int size : {16, 1024}) {
            if (g_onlyMode != nullptr && broadcast != (std::strcmp(g_onlyMode, "everybody") == 0)) continue;
            if (g_onlyBytes != 0 && size != g_onlyBytes) continue;
            // Turn about, so both see the same moods of the machine, and
            // each going first as often as the other: the relay measured
            // against itself came out at 0.95 (the middle of eight runs)
            // when it always went first, 1.00 when they took turns.
            // The first run of a row on fresh clients is slower on both
            // servers alike (2.1 million messages a second on 8 clients of
            // 16 bytes to one, against about 3 after it) and does not count;
            // a loss in it still fails the row. The runs after it spread
            // widely on one and the same relay (2.6-3.4 million on that row),
            // so the run with the middle rate of nine counts: the relay
            // against itself (-x) gave 0.95-0.99 so, 0.90-1.04 with five.
            std::vector<Figures> hostRuns, relayRuns;
            if (Figures first = RunRow(onHost, host.pid, broadcast, size); !first.failure.empty()) {
                hostRuns.push_back(first);
            }
            if (Figures first = RunRow(onRelay, relay.pid, broadcast, size); !first.failure.empty()) {
                relayRuns.push_back(first);
            }
            for (int r = 0; r < g_repeats; ++r) {
                for (bool hostTurn : {r % 2 == 0, r % 2 != 0}) {
                    if (hostTurn) {
                        hostRuns.push_back(RunRow(onHost, host.pid, broadcast, size));
                        if (g_everyRun) std::printf("  host run  %s\n", Row(hostRuns.back()).c_str());
                    } else {
                        relayRuns.push_back(RunRow(onRelay, relay.pid, broadcast, size));
                        if (g_everyRun) std::printf("  relay run %s\n", Row(relayRuns.back()).c_str());
                    }
                }
            }
            Figures ours = Middle(hostRuns), plain = Middle(relayRuns);
            const char* mode = broadcast ? "to everybody" : "to one";
            std::string row = std::to_string(n) + " clients, " + std::to_string(size) + " B, " + mode;
            if (!ours.failure.empty()) Fail(row + " (host): " + ours.failure);
            if (!plain.failure.empty()) Fail(row + " (relay): " + plain.failure);
            if (!ours.failure.empty() || !plain.failure.empty()) continue;
            std::printf("%-23s %6d | %s | %s | %5.2f\n", mode, size, Row(ours).c_str(), Row(plain).c_str(),
                        ours.perSecond / plain.perSecond);
            std::fflush(stdout);
        }
    }
    for (Child& c : onHost) Stop(c);
    for (Child& c : onRelay) Stop(c);
}

// Query round trips, and messages relayed right after quick queries.
void MeasureCommands(int port, const char* server) {
    Child asking = StartCommandClient(port), taking = StartCommandClient(port);
    if (asking.hello == "-1" || taking.hello == "-1") {
        Fail(std::string("a session-command client could not join the ") + server);
    } else {
        WriteLine(asking.toChild, "queries 200 2");
        std::istringstream queries(ReadLine(asking.fromChild));
        int failures = 1;
        queries >> failures;
        std::vector<int64_t> trips;
        for (int64_t t; queries >> t;) trips.push_back(t);
        if (failures > 0) Fail(std::to_string(failures) + " of 200 queries to the " + server + " went unanswered");

        constexpr int kRounds = 100;
        WriteLine(taking.toChild, "take " + std::to_string(kRounds));
        WriteLine(asking.toChild, "after-queries " + taking.hello + " " + std::to_string(kRounds));
        std::istringstream sends(ReadLine(asking.fromChild)), takes(ReadLine(taking.fromChild));
        int sendFailures = 1, missing = 1;
        sends >> sendFailures;
        takes >> missing;
        std::vector<int64_t> latencies;
        for (int64_t l; takes >> l;) latencies.push_back(l);
        if (sendFailures > 0 || missing > 0) Fail(std::string("messages after queries were lost on the ") + server);
        std::printf("%-6s query round trip p50 %7.1f us, p99 %7.1f us; message after 3 queries p50 %7.1f us, "
                    "p99 %7.1f us\n",
                    server, Percentile(trips, 0.5), Percentile(trips, 0.99), Percentile(latencies, 0.5),
                    Percentile(latencies, 0.99));
    }
    Stop(asking);
    Stop(taking);
}

std::vector<int> CpuList(const char* text) {
    std::vector<int> cpus;
    std::istringstream words(text);
    for (std::string cpu; std::getline(words, cpu, ',');) cpus.push_back(std::atoi(cpu.c_str()));
    return cpus;
}

}  // namespace

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);
    CatchEndSignals();
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "-s" || arg == "-c") && i + 1 < argc) {
            (arg == "-s" ? g_serverCpus : g_clientCpus) = CpuList(argv[++i]);
        } else if (arg == "-r" && i + 1 < argc) {
            g_repeats = std::max(1, std::atoi(argv[++i]));
        } else if (arg == "-v") {
            g_everyRun = true;
        } else if (arg == "-x") {
            g_relayAgainstItself = true;
        } else if (arg == "-m" && i + 1 < argc) {
            g_onlyMode = argv[++i];
            if (std::strcmp(g_onlyMode, "one") != 0 && std::strcmp(g_onlyMode, "everybody") != 0) {
                std::fprintf(stderr, "session_load: -m takes one or everybody (the rows' modes), not \"%s\"\n",
                             g_onlyMode);
                return 2;
            }
        } else if (arg == "-b" && i + 1 < argc) {
            std::string bytes = argv[++i];
            if (bytes != "16" && bytes != "1024") {
                std::fprintf(stderr, "session_load: -b takes 16 or 1024 (the rows' message sizes), not \"%s\"\n",
                             bytes.c_str());
                return 2;
            }
            g_onlyBytes = std::stoi(bytes);
        } else if (int clients = std::atoi(argv[i]); clients >= 2) {
            sizes.push_back(clients);
        } else {
            std::fprintf(stderr, "usage: session_load [-s CPUS] [-c CPUS] [-r RUNS] [-v] [-x] [-m one|everybody] "
                                 "[-b 16|1024] [CLIENTS (2 or more)...]\n");
            return 2;
        }
    }
    if (sizes.empty()) sizes = {8, 50};
    char self[4096] = {};
    ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string program(self, length > 0 ? static_cast<size_t>(length) : 0);
    g_relayProgram = program.substr(0, program.rfind('/') + 1) + "session_relay";
    std::string notIsolated;
    bool isolated = testsupport::EnterPrivateNetwork(notIsolated);
    std::tie(g_hostPort, g_relayPort) = FreeLoopbackPorts();
    if (g_hostPort == 0 || g_relayPort == 0) {
        std::printf("FAILED: no two free ports on the loopback\n");
        return 1;
    }
    std::printf("session load on loopback%s, ports %d (host) and %d (relay): %s against a plain relay, closed loop\n"
                "(msg/s delivered; latency one way under that load; server CPU per delivered message)\n",
                isolated ? " (private network)" : "", g_hostPort, g_relayPort,
                g_relayAgainstItself ? "a plain relay in the host's place" : "the session host");
    Child host = StartHost(), relay = StartRelay(g_relayPort);
    if (host.hello != "ready") Fail("the host did not start");
    if (relay.hello != "ready") Fail("the relay did not start (" + g_relayProgram + ")");
    for (int clients : sizes) {
        if (!g_failed) MeasureLoad(clients, host, relay);
    }
    if (!g_failed) {
        std::printf("\n");
        MeasureCommands(g_hostPort, "host");
        MeasureCommands(g_relayPort, "relay");
        int64_t cpu = ProcessCpuNs(host.pid);
        SleepUs(2000000);
        std::printf("idle CPU of the host: %.2f%% of one core\n", (ProcessCpuNs(host.pid) - cpu) / 2e7);
    }
    if (g_relayAgainstItself) kill(host.pid, SIGTERM);
    Stop(host);
    kill(relay.pid, SIGTERM);
    Stop(relay);
    if (g_failed) std::printf("session load FAILED\n");
    return g_failed ? 1 : 0;
}
