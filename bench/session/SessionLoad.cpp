// Network sessions under load: one host process and N client processes on
// loopback, each a player that uses the session commands as a program does.
// Measures messages delivered per second, one-way latency, the query round
// trip, the idle cost of the session thread and the latency for the others
// while one client stops reading (it is stopped with SIGSTOP).
//
//   session_load [CLIENTS...]      default: 8 50
//
// Runs in a network of its own when it may (root), else on port 26000 of
// this machine's loopback. Figures go to standard output; nothing is gated.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/Services.h"
#include "net/NetSession.h"
#include "net/SessionCommands.h"
#include "support/PrivateNetwork.h"

namespace {

int64_t NowNs() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

int64_t CpuUs() {
    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000000LL + usage.ru_utime.tv_usec +
           usage.ru_stime.tv_usec;
}

void SleepUs(int64_t us) {
    timespec pause = {static_cast<time_t>(us / 1000000), static_cast<long>(us % 1000000) * 1000};
    nanosleep(&pause, nullptr);
}

// ---- The players' side: one process each, driven by lines on a pipe.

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

// "run TARGET COUNT SIZE PACE_US EXPECTED TIMEOUT_MS": sends COUNT messages
// of SIZE bytes to TARGET (0: everybody) while taking its own messages until
// EXPECTED came or the time is over. Answer: sent, received, ns from the
// start to the last arrival, CPU us, then the latencies in us.
std::string Run(const StringValue& me, std::istringstream& words) {
    int target, count, size, paceUs, expected, timeoutMs;
    words >> target >> count >> size >> paceUs >> expected >> timeoutMs;
    std::string targetText = std::to_string(target);
    std::vector<int64_t> latencies;
    int64_t start = NowNs(), cpu = CpuUs(), last = start, nextSend = start;
    int sent = 0;
    while ((sent < count || static_cast<int>(latencies.size()) < expected) &&
           NowNs() - start < timeoutMs * 1000000LL) {
        bool busy = false;
        if (sent < count && NowNs() >= nextSend) {
            std::string text = std::to_string(NowNs()) + " ";
            text.resize(static_cast<size_t>(size), 'x');
            sent += SendSessionMessage(me, StringValue(targetText.c_str()), StringValue(text.c_str())) > 0;
            nextSend += paceUs * 1000LL;
            busy = true;
        }
        StringValue text = ReceiveSessionMessage(me);
        if (text.Length() > 0) {
            last = NowNs();
            latencies.push_back((last - std::atoll(text.CStr())) / 1000);
            busy = true;
        }
        if (!busy) SleepUs(100);
    }
    std::ostringstream answer;
    answer << sent << ' ' << latencies.size() << ' ' << (last - start) << ' ' << (CpuUs() - cpu);
    for (int64_t l : latencies) answer << ' ' << l;
    return answer.str();
}

std::string Query(std::istringstream& words) {
    int count;
    words >> count;
    std::ostringstream answer;
    answer << "0 0 0 0";
    for (int i = 0; i < count; ++i) {
        int64_t start = NowNs();
        CountSessionPlayers();
        answer << ' ' << (NowNs() - start) / 1000;
    }
    return answer.str();
}

std::string Idle(std::istringstream& words) {
    int ms;
    words >> ms;
    int64_t cpu = CpuUs();
    SleepUs(ms * 1000LL);
    return std::to_string(CpuUs() - cpu);
}

void Player(int in, int out, int port, bool hosting, const std::string& name) {
    g_netSession = new NetSession();
    StringValue portText(std::to_string(port).c_str());
    bool ok = hosting ? HostSession(portText) : JoinSession(StringValue("127.0.0.1"), portText);
    StringValue me = ok ? CreateSessionPlayer(StringValue(name.c_str())) : StringValue("-1");
    WriteLine(out, me.CStr());
    for (;;) {
        std::istringstream words(ReadLine(in));
        std::string command;
        words >> command;
        if (command == "run") WriteLine(out, Run(me, words));
        else if (command == "query") WriteLine(out, Query(words));
        else if (command == "idle") WriteLine(out, Idle(words));
        else break;
    }
    g_netSession->EndAtShutdown();
    _exit(0);
}

// ---- The conductor.

struct Peer {
    pid_t pid = -1;
    int toPeer = -1;
    int fromPeer = -1;
    std::string id;
};

Peer Start(int port, bool hosting, const std::string& name) {
    int down[2], up[2];
    if (pipe(down) != 0 || pipe(up) != 0) std::exit(1);
    Peer peer;
    peer.pid = fork();
    if (peer.pid == 0) {
        close(down[1]);
        close(up[0]);
        Player(down[0], up[1], port, hosting, name);
    }
    close(down[0]);
    close(up[1]);
    peer.toPeer = down[1];
    peer.fromPeer = up[0];
    peer.id = ReadLine(peer.fromPeer);
    return peer;
}

struct Outcome {
    int64_t sent = 0, received = 0, spanNs = 0, cpuUs = 0;
    std::vector<int64_t> latencies;
};

// Sends each peer its command, then collects every answer.
std::vector<Outcome> Ask(std::vector<Peer*> peers, const std::function<std::string(size_t)>& command) {
    for (size_t i = 0; i < peers.size(); ++i) WriteLine(peers[i]->toPeer, command(i));
    std::vector<Outcome> outcomes;
    for (Peer* p : peers) {
        std::istringstream words(ReadLine(p->fromPeer));
        Outcome o;
        words >> o.sent >> o.received >> o.spanNs >> o.cpuUs;
        for (int64_t l; words >> l;) o.latencies.push_back(l);
        outcomes.push_back(o);
    }
    return outcomes;
}

std::string Percentiles(std::vector<int64_t> samples) {
    if (samples.empty()) return "      -       -";
    std::sort(samples.begin(), samples.end());
    char text[64];
    std::snprintf(text, sizeof text, "%7lld %7lld", static_cast<long long>(samples[samples.size() / 2]),
                  static_cast<long long>(samples[samples.size() * 99 / 100]));
    return text;
}

std::vector<int64_t> AllLatencies(const std::vector<Outcome>& outcomes) {
    std::vector<int64_t> all;
    for (const Outcome& o : outcomes) all.insert(all.end(), o.latencies.begin(), o.latencies.end());
    return all;
}

void Measure(int clients, int port) {
    Peer host = Start(port, true, "host");
    std::vector<Peer> joined;
    for (int i = 0; i < clients; ++i) joined.push_back(Start(port, false, "c" + std::to_string(i)));
    std::vector<Peer*> everyone{&host}, senders;
    for (Peer& p : joined) {
        everyone.push_back(&p);
        senders.push_back(&p);
    }
    bool ready = host.id != "-1";
    for (Peer& p : joined) ready = ready && p.id != "-1";
    std::printf("\n%d clients%s\n", clients, ready ? "" : " (some did not get a player id)");
    std::printf("%-26s %6s %11s %9s %15s %9s\n", "messages", "bytes", "delivered/s", "lost", "latency p50 p99",
                "host us/m");

    for (bool broadcast : {false, true}) {
        for (int size : {16, 1024}) {
            // Throughput: everybody sends at once.
            int total = 60000;
            int count = broadcast ? std::max(1, total / (clients * clients)) : total / clients;
            auto expected = [&](size_t i) {
                if (!broadcast) return i == 0 ? clients * count : 0;
                return (i == 0 ? clients : clients - 1) * count;
            };
            std::string target = broadcast ? "0" : host.id;
            std::vector<Outcome> burst = Ask(everyone, [&](size_t i) {
                return "run " + std::string(i == 0 ? "0" : target) + " " + std::to_string(i == 0 ? 0 : count) + " " +
                       std::to_string(size) + " 0 " + std::to_string(expected(i)) + " 20000";
            });
            int64_t received = 0, wanted = 0, spanNs = 1;
            for (size_t i = 0; i < burst.size(); ++i) {
                received += burst[i].received;
                wanted += expected(i);
                spanNs = std::max(spanNs, burst[i].spanNs);
            }
            // Latency: paced sends.
            int paced = broadcast ? std::max(2, 2000 / (clients * clients)) : std::max(2, 4000 / clients);
            int paceUs = broadcast ? 10000 : 2000;
            std::vector<Outcome> calm = Ask(everyone, [&](size_t i) {
                int want = broadcast ? (i == 0 ? clients : clients - 1) * paced : (i == 0 ? clients * paced : 0);
                return "run " + std::string(i == 0 ? "0" : target) + " " + std::to_string(i == 0 ? 0 : paced) + " " +
                       std::to_string(size) + " " + std::to_string(paceUs) + " " + std::to_string(want) + " 20000";
            });
            std::printf("%-26s %6d %11.0f %8.2f%% %s us %9.1f\n", broadcast ? "to everybody" : "to one player",
                        size, received * 1e9 / spanNs, wanted ? 100.0 * (wanted - received) / wanted : 0.0,
                        Percentiles(AllLatencies(calm)).c_str(),
                        received ? static_cast<double>(burst[0].cpuUs) / received : 0.0);
        }
    }

    std::vector<Outcome> queries = Ask(senders, [](size_t) { return std::string("query 100"); });
    std::printf("query round trip p50 p99: %s us (%d clients asking at once)\n",
                Percentiles(AllLatencies(queries)).c_str(), clients);

    for (Peer* p : everyone) WriteLine(p->toPeer, "idle 2000");
    int64_t hostIdle = std::stoll(ReadLine(host.fromPeer)), clientIdle = 0;
    for (Peer& p : joined) clientIdle += std::stoll(ReadLine(p.fromPeer));
    std::printf("idle CPU: host %.2f%%, client mean %.2f%% of one core\n", hostIdle / 20000.0,
                clientIdle / 20000.0 / clients);

    // One client stops reading; the others go on broadcasting.
    kill(joined[0].pid, SIGSTOP);
    std::vector<Peer*> others{&host};
    for (size_t i = 1; i < joined.size(); ++i) others.push_back(&joined[i]);
    int paced = std::max(2, 2000 / (clients * clients));
    for (int size : {16, 1024}) {
        std::vector<Outcome> calm = Ask(others, [&](size_t i) {
            int want = (i == 0 ? clients - 1 : clients - 2) * paced;
            return "run " + std::string(i == 0 ? "0 0" : "0 " + std::to_string(paced)) + " " + std::to_string(size) +
                   " 10000 " + std::to_string(want) + " 20000";
        });
        std::printf("one client stopped, %4d-byte broadcasts: latency p50 p99 %s us\n", size,
                    Percentiles(AllLatencies(calm)).c_str());
    }
    kill(joined[0].pid, SIGKILL);
    for (Peer* p : everyone) WriteLine(p->toPeer, "quit");
    for (Peer* p : everyone) {
        waitpid(p->pid, nullptr, 0);
        close(p->toPeer);
        close(p->fromPeer);
    }
}

}  // namespace

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {8, 50};
    bool isolated = testsupport::EnterPrivateNetwork();
    std::printf("session load on loopback%s\n", isolated ? " (private network)" : "");
    for (int clients : sizes) Measure(clients, 26000);
    return 0;
}
