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
#include "net/PlayerLookup.h"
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
// very connection; other types are left to the dispatch. Inline, as are
// the relays: a read calls them for every message it takes, and the calls
// alone cost a tenth of a relayed message's instructions.
inline bool SenderMayUse(PlayerLookup& senders, const NetPacket& packet, int32_t connection) {
    bool checked = packet.type == kPacketText || packet.type == kPacketRemovePlayer ||
                   (packet.type >= kPacketCountPlayers && packet.type <= kPacketJoin);
    if (!checked) return true;
    const SessionPlayer* sender = senders.Find(packet.sender);
    return sender != nullptr && sender->socket == connection;
}

// Host: the relay of a text message, written once: to the connection of
// the remote player it is for (RelayToOne; dropped when there is none), or,
// to everybody (target -1), a copy with its own id as target to every
// visible remote player but the sender, in registration order
// (RelayToEverybody). A read relays a message at once
// (net/SocketRead.cpp), the pass's dispatch the others.
inline void RelayToOne(const SessionPlayer* to, const NetPacket& text, SessionOutbox& out) {
    if (to != nullptr) out.Add(to->socket, text);
}
void RelayToEverybody(const NetSession& session, const NetPacket& text, SessionOutbox& out);
inline void RelayText(const NetSession& session, const NetPacket& text, SessionOutbox& out, PlayerLookup& targets) {
    if (text.target == -1) {
        RelayToEverybody(session, text, out);
    } else {
        RelayToOne(targets.Find(text.target), text, out);
    }
}

// Under the session lock: text messages go to the queues of local players
// (a message for one player is consumed by it); from the client socket only,
// id assignments (ids from 101 up, or a refusal) go to the first player
// waiting for one and answers to the reply queue. An id for a player given
// up comes back as a removal in out.
void HandleLocally(NetSession& session, std::vector<IncomingMessage>& incoming, SessionOutbox& out);

// Host, on the session thread: each message of a pass from an accepted
// connection that was not consumed locally, in order: text relayed
// (RelayText), registrations, removals and requests handled. Once the
// outbox holds writeAt bytes it is written (what is for the client
// connection on session.clientSocket) before the next message, so a pass
// of broadcasts to many players needs no more.
void DispatchAllAtHost(NetSession& session, const std::vector<IncomingMessage>& incoming, SessionOutbox& out,
                       size_t writeAt = SIZE_MAX);

// Host: forgets every remote player registered on a connection.
void ForgetConnection(NetSession& session, int32_t connection);
