#include "net/NetSession.h"

#include <cstring>
#include <vector>

#include "hawknl/NetLibrary.h"
#include "platform/Clock.h"

void PacketQueue::Append(const NetPacket& packet) {
    PacketQueueNode* node = new PacketQueueNode;
    node->packet = packet;
    node->previous = tail;
    if (tail) tail->next = node;
    else head = node;
    tail = node;
    ++count;
}

void PacketQueue::Unlink(PacketQueueNode* node) {
    if (node->previous) node->previous->next = node->next;
    else head = node->next;
    if (node->next) node->next->previous = node->previous;
    else tail = node->previous;
    node->previous = node->next = nullptr;
    --count;
}

void PacketQueue::Free() {
    PacketQueueNode* node = head;
    while (node) {
        PacketQueueNode* next = node->next;
        delete node;
        node = next;
    }
    head = tail = nullptr;
    count = 0;
}

void PlayerList::Append(SessionPlayer* player) {
    player->next = nullptr;
    player->previous = tail;
    if (tail) tail->next = player;
    else head = player;
    tail = player;
    ++count;
}

void PlayerList::Unlink(SessionPlayer* player) {
    if (player->previous) player->previous->next = player->next;
    else head = player->next;
    if (player->next) player->next->previous = player->previous;
    else tail = player->previous;
    player->previous = player->next = nullptr;
    --count;
}

void PlayerList::Free() {
    SessionPlayer* player = head;
    while (player) {
        SessionPlayer* next = player->next;
        player->messages.Free();
        delete player;
        player = next;
    }
    head = tail = nullptr;
    count = 0;
}

NetSession::NetSession() { htMutexInit(&lock); }

NetSession::~NetSession() {
    replies.Free();
    incoming.Free();
    remotePlayers.Free();
    localPlayers.Free();
    htMutexDestroy(&lock);
}

void NetSession::SendPacket(int32_t socket, NetPacket& packet) {
    std::memcpy(packet.magic, kPacketMagic, sizeof packet.magic);
    // A length the packet cannot hold would send bytes from beyond it.
    if (packet.length > kPacketMaxPayload) return;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&packet);
    int32_t total = static_cast<int32_t>(packet.length + kPacketOverhead);
    int32_t done = 0;
    while (done < total) {
        int32_t n = nlWrite(socket, bytes + done, total - done);
        if (n < 0) {
            nlWrite(socket, bytes + done, total - done);
            return;
        }
        done += n;
    }
}

void NetSession::StopThread() {
    htMutexLock(&lock);
    stopRequest = 1;
    htMutexUnlock(&lock);
    for (;;) {
        htMutexLock(&lock);
        bool stillRunning = running != 0;
        htMutexUnlock(&lock);
        if (!stillRunning) return;
        platform::SleepNanoseconds(50000);
    }
}

void NetSession::EndAtShutdown() {
    std::vector<int32_t> leaving;
    htMutexLock(&lock);
    for (SessionPlayer* p = localPlayers.head; p; p = p->next) {
        if (p->id >= 0) leaving.push_back(p->id);
    }
    htMutexUnlock(&lock);
    for (int32_t id : leaving) {
        // Zeroed, so the bytes after the (empty) payload are zero too.
        NetPacket packet;
        std::memset(&packet, 0, sizeof packet);
        packet.type = kPacketRemovePlayer;
        packet.length = 0;
        packet.target = 0;
        packet.sender = id;
        SendPacket(clientSocket, packet);
    }

    StopThread();
    if (listenSocket != -1) {
        nlClose(listenSocket);
        listenSocket = -1;
    }
    if (clientSocket != -1) {
        nlClose(clientSocket);
        clientSocket = -1;
    }
    nlShutdown();
    htMutexDestroy(&lock);
    replies.Free();
    incoming.Free();
    remotePlayers.Free();
    localPlayers.Free();
}
