// The one network session of the process: its sockets, its players, its
// packet queues and the flags that start and stop the session thread.
// Engine start-up creates it idle; shutdown ends it.
#pragma once

#include <cstdint>

#include "hawknl/ThreadLayer.h"
#include "net/NetPacket.h"

struct PacketQueueNode {
    PacketQueueNode* previous = nullptr;
    PacketQueueNode* next = nullptr;
    NetPacket packet;
};

// Doubly linked; owns its nodes.
struct PacketQueue {
    PacketQueueNode* head = nullptr;
    PacketQueueNode* tail = nullptr;
    int32_t count = 0;

    // Appends a copy of packet.
    void Append(const NetPacket& packet);
    // Unlinks node (which the caller then owns).
    void Unlink(PacketQueueNode* node);
    // Frees every node.
    void Free();
};

struct SessionPlayer {
    SessionPlayer* previous = nullptr;
    SessionPlayer* next = nullptr;
    int32_t socket = -1;    // on the host: the connection it registered on
    int32_t id = -1;        // -1 created, -3 registration sent, -2 given up, else 101 up
    uint8_t hidden = 0;     // 1 for the request player
    uint8_t hosting = 0;
    char name[128] = {};
    PacketQueue messages;   // messages for a local player, oldest first
};

// Doubly linked; owns its players (each with its message queue).
struct PlayerList {
    SessionPlayer* head = nullptr;
    SessionPlayer* tail = nullptr;
    int32_t count = 0;

    void Append(SessionPlayer* player);
    void Unlink(SessionPlayer* player);
    // Frees every player with its queue.
    void Free();
};

class NetSession {
public:
    // Idle: no thread, no sockets, no players, stop request 1, running 0,
    // next id 101, own request id -1; creates the session lock. The library
    // is not started here.
    NetSession();
    // Frees what the session still holds (lists and queues) without any
    // network call; EndAtShutdown does the orderly end first.
    ~NetSession();
    NetSession(const NetSession&) = delete;
    NetSession& operator=(const NetSession&) = delete;

    // Writes the first length + 20 bytes of packet (magic stored first) on
    // socket: a partial write is continued with the rest; after a write that
    // fails the rest is written once more and sending ends. Reports nothing.
    void SendPacket(int32_t socket, NetPacket& packet);

    // Sets the stop request under the lock, then looks at the running flag
    // under the lock every 50,000 ns until the session thread has ended.
    void StopThread();

    // The end at shutdown: a remove-player message for every local player
    // with an id of 0 or more (ids read under the lock, written after), the
    // thread stopped, both sockets closed, the library's reference given
    // back, the lock destroyed, the queues and player lists freed.
    void EndAtShutdown();

    int32_t nextId = 101;
    int32_t ownRequestId = -1;
    uint8_t hosting = 0;
    int32_t listenSocket = -1;
    int32_t clientSocket = -1;
    PlayerList localPlayers;
    PlayerList remotePlayers;
    int32_t network = 0;      // set by the session commands before use
    int32_t socketType = 0;   // set by the session commands before use
    uint8_t stopRequest = 1;
    uint8_t running = 0;
    HTmutex lock = nullptr;
    PacketQueue incoming;
    PacketQueue replies;
};
