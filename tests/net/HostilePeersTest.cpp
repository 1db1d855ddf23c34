// Peers that behave badly towards a host process (idle, greedy, flooding,
// never reading, breaking off), each case on a host of its own and each
// followed, while the bad peers are still there, by a well-behaved client
// that must be able to join, be relayed a message and get an answer.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "HoldingRelay.h"
#include "SessionTestSupport.h"
#include "net/SessionLimits.h"

// Named, so that its helpers stay apart from other files' in a unity build.
namespace hostilepeers {
namespace {

using Clock = std::chrono::steady_clock;
using sessiontest::Frame;
using sessiontest::HoldingRelay;
using sessiontest::Message;
using sessiontest::PeerProcess;
using sessiontest::RawPeer;
using sessiontest::ReadMessage;
using sessiontest::RegistrationPayload;

constexpr int kPort = 26000;
// The longest a client's quit from a stopped host may take, command to end:
// about 3 s is what a user is told (the removals' 2.5 s wait for room, then
// the network library's 0.5 s close linger). The quit took 3,003-3,005 ms in
// release builds, 3,002-3,007 ms under ASan and 3,008-3,011 ms in the ARM
// build under the emulator; the rest is room for a busy machine. A fixed
// figure, not one made of the waits: it catches a wait for each player
// (40 s) and waits that grow by 1 s or more in all (with a close linger of
// 1,500 ms the quit took 4,008-4,017 ms and failed), not less (with 1,000 ms
// it took 3,507-3,512 ms and passed).
constexpr int kMostQuitFromAStoppedHostMs = 4000;

// A host process with one player of its own, and the bad peers of a case.
struct Scene {
    PeerProcess host;
    std::string aliceId;
    std::vector<std::unique_ptr<RawPeer>> peers;

    RawPeer& Connect(int receiveBuffer = 0) {
        peers.push_back(std::make_unique<RawPeer>(kPort, receiveBuffer));
        return *peers.back();
    }
};

// Registers count players at once on the peer; how many ids came back.
int RegisterMany(RawPeer& peer, int count) {
    std::string all;
    for (int i = 0; i < count; ++i) all += Frame(Message(1, 0, 0, RegistrationPayload("Greedy" + std::to_string(i))));
    if (!peer.Send(all)) return 0;
    int ids = 0;
    ReadMessage id;
    while (ids < count && peer.ReceiveType(2, id)) ++ids;
    return ids;
}

// Whether the peer's join check is answered.
bool Answered(RawPeer& peer, int32_t ownId) {
    if (!peer.Send(Frame(Message(104, 0, ownId)))) return false;
    ReadMessage answer;
    return peer.ReceiveType(104, answer) && answer.PayloadInt() == 1;
}

// The well-behaved client: joins, sends to the host's player, is sent to,
// and gets an answer to a query.
void ExpectNewcomerServed(Scene& scene) {
    PeerProcess newcomer;
    ASSERT_EQ(newcomer.Ask("join - 26000"), "1");
    std::string id = newcomer.Ask("create Newcomer");
    ASSERT_GE(std::atoi(id.c_str()), 101) << id;
    EXPECT_EQ(newcomer.Ask("send " + id + " " + scene.aliceId + " hello host"), "1");
    EXPECT_EQ(scene.host.Ask("await " + scene.aliceId + " 5000"), "hello host");
    EXPECT_EQ(scene.host.Ask("send " + scene.aliceId + " " + id + " hello newcomer"), "1");
    EXPECT_EQ(newcomer.Ask("await " + id + " 5000"), "hello newcomer");
    EXPECT_EQ(newcomer.Ask("name " + scene.aliceId), "Alice");
}

struct PeerCase {
    const char* name;
    std::function<void(Scene&)> behave;
};

const std::vector<PeerCase>& PeerCases() {
    static const std::vector<PeerCase> cases = {
        {"IdleConnectionsFillTheTable",
         [](Scene& scene) {
             // With the host's own connection the table is full: the
             // newcomer takes the place of the oldest idle one.
             for (size_t i = 1; i < kMaxConnections; ++i) ASSERT_TRUE(scene.Connect().Connected());
         }},
        {"GreedyConnectionsRegisterMoreThanTheirShare",
         [](Scene& scene) {
             // Every connection but the newcomer's registers more players
             // than it may list.
             for (size_t i = 2; i < kMaxConnections; ++i) {
                 ASSERT_EQ(RegisterMany(scene.Connect(), static_cast<int>(kMaxPlayersPerConnection) + 8),
                           static_cast<int>(kMaxPlayersPerConnection) + 8);
             }
         }},
        {"RegistrationFloodOnOneConnection",
         [](Scene& scene) { ASSERT_EQ(RegisterMany(scene.Connect(), 200), 200); }},
        {"PeerThatNeverReads",
         [](Scene& scene) {
             RawPeer& sleeper = scene.Connect(4096);
             int32_t sleeperId = sleeper.Register("Sleeper");
             ASSERT_GE(sleeperId, 101);
             RawPeer& talker = scene.Connect();
             int32_t talkerId = talker.Register("Talker");
             std::string burst;
             for (int i = 0; i < 64; ++i) burst += Frame(Message(3, sleeperId, talkerId, std::string(1024, 'm')));
             for (int round = 0; round < 64; ++round) ASSERT_TRUE(talker.Send(burst));
             ASSERT_TRUE(Answered(talker, talkerId));
         }},
        {"HalfAFrameThenSilence",
         [](Scene& scene) {
             RawPeer& stalled = scene.Connect();
             int32_t id = stalled.Register("Stalled");
             ASSERT_TRUE(stalled.Send(Frame(Message(104, 0, id)).substr(0, 9)));
         }},
        {"AMegabyteOfGarbage",
         [](Scene& scene) {
             RawPeer& garbage = scene.Connect();
             garbage.Send(std::string(1 << 20, 'G'));
             EXPECT_TRUE(garbage.Ended());
         }},
        {"ResetInMidFrame",
         [](Scene& scene) {
             RawPeer& leaving = scene.Connect();
             int32_t id = leaving.Register("Leaving");
             ASSERT_TRUE(leaving.Send(Frame(Message(3, -1, id, "cut")).substr(0, 12)));
             leaving.Reset();
         }},
        {"FloodOfAHundredThousandMessages",
         [](Scene& scene) {
             RawPeer& flooder = scene.Connect();
             int32_t id = flooder.Register("Flooder");
             std::string flood;
             for (int i = 0; i < 100000; ++i) flood += Frame(Message(3, 999999, id, "x"));
             ASSERT_TRUE(flooder.Send(flood));
         }},
        {"ImpersonationOfTheHostsPlayer",
         [](Scene& scene) {
             RawPeer& impostor = scene.Connect();
             int32_t id = impostor.Register("Impostor");
             int32_t alice = std::atoi(scene.aliceId.c_str());
             ASSERT_TRUE(impostor.Send(Frame(Message(3, -1, alice, "not Alice")) + Frame(Message(4, 0, alice))));
             ASSERT_TRUE(Answered(impostor, id));
         }},
        {"DownloadAtTheHost",
         [](Scene& scene) {
             // Nobody listens on port 9 of the private network: the download
             // fails, and the host's sockets must not turn blocking.
             EXPECT_EQ(scene.host.Ask("download 127.0.0.1 9 / unused-download.txt"), "0");
         }},
    };
    return cases;
}

class HostilePeers : public testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        if (!sessiontest::EnterPrivateNetwork(whyNot)) GTEST_SKIP() << whyNot;
    }
};

TEST_F(HostilePeers, NewcomerIsServedWhileEachBadPeerIsThere) {
    for (const PeerCase& c : PeerCases()) {
        SCOPED_TRACE(c.name);
        Scene scene;
        ASSERT_EQ(scene.host.Ask("host 26000"), "1");
        scene.aliceId = scene.host.Ask("create Alice");
        ASSERT_EQ(scene.aliceId, "101");
        c.behave(scene);
        ExpectNewcomerServed(scene);
        // The host's own player was never removed or impersonated.
        EXPECT_EQ(scene.host.Ask("name 101"), "Alice");
    }
}

TEST_F(HostilePeers, ConnectionWithoutAPlayerIsClosedAfterItsTime) {
    Scene scene;
    ASSERT_EQ(scene.host.Ask("host 26000"), "1");
    RawPeer& idle = scene.Connect();
    RawPeer& registered = scene.Connect();
    int32_t id = registered.Register("Registered");
    ASSERT_GE(id, 101);
    EXPECT_TRUE(idle.Ended(kUnregisteredConnectionMs + 10000));
    EXPECT_TRUE(Answered(registered, id));
}

// Bytes the system holds unsent on the host's connection to a local port
// (the send queue of /proc/net/tcp), or -1 when there is no such connection.
long HostSendQueue(int peerPort) {
    FILE* table = std::fopen("/proc/self/net/tcp", "r");
    if (table == nullptr) return -1;
    char line[512];
    long queue = -1;
    while (std::fgets(line, sizeof line, table) != nullptr) {
        unsigned localPort = 0, remotePort = 0;
        unsigned long txQueue = 0;
        if (std::sscanf(line, " %*d: %*8x:%x %*8x:%x %*x %lx", &localPort, &remotePort, &txQueue) == 3 &&
            localPort == static_cast<unsigned>(kPort) && remotePort == static_cast<unsigned>(peerPort)) {
            queue = static_cast<long>(txQueue);
        }
    }
    std::fclose(table);
    return queue;
}

int LocalPort(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

TEST_F(HostilePeers, ShutdownAndResetWithBytesUnsentToAPeerThatStoppedReading) {
    PeerProcess host;
    for (const char* end : {"addresses", "quit"}) {
        SCOPED_TRACE(end);
        ASSERT_EQ(host.Ask("host 26000"), "1");
        RawPeer sleeper(kPort, 4096);
        int32_t sleeperId = sleeper.Register("Sleeper");
        ASSERT_GE(sleeperId, 101);
        RawPeer talker(kPort);
        int32_t talkerId = talker.Register("Talker");
        constexpr int kBurst = 64;
        std::string burst;
        for (int i = 0; i < kBurst; ++i) burst += Frame(Message(3, sleeperId, talkerId, std::string(1024, 'u')));
        // Messages for the sleeper until the system takes less than half of
        // a burst: the host's network library holds the rest, well below
        // what would make it drop the sleeper.
        const long burstOnTheWire = kBurst * (4 + 1044);
        long before = 0;
        bool held = false;
        for (int round = 0; round < 1000 && !held; ++round) {
            ASSERT_TRUE(talker.Send(burst));
            ASSERT_TRUE(Answered(talker, talkerId));  // the host has relayed the burst
            long queue = HostSendQueue(LocalPort(sleeper.Fd()));
            ASSERT_GE(queue, 0);
            held = round > 0 && queue - before < burstOnTheWire / 2;
            before = queue;
        }
        ASSERT_TRUE(held);
        if (end == std::string("quit")) {
            EXPECT_TRUE(host.Ask(end).starts_with("ending "));
            EXPECT_EQ(host.Answer(), "bye");
        } else {
            EXPECT_EQ(host.Ask(end), "127.0.0.1");
        }
    }
}

TEST_F(HostilePeers, FastClientWaitsForAHostThatReadsLateAndKeepsItsSessionAndPlayers) {
    Scene scene;
    ASSERT_EQ(scene.host.Ask("host 26000"), "1");
    scene.aliceId = scene.host.Ask("create Alice");
    PeerProcess fast;
    ASSERT_EQ(fast.Ask("join - 26000"), "1");
    std::string fastId = fast.Ask("create Fast");
    ASSERT_GE(std::atoi(fastId.c_str()), 101) << fastId;
    // The host reads nothing while it is stopped: the client sends until it
    // has waited its time for room, and gives up that one message only. The
    // messages are small, so the room left is less than a registration's.
    scene.host.Pause(true);
    std::string sent = fast.Ask("flood " + fastId + " " + scene.aliceId + " 1000000 100", 60000);
    EXPECT_GT(std::atoi(sent.c_str()), 0) << sent;
    EXPECT_LT(std::atoi(sent.c_str()), 1000000) << sent;
    // A player created now waits in vain (its registration waits for room),
    // and gives its id back when it comes.
    EXPECT_EQ(fast.Ask("create Late", 30000), "-1");
    scene.host.Pause(false);
    // The host catches up with what it took meanwhile, then answers.
    std::string count;
    for (int tries = 0; tries < 10 && (count = fast.Ask("count")) != "2"; ++tries) {
    }
    EXPECT_EQ(count, "2");
    EXPECT_EQ(scene.host.Ask("send " + scene.aliceId + " " + fastId + " still there"), "1");
    EXPECT_EQ(fast.Ask("await " + fastId + " 20000", 30000), "still there");
    EXPECT_EQ(fast.Ask("send " + fastId + " " + scene.aliceId + " yes"), "1");
    // Players created after it get their own ids.
    for (const char* name : {"After", "AndAgain"}) {
        std::string id = fast.Ask(std::string("create ") + name);
        EXPECT_GE(std::atoi(id.c_str()), 101) << name << ": " << id;
    }
    for (int tries = 0; tries < 100 && (count = fast.Ask("count")) != "4"; ++tries) {
    }
    EXPECT_EQ(count, "4");
}

// Has the client join at the port and create players until its connection
// holds as many as it may (with the player the join registered for its
// requests), then stops the host, which reads nothing while it is stopped:
// the client writes messages to the host's players (ids joined by commas,
// in turn) until its connection has no room left, at last for an empty
// message, which is as long as a removal of one of its players. sent: the
// messages whose send returned 1.
void FillTheConnectionOfAClientWithManyPlayers(Scene& scene, PeerProcess& client, int port, const std::string& targets,
                                               int& sent) {
    int hostsOwn = std::atoi(scene.host.Ask("count").c_str());
    ASSERT_GE(hostsOwn, 1);
    ASSERT_EQ(client.Ask("join 127.0.0.1 " + std::to_string(port)), "1");
    std::string firstId;
    for (size_t i = 1; i < kMaxPlayersPerConnection; ++i) {
        std::string id = client.Ask("create Player" + std::to_string(i));
        ASSERT_GE(std::atoi(id.c_str()), 101) << id;
        if (i == 1) firstId = id;
    }
    // The host's players and the client's but the hidden one.
    ASSERT_EQ(scene.host.Ask("count"), std::to_string(hostsOwn + kMaxPlayersPerConnection - 1));
    scene.host.Pause(true);
    sent = 0;
    for (const char* size : {" 1000", " 0"}) {
        std::string flood = client.Ask("flood " + firstId + " " + targets + " 1000000" + size, 60000);
        ASSERT_LT(std::atoi(flood.c_str()), 1000000) << flood;
        sent += std::atoi(flood.c_str());
    }
}

// Tells the client to quit and waits for the line it writes as its end
// begins; the time it wrote it (on the steady clock, which the processes
// share), however late this process reads it.
Clock::time_point BeginQuit(PeerProcess& client) {
    client.Tell("quit");
    const std::string ending = client.Answer();
    EXPECT_TRUE(ending.starts_with("ending ")) << ending;
    const long long ms = ending.starts_with("ending ") ? std::atoll(ending.c_str() + 7) : 0;
    return ms > 0 ? Clock::time_point(std::chrono::milliseconds(ms)) : Clock::now();
}

long MsSince(Clock::time_point start) {
    return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

TEST_F(HostilePeers, AClientWithManyPlayersQuitsWithinSecondsWhileItsHostIsStopped) {
    Scene scene;
    ASSERT_EQ(scene.host.Ask("host 26000"), "1");
    scene.aliceId = scene.host.Ask("create Alice");
    PeerProcess client;
    int sent = 0;
    ASSERT_NO_FATAL_FAILURE(FillTheConnectionOfAClientWithManyPlayers(scene, client, kPort, scene.aliceId, sent));
    // The removals share one wait for room; then the network library gives
    // what the connection still holds its close linger to go out. A wait for
    // each of the players would take 40 s.
    Clock::time_point start = Clock::now();
    BeginQuit(client);
    EXPECT_EQ(client.Answer(8 * kMostQuitFromAStoppedHostMs), "bye");
    EXPECT_LT(MsSince(start), kMostQuitFromAStoppedHostMs);
    scene.host.Pause(false);
}

// A host that was stopped while a client filled its connection reads again
// during the client's quit, at a time counted from when the quit began.
struct ResumeCase {
    const char* name;
    int resumeMs;
    // Until when a host that has gone on must have taken every message that
    // reached it for the case to tell anything: a host on a busy machine (or
    // under an emulator) that goes on later, or is still taking messages
    // then, may lose some rightly, and the run is skipped.
    int tellsUntilMs;
    // Whether the removals of the client's players reach the host: only
    // within their wait for room, as those that find none then are not sent.
    bool removalsArrive;
};

// When the host took the last message, counted from the quit's start, in
// release builds / under ASan / in the ARM build under the emulator: the
// first case 1,013-1,041 / 1,077-1,088 / 1,049-1,065 ms, the second
// 2,623-2,632 / 2,681-2,743 / 2,657-2,683 ms (12 to 137 ms after it went on).
const ResumeCase kResumeCases[] = {
    // Well within the removals' wait.
    {"WithinTheRemovalsWait", kSendRoomWaitMs * 2 / 5, kSendRoomWaitMs - 100, true},
    // After the removals' wait, within the 0.5 s the connection is then
    // given to send what it holds: the host has until 400 ms into it to take
    // all of that. 100 ms and not a share of the linger, so that a linger
    // that has ended when the host goes on fails (one of 0 or of 100 ms lost
    // some 300 messages of 6,700 to 8,900).
    {"WithinTheCloseLinger", kSendRoomWaitMs + 100, kSendRoomWaitMs + 400, false},
};

void PrintTo(const ResumeCase& c, std::ostream* out) { *out << c.name; }

// Each case on a network of its own (HostilePeers::SetUp), so that it passes,
// fails or is skipped on its own.
class HostThatReadsAgainDuringAClientsQuit : public HostilePeers, public testing::WithParamInterface<ResumeCase> {};

TEST_P(HostThatReadsAgainDuringAClientsQuit, GetsEveryMessageSentAndTheRemovalsWithinTheirWait) {
    const ResumeCase& c = GetParam();
    Scene scene;
    ASSERT_EQ(scene.host.Ask("host 26000"), "1");
    scene.aliceId = scene.host.Ask("create Alice");
    // The host's connection holds as many players as it may (with the
    // player of its requests), and the client's messages go to them in
    // turn: the connections hold thousands of messages, more than a player
    // keeps unread (1024); spread so, each player gets a few dozen of a
    // pass, which the host takes as they come.
    std::string targets = scene.aliceId;
    for (size_t i = 2; i < kMaxPlayersPerConnection; ++i) {
        std::string id = scene.host.Ask("create Host" + std::to_string(i));
        ASSERT_GE(std::atoi(id.c_str()), 101) << id;
        targets += "," + id;
    }
    PeerProcess client;
    // The client's connection to the host outlives the client, so that the
    // host loses the client's players only by their removals.
    HoldingRelay relay(kPort);
    int sent = 0;
    ASSERT_NO_FATAL_FAILURE(FillTheConnectionOfAClientWithManyPlayers(scene, client, relay.Port(), targets, sent));
    Clock::time_point quitBegan = BeginQuit(client);
    std::this_thread::sleep_until(quitBegan + std::chrono::milliseconds(c.resumeMs));
    // The host takes its players' messages from the moment it goes on.
    scene.host.Tell("drain " + targets + " " + std::to_string(sent) + " 10000");
    scene.host.Pause(false);
    const long resumedMs = MsSince(quitBegan);
    // How many messages the host took, and when it took the last.
    std::istringstream drained(scene.host.Answer());
    long long taken = -1, lastTakenMs = 0;
    drained >> taken >> lastTakenMs;
    const long long lastTakenIntoQuitMs =
        lastTakenMs - std::chrono::duration_cast<std::chrono::milliseconds>(quitBegan.time_since_epoch()).count();
    if (resumedMs >= c.tellsUntilMs || (taken != sent && lastTakenIntoQuitMs >= c.tellsUntilMs)) {
        GTEST_SKIP() << "the host went on " << resumedMs << " ms into the quit and took its last message "
                     << lastTakenIntoQuitMs << " ms into it, not within " << c.tellsUntilMs
                     << " ms: too slow on this machine to tell";
    }
    EXPECT_EQ(taken, sent) << "the host went on " << resumedMs << " ms into the quit and took its last message "
                           << lastTakenIntoQuitMs << " ms into it";
    EXPECT_EQ(client.Answer(8 * kSendRoomWaitMs), "bye");
    if (c.removalsArrive) {
        EXPECT_EQ(scene.host.AskUntil("count", std::to_string(kMaxPlayersPerConnection - 1)),
                  std::to_string(kMaxPlayersPerConnection - 1));
    }
}

INSTANTIATE_TEST_SUITE_P(HostilePeers, HostThatReadsAgainDuringAClientsQuit, testing::ValuesIn(kResumeCases),
                         [](const testing::TestParamInfo<ResumeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace hostilepeers
