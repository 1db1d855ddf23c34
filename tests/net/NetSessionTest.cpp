#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "hawknl/NetLibrary.h"
#include "hawknl/SocketTable.h"
#include "net/NetSession.h"
#include "support/LoopbackPair.h"

namespace {

using testsupport::LoopbackPair;

TEST(NetSession, CreatedIdle) {
    NetSession session;
    EXPECT_EQ(session.nextId, 101);
    EXPECT_EQ(session.ownRequestId, -1);
    EXPECT_EQ(session.listenSocket, -1);
    EXPECT_EQ(session.clientSocket, -1);
    EXPECT_EQ(session.localPlayers.count, 0);
    EXPECT_EQ(session.remotePlayers.count, 0);
    EXPECT_EQ(session.incoming.count, 0);
    EXPECT_EQ(session.replies.count, 0);
    EXPECT_EQ(session.stopRequest, 1);
    EXPECT_EQ(session.running, 0);
    EXPECT_NE(session.lock, nullptr);
    // The library is not started by creating the session.
    EXPECT_EQ(hawknl::ReferenceCount(), 0);
}

SessionPlayer* NewPlayer(int32_t id) {
    SessionPlayer* p = new SessionPlayer;
    p->id = id;
    return p;
}

TEST(NetSession, IdleTeardownWaitsForNothingAndWritesNothing) {
    NetSession session;
    // Players that never got an id, with queued messages, and queued packets.
    session.localPlayers.Append(NewPlayer(-1));
    session.localPlayers.Append(NewPlayer(-3));
    NetPacket packet{};
    session.localPlayers.head->messages.Append(packet);
    session.remotePlayers.Append(NewPlayer(101));
    session.incoming.Append(packet);
    session.replies.Append(packet);
    session.replies.Append(packet);
    session.EndAtShutdown();
    EXPECT_EQ(session.lock, nullptr);
    EXPECT_EQ(session.localPlayers.count, 0);
    EXPECT_EQ(session.localPlayers.head, nullptr);
    EXPECT_EQ(session.remotePlayers.count, 0);
    EXPECT_EQ(session.incoming.count, 0);
    EXPECT_EQ(session.replies.count, 0);
    EXPECT_EQ(hawknl::ReferenceCount(), 0);
}

std::string RemovePacketFrame(int32_t id) {
    std::string frame("NL\0\x14", 4);  // 20-byte message
    frame += "QVXN";
    frame += '\x04';
    frame += std::string(4, '\0');          // length 0
    frame += std::string(4, '\0');          // target 0
    frame += std::string(reinterpret_cast<const char*>(&id), 4);  // sender (little-endian)
    frame += std::string(3, '\0');          // the bytes after the payload
    return frame;
}

// Follows the session thread's stop protocol.
void* FakeSessionThread(void* data) {
    NetSession* session = static_cast<NetSession*>(data);
    htMutexLock(&session->lock);
    session->running = 1;
    session->stopRequest = 0;
    htMutexUnlock(&session->lock);
    for (;;) {
        htMutexLock(&session->lock);
        bool stop = session->stopRequest != 0;
        htMutexUnlock(&session->lock);
        if (stop) break;
        timespec pause = {0, 10000};
        nanosleep(&pause, nullptr);
    }
    // Keep the caller waiting a little before saying it has ended.
    timespec pause = {0, 20000000};
    nanosleep(&pause, nullptr);
    htMutexLock(&session->lock);
    session->stopRequest = 1;
    session->running = 0;
    htMutexUnlock(&session->lock);
    return nullptr;
}

TEST(NetSession, ShutdownRemovesLocalPlayersStopsTheThreadAndClosesSockets) {
    LoopbackPair connection;
    ASSERT_GE(connection.peer, 0);
    NetSession* session = new NetSession;
    ASSERT_TRUE(nlInit());
    session->clientSocket = hawknl::AdoptDescriptor(connection.local, NL_RELIABLE_PACKETS);
    for (int32_t id : {101, -1, 102, -3, 0}) session->localPlayers.Append(NewPlayer(id));

    HThreadID thread = htThreadCreate(FakeSessionThread, session, true);
    ASSERT_NE(thread, 0u);
    for (;;) {
        htMutexLock(&session->lock);
        bool started = session->running != 0;
        htMutexUnlock(&session->lock);
        if (started) break;
    }

    session->EndAtShutdown();
    // The thread had ended before the sockets were closed and the lock went.
    EXPECT_EQ(session->running, 0);
    EXPECT_EQ(session->clientSocket, -1);
    EXPECT_EQ(session->lock, nullptr);
    EXPECT_EQ(hawknl::ReferenceCount(), 0);
    EXPECT_EQ(htThreadJoin(thread, nullptr), 0);
    delete session;

    // One remove-player message per local player with an id of 0 or more,
    // in list order, with zero padding.
    EXPECT_EQ(connection.ReadAllAtPeer(), RemovePacketFrame(101) + RemovePacketFrame(102) + RemovePacketFrame(0));
}

TEST(NetSession, SendPacketStoresTheMagicAndRefusesOversizedLengths) {
    LoopbackPair connection;
    ASSERT_GE(connection.peer, 0);
    NetSession session;
    ASSERT_TRUE(nlInit());
    int32_t socket = hawknl::AdoptDescriptor(connection.local, NL_RELIABLE_PACKETS);
    NetPacket packet;
    std::memset(&packet, 0xAB, sizeof packet);
    packet.type = 3;
    packet.length = 2;
    packet.target = -1;
    packet.sender = 101;
    packet.payload[0] = 'h';
    packet.payload[1] = 'i';
    session.SendPacket(socket, packet);
    packet.length = kPacketMaxPayload + 1;  // would read past the packet
    session.SendPacket(socket, packet);
    nlShutdown();
    std::string bytes = connection.ReadAllAtPeer();
    ASSERT_EQ(bytes.size(), 4u + 22u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("NL\0\x16", 4));
    EXPECT_EQ(bytes.substr(4, 4), "QVXN");
    EXPECT_EQ(bytes.substr(21, 2), "hi");
}

TEST(NetSession, WritesOnAMissingSocketAreGivenUp) {
    NetSession session;
    session.localPlayers.Append(NewPlayer(105));
    session.EndAtShutdown();  // no library, no socket: the write fails twice, quietly
    EXPECT_EQ(session.localPlayers.count, 0);
}

}  // namespace
