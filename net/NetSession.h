// The one network session of the process: whether it hosts, its two sockets,
// its players, its answer queue and the flags that start and stop the
// session thread (net/SessionThread.h). Engine start-up creates it idle;
// shutdown ends it (EndAtShutdown) and deletes it.
//
// Threads: the commands run on the main thread, the session thread reads
// every socket and answers as the host. The session lock guards the flags,
// the local players with their message queues and the reply queue; it is
// never held across a network call or a sleep. The remote players and the
// next id belong to the session thread while it runs. All waits use the
// real clock, never the board's.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>

#include "hawknl/ThreadLayer.h"
#include "net/NetPacket.h"
#include "net/RealTimeWait.h"
#include "net/SessionPlayer.h"

// Holds the session lock for a scope.
class SessionLock {
public:
    explicit SessionLock(HTmutex& lock) : lock_(lock) { htMutexLock(&lock_); }
    ~SessionLock() { htMutexUnlock(&lock_); }
    SessionLock(const SessionLock&) = delete;
    SessionLock& operator=(const SessionLock&) = delete;

private:
    HTmutex& lock_;
};

// Closes a session socket held in a field, once, and sets the field to -1.
void CloseSessionSocket(std::atomic<int32_t>& socket);

class NetSession {
public:
    // Idle: no thread, no sockets, no players, stop request 1, running 0,
    // next id 101, own request id -1; creates the session lock. The library
    // is not started here.
    NetSession();
    // Frees what the session still holds without any network call;
    // EndAtShutdown does the orderly end first.
    ~NetSession();
    NetSession(const NetSession&) = delete;
    NetSession& operator=(const NetSession&) = delete;

    // Writes the first length + 20 bytes of packet on socket (the magic and
    // the three bytes after the payload are stored first); after a write
    // that fails it is tried once more. false when that failed too. When
    // the socket has no room for it (the host is behind in reading), it
    // waits up to kSendRoomWaitMs for room, then gives that message up
    // (false) and the connection stays. A length the packet cannot hold is
    // refused (false) without writing.
    bool SendPacket(int32_t socket, NetPacket& packet);
    // The same with the caller's wait for room: writes that share one wait
    // for room kSendRoomWaitMs in all, and once it has passed, a write that
    // finds no room gives its message up at once.
    bool SendPacket(int32_t socket, NetPacket& packet, RealTimeWait& roomWait);

    // Starts the session thread (the client socket, if any, first sends
    // small writes at once): running and a cleared stop request are set
    // before it is created (so a stop right after waits for it) and undone
    // when it cannot be created. false then.
    bool StartThread();
    // Asks the session thread to end and waits until it has (at once when
    // none runs). Never hangs: the thread's passes never wait on a peer.
    void StopThread();
    // Ends the session thread's wait for traffic, so that it sees at once
    // what was just asked of it under the lock (nothing when none runs).
    void WakeThread();
    // Stops the thread, closes both sockets, forgets every player and starts
    // the network library anew (ids start again at 101).
    void Reset();

    // Appends a local player and waits (kAnswerWaitMs) for its id: the id,
    // or -1 when the host refused it (at once) or none came; the player is
    // then given up.
    int32_t RegisterLocalPlayer(bool hidden, const char* name);
    // Sends a request (type, length and payload set by the caller) from the
    // request player, registering that first when needed, and waits for the
    // host's answer of the same type, which replaces the packet. 1 with an
    // answer, else 0.
    int Request(NetPacket& packet);

    // The end at shutdown: a remove-player message for every numbered local
    // player (ids read under the lock, written after; the removals share one
    // wait for room of kSendRoomWaitMs, and what finds no room then is not
    // sent), the thread stopped, both sockets closed, the library's
    // reference given back (which gives what the client socket still holds
    // up to kCloseLingerMs, hawknl/SocketTable.h, to go out), the lock
    // destroyed, the queues and player lists freed. A host that has stopped
    // reading holds the end up about kSendRoomWaitMs + kCloseLingerMs
    // (3.0 s).
    void EndAtShutdown();

    // Whether the session thread runs (read under the lock).
    bool Running();
    // Whether the connection to the host has ended since the session thread
    // started (read under the lock).
    bool HostLost();

    int32_t nextId;           // the next id the host gives, unless a player has it still
    int32_t ownRequestId = -1;
    uint8_t hosting = 0;
    std::atomic<int32_t> listenSocket{-1};
    std::atomic<int32_t> clientSocket{-1};
    std::atomic<int32_t> wakeGroup{-1};  // the session thread's socket group while it runs
    PlayerList localPlayers;
    PlayerList remotePlayers;
    int32_t network = 0;      // set by Reset before use
    int32_t socketType = 0;   // set by Reset before use
    uint8_t stopRequest = 1;
    uint8_t running = 0;
    uint8_t hostLost = 0;     // the session thread saw the client connection end
    HTmutex lock = nullptr;
    std::deque<NetPacket> replies;  // answers (sender 0, type 100 and up), oldest first
};
