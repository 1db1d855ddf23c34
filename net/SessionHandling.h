// What a process does with the messages its session thread read, apart
// from the network: delivery to local players, ids and answers for the
// client side, and the host's registrations, removals, relays and answers.
// Messages to send go into the pass's outbox, which the caller writes
// without the session lock (and tests look into without sockets).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/NetPacket.h"
#include "net/NetSession.h"
#include "net/SessionOutbox.h"

// A taken message and where it came from.
struct IncomingMessage {
    // The message as it was received (the header, the payload and its
    // closing zero), with a whole packet's bytes readable from it: what lies
    // beyond the closing zero means nothing.
    const NetPacket* packet = nullptr;
    int32_t connection = kFromClientSocket;  // the host's accepted socket, or kFromClientSocket
    bool consumed = false;
};

// Host: whether a message from an accepted connection may be handled. Text
// messages, removals and requests must come from a player registered on that
// very connection; other types are left to the dispatch.
bool SenderMayUse(const NetSession& session, const NetPacket& packet, int32_t connection);

// Host: the connection on which a text message for one remote player can
// go out straight from the read, or -1 when it takes the pass's way (local
// delivery first): for no such player, or one of the host's own client
// connection (ownConnection).
int32_t DirectRelayConnection(const NetSession& session, int32_t target, int32_t ownConnection);

// Under the session lock: text messages go to the queues of local players
// (a message for one player is consumed by it); from the client socket only,
// id assignments (ids from 101 up, or a refusal) go to the first player
// waiting for one and answers to the reply queue. An id for a player given
// up comes back as a removal in out.
void HandleLocally(NetSession& session, std::vector<IncomingMessage>& incoming, SessionOutbox& out);

// Host, on the session thread: one message from an accepted connection that
// was not consumed locally: registration, removal, relay, or an answer.
void DispatchAtHost(NetSession& session, const IncomingMessage& message, SessionOutbox& out);
// The same for each message of a pass from an accepted connection that was
// not consumed locally, in order; a run of text messages to one player looks
// that player up once. Once the outbox holds writeAt bytes it is written
// (what is for the client connection on session.clientSocket) before the
// next message, so a pass of broadcasts to many players needs no more.
void DispatchAllAtHost(NetSession& session, const std::vector<IncomingMessage>& incoming, SessionOutbox& out,
                       size_t writeAt = SIZE_MAX);

// Host: forgets every remote player registered on a connection.
void ForgetConnection(NetSession& session, int32_t connection);
