/*
 * The session's lifetime and the main thread's side of the protocol: sending packets, starting and
 * stopping the session thread, registering local players and waiting for answers. The main thread
 * changes shared fields under the lock (it appends a player or clears the replies), then wakes the
 * thread. It then polls with RealTimeWait, taking the lock on each pass, until a player's
 * registration state changes or a reply is queued.
 */
#include "net/NetSession.h"

#include <cstring>
#include <vector>

#include "hawknl/NetLibrary.h"
#include "net/RealTimeWait.h"
#include "net/SessionLimits.h"
#include "net/SessionMessage.h"
#include "net/SessionThread.h"

void CloseSessionSocket(std::atomic<int32_t>& socket) {
    // The exchange lets only one caller see the old socket, so it is closed once even when two
    // threads close it at the same moment.
    int32_t old = socket.exchange(-1);
    if (old != -1) nlClose(old);
}

NetSession::NetSession() : nextId(kFirstPlayerId) { htMutexInit(&lock); }

NetSession::~NetSession() { htMutexDestroy(&lock); }

bool NetSession::SendPacket(int32_t socket, NetPacket& packet) {
    RealTimeWait roomWait(kSendRoomWaitMs);
    return SendPacket(socket, packet, roomWait);
}

bool NetSession::SendPacket(int32_t socket, NetPacket& packet, RealTimeWait& roomWait) {
    std::memcpy(packet.magic, kPacketMagic, sizeof packet.magic);
    // A length the packet cannot hold would send bytes from beyond it.
    if (packet.length > kPacketMaxPayload) return false;
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&packet);
    // The trailing zeros always fit: at the largest payload of 1024 they end at byte 17 + 1024 + 3
    // = 1044, the packet's size.
    std::memset(bytes + kPacketHeaderBytes + packet.length, 0, kPacketTrailingBytes);
    // For example, a payload of 5 bytes makes a write of 25 bytes.
    int32_t total = static_cast<int32_t>(packet.length + kPacketOverhead);
    int32_t done = 0;
    while (done < total) {
        int32_t n = nlWrite(socket, bytes + done, total - done);
        // After a failed write, one more write of the remainder is tried, and its result alone
        // decides the return.
        if (n < 0) return nlWrite(socket, bytes + done, total - done) > 0;
        if (n == 0) {
            // The host is behind in reading: wait a little for room, never
            // giving up the connection.
            if (!roomWait.Pause()) return false;
            continue;
        }
        // A partial write moves on from where it stopped.
        done += n;
    }
    return true;
}

bool NetSession::Running() {
    SessionLock guard(lock);
    return running != 0;
}

bool NetSession::HostLost() {
    SessionLock guard(lock);
    return hostLost != 0;
}

bool NetSession::StartThread() {
    // Messages go out as they are written, not held back for earlier ones'
    // acknowledgements.
    if (clientSocket != -1) nlSetNoDelay(clientSocket);
    {
        SessionLock guard(lock);
        running = 1;
        stopRequest = 0;
        hostLost = 0;
    }
    // A non-zero result means the thread was created. On failure the flags are undone, so
    // Running() is false and a later StopThread returns at once.
    if (htThreadCreate(SessionThreadMain, this, false) != 0) return true;
    SessionLock guard(lock);
    running = 0;
    stopRequest = 1;
    return false;
}

void NetSession::StopThread() {
    {
        SessionLock guard(lock);
        stopRequest = 1;
    }
    WakeThread();
    while (Running()) SleepRealNanoseconds(50000);
}

void NetSession::WakeThread() {
    int32_t group = wakeGroup.load();
    if (group != -1) nlGroupWake(group);
}

void NetSession::Reset() {
    // The thread is stopped before the sockets close, so it no longer reads them when they go.
    StopThread();
    CloseSessionSocket(listenSocket);
    CloseSessionSocket(clientSocket);
    {
        SessionLock guard(lock);
        localPlayers.clear();
    }
    // The remote players need no lock here: they belong to the session thread, which has stopped
    // by now.
    remotePlayers.clear();
    network = NL_IP;
    socketType = NL_RELIABLE_PACKETS;
    nextId = kFirstPlayerId;
    ownRequestId = -1;
    nlShutdown();
    // The network is selected only when the library started again.
    if (nlInit()) nlSelectNetwork(NL_IP);
}

int32_t NetSession::RegisterLocalPlayer(bool hidden, const char* name) {
    SessionPlayer* player;
    {
        SessionLock guard(lock);
        player = &localPlayers.emplace_back();
        player->hidden = hidden ? 1 : 0;
        player->hosting = hosting;
        // A longer name is cut to one byte less than the field.
        if (name != nullptr) std::strncpy(player->name, name, sizeof player->name - 1);
    }
    // Wakes the thread so that it sees the new player without waiting for traffic.
    WakeThread();
    RealTimeWait wait(kAnswerWaitMs);
    bool waited = false;
    for (;;) {
        {
            SessionLock guard(lock);
            if (player->registration == Registration::kNumbered) return player->id;
            if (player->registration == Registration::kRefused) {
                // The host will list no more players of this connection.
                player->registration = Registration::kGivenUp;
                return -1;
            }
            // waited becomes true only after Pause has failed, so the states are checked once more
            // after the deadline before giving up.
            if (waited) {
                // Given up: one never sent is freed unsent; the id of one sent
                // goes back to the host when it comes, and is never handed to
                // the next player waiting.
                player->registration = player->registration == Registration::kCreated ? Registration::kGivenUp
                                                                                      : Registration::kAbandoned;
                return -1;
            }
        }
        waited = !wait.Pause();
    }
}

int NetSession::Request(NetPacket& packet) {
    // The request player is hidden, has an empty name, is registered on the first request and is
    // reused until Reset sets the id back to -1.
    if (ownRequestId < 0) {
        int32_t id = RegisterLocalPlayer(true, "");
        if (id < 0) return 0;
        ownRequestId = id;
    }
    packet.target = 0;
    packet.sender = ownRequestId;
    {
        SessionLock guard(lock);
        // Clearing the replies before sending keeps an answer left over from an earlier request
        // from being taken as this one's.
        replies.clear();
    }
    if (!SendPacket(clientSocket, packet)) return 0;
    RealTimeWait wait(kAnswerWaitMs);
    do {
        SessionLock guard(lock);
        while (!replies.empty()) {
            // An answer is matched by type alone, and the packet is overwritten with it.
            bool answers = replies.front().type == packet.type;
            if (answers) packet = replies.front();
            // A late answer to an earlier request of another type is dropped.
            replies.pop_front();
            if (answers) return 1;
        }
    } while (wait.Pause());
    return 0;
}

void NetSession::EndAtShutdown() {
    // The ids are gathered under the lock and sent after it, since the lock is never held across a
    // network call.
    std::vector<int32_t> leaving;
    {
        SessionLock guard(lock);
        for (const SessionPlayer& p : localPlayers) {
            if (p.registration == Registration::kNumbered) leaving.push_back(p.id);
        }
    }
    RealTimeWait roomWait(kSendRoomWaitMs);
    for (int32_t id : leaving) {
        NetPacket packet = MakePacket(kPacketRemovePlayer, 0, id);
        // A removal that fails is not retried, and the shutdown goes on.
        SendPacket(clientSocket, packet, roomWait);
    }
    StopThread();
    CloseSessionSocket(listenSocket);
    CloseSessionSocket(clientSocket);
    nlShutdown();
    // The lock is destroyed only after StopThread, because the thread takes it until it ends.
    htMutexDestroy(&lock);
    replies.clear();
    remotePlayers.clear();
    localPlayers.clear();
}
