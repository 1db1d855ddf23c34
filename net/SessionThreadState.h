// What the session thread keeps from pass to pass (net/SessionThread.h):
// the group of its sockets, the host's accepted connections, what the
// current pass read and what it writes. The thread owns it while it runs;
// tests and the frames fuzz target make their own to drive a pass's steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "net/IdleConnections.h"
#include "net/PassMessages.h"
#include "net/SessionLimits.h"
#include "net/SessionOutbox.h"

struct SessionThreadState {
    int32_t group = -1;                 // every socket the thread waits on
    std::vector<int32_t> connections;   // host: accepted sockets, oldest first, at most kMaxConnections
    int32_t ownConnection = -1;         // host: the accepted end of its own client connection
    // Host: accepted connections not yet seen with a player, and when each
    // came; those still without one after unregisteredLimitMs are closed.
    std::map<int32_t, ConnectionClock::time_point> unregistered;
    int unregisteredLimitMs = kUnregisteredConnectionMs;
    PassMessages messages;              // what the current pass read and keeps for its handling
    SessionOutbox outbox;               // what the current pass writes
    // Outbox bytes at which a pass writes what it holds before it goes on.
    size_t outputWriteAt = kMostPassOutputBytes;
    bool clientLost = false;            // the client socket ended: no longer waited on
    bool moreWaiting = false;           // a read of this pass left messages: its output may wait
    int passesHeld = 0;                 // passes whose output waits in the outbox
    int32_t ready[kMaxConnections + 2]; // sockets found ready by the last wait
    int32_t readyCount = 0;
    bool readyKnown = false;            // a wait looked since the last pass
};
