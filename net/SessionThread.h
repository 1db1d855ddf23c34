// The session thread: the only code that reads the session's sockets,
// accepts connections and answers as the host. Its body is one step (a
// pass) that a thin loop calls between waits for traffic, so tests can
// drive passes without a thread.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "net/IdleConnections.h"
#include "net/NetSession.h"
#include "net/PassMessages.h"
#include "net/SessionHandling.h"
#include "net/SessionLimits.h"
#include "net/SessionOutbox.h"

// What the thread keeps between passes.
struct SessionThreadState {
    int32_t group = -1;                 // every socket the thread waits on
    std::vector<int32_t> connections;   // host: accepted sockets, oldest first, at most kMaxConnections
    int32_t ownConnection = -1;         // host: the accepted end of its own client connection
    // Host: accepted connections not yet seen with a player, and when each
    // came; those still without one after unregisteredLimitMs are closed.
    std::map<int32_t, ConnectionClock::time_point> unregistered;
    int unregisteredLimitMs = kUnregisteredConnectionMs;
    PassMessages messages;              // what the current pass read
    SessionOutbox outbox;               // what the current pass writes
    bool clientLost = false;            // the client socket ended: no longer waited on
    bool moreWaiting = false;           // the last pass left messages to read: its output may wait
    int passesHeld = 0;                 // passes whose output waits in the outbox
    int32_t ready[kMaxConnections + 2]; // sockets found ready by the last wait
    int32_t readyCount = 0;
    bool readyKnown = false;            // a wait looked since the last pass
};

// Makes the group of the session's sockets. The flags were set by
// NetSession::StartThread.
void BeginSessionThread(NetSession& session, SessionThreadState& state);

enum class PassResult { kGoOn, kEnd };

// One pass: stop check; registrations of new local players sent and given-up
// ones freed; messages read from the client socket (up to
// kMaxClientBytesPerPass) and, on the host, connections without a player
// past their time closed, one connection accepted (in place of the oldest
// without players when the table is full) and messages read from each
// connection that has them (its ConnectionShareOfAPass), a text message for
// a player of another connection relayed as it is read while nothing read
// before it waits for the rest of the pass; local delivery, ids and
// answers; the host's dispatch; the resulting messages
// written, one batch per connection (while messages are left to read, a
// pass's output may wait for the next passes', up to 4 passes and 64 KB). kEnd
// when the stop request is set, or when the listening socket broke (both
// sockets are then closed).
PassResult SessionPass(NetSession& session, SessionThreadState& state);

// Waits up to ms for traffic on the session's sockets; the next pass reads
// the sockets found ready.
void WaitForTraffic(SessionThreadState& state, int ms);
// Waits for traffic, or for the program's wake (NetSession::WakeThread),
// without end; on the host at most until the first connection without a
// player is due; not at all while a pass's output is held.
void WaitBetweenPasses(SessionThreadState& state);

// Closes the accepted connections and the group, then, as the thread's last
// touch of the session, sets stop request 1 and running 0 under the lock.
void EndSessionThread(NetSession& session, SessionThreadState& state);

// The thread's body (argument: the NetSession), started detached by
// NetSession::StartThread.
void* SessionThreadMain(void* session);
