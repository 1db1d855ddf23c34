#include <dirent.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <thread>

#include "SessionTestSupport.h"
#include "core/Services.h"
#include "hawknl/NetLibrary.h"
#include "hawknl/SocketTable.h"
#include "net/NetSession.h"
#include "net/SessionCommands.h"
#include "net/SessionMessage.h"
#include "net/SessionOutbox.h"
#include "net/SessionThread.h"
#include "support/FullSendQueue.h"
#include "support/LoopbackPair.h"
#include "support/PrivateNetwork.h"

namespace {

using testsupport::LoopbackPair;

std::string RemoveFrame(int32_t id) {
    std::string frame("NL\0\x14", 4);  // 20-byte message
    frame += "QVXN";
    frame += '\x04';
    frame += std::string(8, '\0');                                // length 0, target 0
    frame += std::string(reinterpret_cast<const char*>(&id), 4);  // sender (little-endian)
    frame += std::string(3, '\0');                                // the bytes after the payload
    return frame;
}

TEST(NetSession, CreatedIdleAndStopsAtOnce) {
    NetSession session;
    EXPECT_EQ(session.nextId, 101);
    EXPECT_EQ(session.ownRequestId, -1);
    EXPECT_EQ(session.listenSocket, -1);
    EXPECT_EQ(session.clientSocket, -1);
    EXPECT_EQ(session.stopRequest, 1);
    EXPECT_FALSE(session.Running());
    session.StopThread();
    EXPECT_EQ(hawknl::ReferenceCount(), 0);  // not started by creating the session
}

TEST(NetSession, ShutdownRemovesNumberedLocalPlayersAfterStoppingTheThread) {
    LoopbackPair connection;
    ASSERT_GE(connection.peer, 0);
    auto* session = new NetSession;
    ASSERT_TRUE(nlInit());
    session->clientSocket = hawknl::AdoptDescriptor(connection.local, NL_RELIABLE_PACKETS);
    for (int32_t id : {101, 0, 102}) {
        SessionPlayer& p = session->localPlayers.emplace_back();
        p.id = id;
        p.registration = id > 0 ? Registration::kNumbered : Registration::kSent;
    }
    ASSERT_TRUE(session->StartThread());
    session->EndAtShutdown();
    EXPECT_FALSE(session->running);
    EXPECT_EQ(session->clientSocket, -1);
    EXPECT_EQ(session->lock, nullptr);
    EXPECT_EQ(hawknl::ReferenceCount(), 0);
    delete session;
    EXPECT_EQ(connection.ReadAllAtPeer(), RemoveFrame(101) + RemoveFrame(102));
}

TEST(NetSession, SendPacketZeroesTheBytesAfterThePayloadAndRefusesOversizedLengths) {
    LoopbackPair connection;
    ASSERT_GE(connection.peer, 0);
    NetSession session;
    ASSERT_TRUE(nlInit());
    int32_t socket = hawknl::AdoptDescriptor(connection.local, NL_RELIABLE_PACKETS);
    NetPacket packet;
    std::memset(&packet, 0xAB, sizeof packet);
    packet.type = 3;
    packet.length = 2;
    packet.payload[0] = 'h';
    packet.payload[1] = 'i';
    EXPECT_TRUE(session.SendPacket(socket, packet));
    packet.length = kPacketMaxPayload + 1;  // would read past the packet
    EXPECT_FALSE(session.SendPacket(socket, packet));
    nlShutdown();
    EXPECT_FALSE(session.SendPacket(socket, packet));  // no library: both writes fail
    std::string bytes = connection.ReadAllAtPeer();
    ASSERT_EQ(bytes.size(), 4u + 22u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("NL\0\x16", 4));
    EXPECT_EQ(bytes.substr(4, 4), "QVXN");
    EXPECT_EQ(bytes.substr(21), std::string("hi\0\0\0", 5));
}

TEST(NetSession, PassesRegisterLocalPlayersAndTakeTheirIds) {
    LoopbackPair connection;
    ASSERT_GE(connection.peer, 0);
    NetSession session;
    ASSERT_TRUE(nlInit());
    session.clientSocket = hawknl::AdoptDescriptor(connection.local, NL_RELIABLE_PACKETS);
    SessionThreadState state;
    BeginSessionThread(session, state);
    session.stopRequest = 0;
    SessionPlayer& player = session.localPlayers.emplace_back();
    std::strcpy(player.name, "Zoe");
    session.localPlayers.emplace_back().registration = Registration::kGivenUp;

    ASSERT_EQ(SessionPass(session, state), PassResult::kGoOn);
    EXPECT_EQ(player.registration, Registration::kSent);
    EXPECT_EQ(session.localPlayers.size(), 1u);  // the given-up one is gone
    std::string frame = connection.ReadAtPeer(4 + 172);
    ASSERT_EQ(frame.size(), 4u + 172u);
    EXPECT_EQ(frame.substr(0, 4), std::string("NL\0\xAC", 4));
    EXPECT_EQ(frame[8], 1);
    EXPECT_EQ(frame.substr(21, 8), std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 8));  // socket, id
    EXPECT_EQ(frame.substr(31, 4), std::string("Zoe\0", 4));
    EXPECT_EQ(frame.substr(35 + 124), std::string(14 + 3, '\0'));  // reserved and trailing bytes

    NetPacket id = MakePacket(kPacketIdAssigned, 101, 0);
    std::string reply = std::string("NL\0\x14", 4) + std::string(reinterpret_cast<const char*>(&id), 20);
    ASSERT_EQ(send(connection.peer, reply.data(), reply.size(), 0), static_cast<ssize_t>(reply.size()));
    for (int pass = 0; pass < 1000 && player.registration != Registration::kNumbered; ++pass) {
        WaitForTraffic(state, 10);
        SessionPass(session, state);
    }
    EXPECT_EQ(player.id, 101);
    session.stopRequest = 1;
    EXPECT_EQ(SessionPass(session, state), PassResult::kEnd);
    EndSessionThread(session, state);
    nlShutdown();
}

// Messages for a connection whose queue is full (its peer reads nothing)
// wait in the outbox, whole and in order, and go out after what the queue
// held once the peer reads again.
TEST(NetSession, OutboxKeepsMessagesForAConnectionWithoutRoomUntilItHasRoom) {
    LoopbackPair connection;
    ASSERT_GE(connection.peer, 0);
    ASSERT_TRUE(nlInit());
    int32_t client = hawknl::AdoptDescriptor(connection.local, NL_RELIABLE_PACKETS);
    // The room left is less than a registration's.
    const size_t queued = testsupport::FillSendQueue(client);
    ASSERT_GT(queued, 0u);

    SessionOutbox out;
    out.Add(kFromClientSocket, MakeRegistration(false, false, "First"));
    out.WriteAll(client);
    EXPECT_TRUE(out.OnlyWaitsForRoom());
    out.Add(kFromClientSocket, MakePacket(kPacketRemovePlayer, 0, 150));
    EXPECT_FALSE(out.OnlyWaitsForRoom());
    out.WriteAll(client);
    ASSERT_EQ(out.Messages().size(), 2u);
    EXPECT_TRUE(out.OnlyWaitsForRoom());

    std::string received;
    while (!out.Empty()) {
        std::string more = connection.ReadAtPeer(1);
        ASSERT_FALSE(more.empty());
        received += more;
        out.WriteAll(client);
    }
    const std::string tail = std::string("NL\0\xAC", 4) + std::string("QVXN\x01", 5);
    const size_t expected = queued + (4 + 172) + (4 + 20);
    received += connection.ReadAtPeer(expected - received.size());
    ASSERT_EQ(received.size(), expected);
    EXPECT_EQ(received.substr(queued, tail.size()), tail);
    EXPECT_EQ(received.substr(queued + 4 + 172), RemoveFrame(150));
    nlClose(client);
    nlShutdown();
}

// A pass reads a connection's messages up to its share and leaves the rest,
// in order and whole, for the next passes.
TEST(NetSession, APassTakesItsShareOfAConnectionAndTheNextOnesTheRest) {
    LoopbackPair connection(1 << 20);  // so that the whole stream can wait at once (the system may allow less)
    ASSERT_GE(connection.peer, 0);
    NetSession session;
    ASSERT_TRUE(nlInit());
    int fd = connection.local;
    session.clientSocket = hawknl::AdoptDescriptor(connection.local, NL_RELIABLE_PACKETS);
    SessionThreadState state;
    BeginSessionThread(session, state);
    session.stopRequest = 0;
    SessionPlayer& player = session.localPlayers.emplace_back();
    player.id = 101;
    player.registration = Registration::kNumbered;

    constexpr int kMessages = 260;  // a pass and a few messages
    std::string stream;
    for (int i = 0; i < kMessages; ++i) {
        NetPacket packet = MakePacket(kPacketText, 101, 102);
        std::string text = std::to_string(i) + std::string(kPacketMaxPayload - 8, '.');
        SetPayloadText(packet, text.data(), text.size());
        uint32_t size = kPacketOverhead + packet.length;
        stream += std::string("NL", 2) + static_cast<char>(size >> 8) + static_cast<char>(size & 0xFF);
        stream.append(reinterpret_cast<const char*>(&packet), size);
    }
    std::thread writer([&] { send(connection.peer, stream.data(), stream.size(), 0); });
    // When the system takes the whole stream at once, the first pass must
    // leave some of it.
    int queued = 0;
    for (int i = 0; i < 1000 && queued < static_cast<int>(stream.size()); ++i) {
        pollfd readable{fd, POLLIN, 0};
        poll(&readable, 1, 10);
        ioctl(fd, FIONREAD, &queued);
    }
    bool allQueued = queued == static_cast<int>(stream.size());
    const size_t share = kMaxClientBytesPerPass / (kPacketOverhead + kPacketMaxPayload - 8) + 1;
    size_t before = 0;
    for (int pass = 0; pass < 10000 && player.messages.size() < kMessages; ++pass) {
        WaitForTraffic(state, 10);
        SessionPass(session, state);
        EXPECT_LE(player.messages.size() - before, share);
        if (pass == 0 && allQueued) {
            EXPECT_LT(player.messages.size(), static_cast<size_t>(kMessages));
        }
        before = player.messages.size();
    }
    writer.join();
    ASSERT_EQ(player.messages.size(), static_cast<size_t>(kMessages));
    for (int i = 0; i < kMessages; ++i) {
        EXPECT_EQ(std::atoi(PayloadText(player.messages[i])), i);
        EXPECT_EQ(player.messages[i].length, kPacketMaxPayload - 8 + std::to_string(i).size());
    }
    session.stopRequest = 1;
    EXPECT_EQ(SessionPass(session, state), PassResult::kEnd);
    EndSessionThread(session, state);
    nlShutdown();
}

int NoDelay(int fd) {
    int value = -1;
    socklen_t length = sizeof value;
    if (getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, &length) != 0) return -1;
    return value;
}

bool SameAddress(const sockaddr_in& a, const sockaddr_in& b) {
    return a.sin_addr.s_addr == b.sin_addr.s_addr && a.sin_port == b.sin_port;
}

// The descriptor of this process at the other end of fd's connection; -1
// when there is none.
int OtherEnd(int fd) {
    sockaddr_in local{}, remote{};
    socklen_t length = sizeof local;
    getsockname(fd, reinterpret_cast<sockaddr*>(&local), &length);
    length = sizeof remote;
    getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &length);
    DIR* dir = opendir("/proc/self/fd");
    int found = -1;
    while (dirent* entry = readdir(dir)) {
        int candidate = std::atoi(entry->d_name);
        sockaddr_in candidateLocal{}, candidateRemote{};
        socklen_t a = sizeof candidateLocal, b = sizeof candidateRemote;
        if (getsockname(candidate, reinterpret_cast<sockaddr*>(&candidateLocal), &a) == 0 &&
            getpeername(candidate, reinterpret_cast<sockaddr*>(&candidateRemote), &b) == 0 &&
            SameAddress(candidateLocal, remote) && SameAddress(candidateRemote, local)) {
            found = candidate;
        }
    }
    closedir(dir);
    return found;
}

// A message written right after others (a relay after quick answers) must not
// wait for the peer's acknowledgement of them: both ends of a session
// connection send small writes at once.
TEST(NetSession, BothEndsOfASessionConnectionSendSmallWritesAtOnce) {
    std::string whyNot;
    if (!testsupport::EnterPrivateNetwork(whyNot)) GTEST_SKIP() << whyNot;
    g_netSession = new NetSession;
    ASSERT_EQ(HostSession(StringValue("26000")), 1.0);
    // An id came back: the host has accepted its own client and answered it.
    EXPECT_EQ(std::string(CreateSessionPlayer(StringValue("Ann")).CStr()), "101");
    hawknl::SocketRef client = hawknl::Acquire(g_netSession->clientSocket);
    ASSERT_TRUE(client);
    EXPECT_EQ(NoDelay(client->fd), 1);
    int accepted = OtherEnd(client->fd);
    ASSERT_GE(accepted, 0);
    EXPECT_EQ(NoDelay(accepted), 1);
    client.reset();
    g_netSession->EndAtShutdown();
    delete g_netSession;
    g_netSession = nullptr;
}

// Text messages for players of other connections go out as they are read,
// but never ahead of what came before them: a message sent right after its
// player's removal, in the same write, finds the player gone.
TEST(NetSession, AHostRelaysTheMessagesOfOneReadInOrder) {
    std::string whyNot;
    if (!testsupport::EnterPrivateNetwork(whyNot)) GTEST_SKIP() << whyNot;
    using sessiontest::Frame;
    using sessiontest::Message;
    g_netSession = new NetSession;
    ASSERT_EQ(HostSession(StringValue("26000")), 1.0);
    {
        sessiontest::RawPeer leaving(26000), staying(26000);
        int32_t gone = leaving.Register("Gone"), sender = leaving.Register("Sender"), kept = staying.Register("Kept");
        ASSERT_GE(std::min({gone, sender, kept}), 101);
        ASSERT_TRUE(leaving.Send(Frame(Message(kPacketText, kept, sender, "before")) +
                                 Frame(Message(kPacketRemovePlayer, 0, gone)) +
                                 Frame(Message(kPacketText, gone, sender, "lost")) +
                                 Frame(Message(kPacketText, sender, sender, "after"))));
        sessiontest::ReadMessage message;
        ASSERT_TRUE(staying.ReceiveType(kPacketText, message));
        EXPECT_EQ(message.payload, "before");
        ASSERT_TRUE(leaving.ReceiveType(kPacketText, message));
        EXPECT_EQ(message.payload, "after");
    }
    g_netSession->EndAtShutdown();
    delete g_netSession;
    g_netSession = nullptr;
}

}  // namespace
