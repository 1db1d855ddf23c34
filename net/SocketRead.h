// One read of a socket's messages into the session thread's pass: the
// network library hands each whole message it received to
// TakeReceivedMessage (through nlReadMessages), which checks it where it
// landed and relays it at once or keeps it for the pass's handling. The
// frames fuzz target takes messages through the same function.
#pragma once

#include <cstddef>
#include <cstdint>

#include "net/NetSession.h"
#include "net/PlayerLookup.h"
#include "net/SessionThreadState.h"

struct SocketRead {
    SocketRead(NetSession& session, SessionThreadState& state, int32_t connection, size_t budget)
        : session(session), state(state), connection(connection), budget(budget), senders(session), targets(session) {}

    NetSession& session;
    SessionThreadState& state;
    int32_t connection;     // the host's accepted socket, or kFromClientSocket
    size_t budget;          // bytes the socket may still bring in this pass
    // Players do not change during a read: each lookup serves the whole read.
    PlayerLookup senders;
    PlayerLookup targets;
};

// Takes one received message (size bytes at data, of which a packet's worth
// at most is looked at) into the pass; an NLmessageSink whose context is a
// SocketRead. A message is taken only when it is whole (IsWholeMessage) and,
// from an accepted connection, its sender may use it (SenderMayUse); the
// checks read the received bytes where they are, and only within them. A
// taken text message for one player of another connection than the host's
// own is relayed at once while nothing read before it waits in the pass
// (which keeps the order of all a connection gets); others are copied into
// the pass's messages, their text terminated. false once the socket's budget
// is used up: the pass then sets moreWaiting.
bool TakeReceivedMessage(void* read, const void* data, int32_t size);

// Reads a socket's whole messages, up to budget bytes (a message begun
// within it is taken whole), into the pass through TakeReceivedMessage. The
// error of a socket that ended, else NL_NO_ERROR.
int32_t ReadSocketIntoPass(NetSession& session, SessionThreadState& state, int32_t socket, int32_t connection,
                           size_t budget);
