#include "net/SessionHandling.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "net/SessionLimits.h"
#include "net/SessionMessage.h"

namespace {

void QueueFor(SessionPlayer& player, const NetPacket& packet) {
    if (player.messages.size() < kMaxQueuedMessages) player.messages.push_back(packet);
}

// Type 2 for the first registration waiting for its answer: an id, or
// kNoPlayerId when the host refused it. Registrations are written in
// creation order and never dropped, and the host answers each once in the
// order it received them, so the first waiting is the one answered.
void TakeId(NetSession& session, int32_t id, SessionOutbox& out) {
    if (id != kNoPlayerId && id < kFirstPlayerId) return;
    for (auto it = session.localPlayers.begin(); it != session.localPlayers.end(); ++it) {
        if (it->registration == Registration::kSent) {
            it->id = id;
            it->registration = id == kNoPlayerId ? Registration::kRefused : Registration::kNumbered;
            return;
        }
        if (it->registration == Registration::kAbandoned) {
            if (id != kNoPlayerId) out.Add(kFromClientSocket, MakePacket(kPacketRemovePlayer, 0, id));
            session.localPlayers.erase(it);
            return;
        }
    }
}

// The next id that no listed player has, from nextId on: after the largest
// id come 101 and up again. At most kMaxRemotePlayers ids are in use, so
// one is found.
int32_t TakeFreeId(NetSession& session) {
    for (;;) {
        int32_t id = session.nextId;
        session.nextId = id == std::numeric_limits<int32_t>::max() ? kFirstPlayerId : id + 1;
        if (FindRemotePlayer(session, id) == nullptr) return id;
    }
}

// A player is listed with an id of its own, or refused (an answer with
// kNoPlayerId, no id taken) past its connection's share or the total.
void Register(NetSession& session, const IncomingMessage& message, SessionOutbox& out) {
    size_t onConnection = static_cast<size_t>(
        std::count_if(session.remotePlayers.begin(), session.remotePlayers.end(),
                      [&](const SessionPlayer& p) { return p.socket == message.connection; }));
    if (onConnection >= kMaxPlayersPerConnection || session.remotePlayers.size() >= kMaxRemotePlayers) {
        out.Add(message.connection, MakePacket(kPacketIdAssigned, kNoPlayerId, 0));
        return;
    }
    RegistrationRecord record = ReadRegistration(*message.packet);
    int32_t id = TakeFreeId(session);
    SessionPlayer& player = session.remotePlayers.emplace_back();
    player.socket = message.connection;
    player.id = id;
    player.registration = Registration::kNumbered;
    player.hidden = record.hidden;
    std::memcpy(player.name, record.name, sizeof player.name);
    out.Add(message.connection, MakePacket(kPacketIdAssigned, player.id, 0));
}

void Answer(NetSession& session, const IncomingMessage& message, SessionOutbox& out) {
    const NetPacket& request = *message.packet;
    NetPacket answer = MakePacket(request.type, request.sender, 0);
    switch (request.type) {
    case kPacketCountPlayers:
        SetPayloadInt(answer, static_cast<int32_t>(std::count_if(
                                  session.remotePlayers.begin(), session.remotePlayers.end(),
                                  [](const SessionPlayer& p) { return p.hidden == 0; })));
        break;
    case kPacketPlayerId: {
        int32_t k = PayloadInt(request);
        int32_t found = 0, index = 0;
        for (const SessionPlayer& p : session.remotePlayers) {
            if (p.hidden != 0) continue;
            if (index++ == k) {
                found = p.id;
                break;
            }
        }
        SetPayloadInt(answer, found);
        break;
    }
    case kPacketPlayerName: {
        const SessionPlayer* named = FindRemotePlayer(session, PayloadInt(request));
        if (named == nullptr || named->name[0] == 0) return;
        SetPayloadText(answer, named->name, std::strlen(named->name));
        break;
    }
    default:  // join check
        SetPayloadInt(answer, 1);
        break;
    }
    out.Add(message.connection, answer);
}

// Host: a message from an accepted connection for the host's own
// handler: a registration, a removal or a request. Messages of other types,
// or for another target, are not the host's (answers and ids for its own
// client side) and are left.
void HandleAtHost(NetSession& session, const IncomingMessage& message, SessionOutbox& out) {
    const NetPacket& packet = *message.packet;
    if (packet.target != 0) return;
    switch (packet.type) {
    case kPacketRegister:
        Register(session, message, out);
        break;
    case kPacketRemovePlayer:
        session.remotePlayers.remove_if([&](const SessionPlayer& p) { return p.id == packet.sender; });
        break;
    case kPacketCountPlayers:
    case kPacketPlayerId:
    case kPacketPlayerName:
    case kPacketJoin:
        Answer(session, message, out);
        break;
    default:
        break;
    }
}

}  // namespace

void RelayToEverybody(const NetSession& session, const NetPacket& text, SessionOutbox& out) {
    for (const SessionPlayer& p : session.remotePlayers) {
        if (p.hidden != 0 || p.id == text.sender) continue;
        out.Add(p.socket, text, p.id);
    }
}

void HandleLocally(NetSession& session, std::vector<IncomingMessage>& incoming, SessionOutbox& out) {
    for (IncomingMessage& message : incoming) {
        const NetPacket& packet = *message.packet;
        if (packet.type == kPacketText) {
            for (SessionPlayer& p : session.localPlayers) {
                if (p.VisibleId() != packet.target) continue;
                QueueFor(p, packet);
                // A message for everybody reaches every unnumbered local
                // player and goes on to the host's dispatch.
                if (packet.target != -1) {
                    message.consumed = true;
                    break;
                }
            }
            continue;
        }
        if (message.connection != kFromClientSocket || packet.sender != 0) continue;
        if (packet.type == kPacketIdAssigned) {
            TakeId(session, packet.target, out);
            message.consumed = true;
        } else if (packet.type >= kFirstAnswerType) {
            if (session.replies.size() < kMaxQueuedReplies) session.replies.push_back(packet);
            message.consumed = true;
        }
    }
}

void DispatchAllAtHost(NetSession& session, const std::vector<IncomingMessage>& incoming, SessionOutbox& out,
                       size_t writeAt) {
    PlayerLookup targets(session);
    for (const IncomingMessage& message : incoming) {
        if (message.consumed || message.connection == kFromClientSocket) continue;
        if (message.packet->type == kPacketText) {
            RelayText(session, *message.packet, out, targets);
        } else {
            HandleAtHost(session, message, out);
            targets.Forget();
        }
        if (out.Bytes() >= writeAt) out.WriteAll(session.clientSocket);
    }
}

void ForgetConnection(NetSession& session, int32_t connection) {
    session.remotePlayers.remove_if([&](const SessionPlayer& p) { return p.socket == connection; });
}
