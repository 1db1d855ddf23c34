#include "net/SessionThread.h"

#include <algorithm>
#include <cstring>
#include <limits>

#include "hawknl/NetLibrary.h"
#include "net/SessionHandling.h"
#include "net/SessionLimits.h"
#include "net/SessionMessage.h"

namespace {

// Output a pass keeps for the next one while messages are still waiting to
// be read (a connection gave its most for one pass): gathered, it goes out
// in fewer and larger writes. It is written at the latest after this many
// passes, or once it holds this many bytes.
constexpr int kMostPassesHeld = 4;
constexpr size_t kHeldOutputBytes = 64 * 1024;
// How often messages for the client connection that found no room (the
// host is behind in reading) are tried again while nothing else wakes the
// thread (ms).
constexpr int kRoomRetryMs = 10;

bool StopRequested(NetSession& session) {
    SessionLock guard(session.lock);
    return session.stopRequest != 0;
}

// Registrations of new local players, in creation order, and given-up
// players that were never sent freed. While the client connection has no
// room for what the thread wrote on it before, new registrations wait in
// the list: a player whose creator gives up meanwhile is freed unsent, and
// what waits for room stays bounded.
void SendRegistrations(NetSession& session, SessionOutbox& out) {
    if (out.WaitsForRoom(kFromClientSocket)) out.WriteAll(session.clientSocket);
    bool noRoom = out.WaitsForRoom(kFromClientSocket);
    bool any = false;
    {
        SessionLock guard(session.lock);
        for (auto it = session.localPlayers.begin(); it != session.localPlayers.end();) {
            if (it->registration == Registration::kCreated && !noRoom) {
                out.Add(kFromClientSocket, MakeRegistration(it->hidden != 0, it->hosting != 0, it->name));
                it->registration = Registration::kSent;
                any = true;
            } else if (it->registration == Registration::kGivenUp) {
                it = session.localPlayers.erase(it);
                continue;
            }
            ++it;
        }
    }
    if (any) out.WriteAll(session.clientSocket);
}

// Where a batch read puts the messages it takes.
struct ReadTarget {
    NetSession* session;
    SessionThreadState* state;
    int32_t connection;
    size_t budget;          // bytes the socket may still bring in this pass
    bool spent = false;     // the budget ran out: more may be waiting
    // A message of the last sender allowed on this connection needs no new
    // look at the players (they do not change while a batch is read).
    int32_t allowedSender = 0;
    uint8_t allowedType = 0;
    // The same for the last player a text message went to straight from
    // the read: its id and connection.
    int32_t relayedTo = 0;
    int32_t relayConnection = -1;
};

// Host: relays a text message for one remote player straight from where it
// was received, when nothing of the pass waits for local delivery before it
// (which keeps the order of everything a connection gets) and the player is
// not one of the host's own client connection. Whether it did.
bool RelayAtOnce(ReadTarget& target, const NetPacket& received) {
    if (received.type != kPacketText || received.target == -1 || !target.state->messages.Empty()) return false;
    if (target.relayConnection == -1 || received.target != target.relayedTo) {
        target.relayConnection = DirectRelayConnection(*target.session, received.target, target.state->ownConnection);
        target.relayedTo = received.target;
    }
    if (target.relayConnection == -1) return false;
    SessionOutbox& out = target.state->outbox;
    out.Add(target.relayConnection, received);
    if (out.Bytes() >= kMostPassOutputBytes) out.WriteAll(target.session->clientSocket);
    return true;
}

// Takes one received message (cut to a packet) when it passes the checks
// and, from an accepted connection, its sender may use it: relayed at once
// or copied into the pass's bytes. The checks read the received bytes where
// they are, and only within them. false once the socket's share of the pass
// is used up.
bool TakeInto(void* context, const void* data, int32_t size) {
    ReadTarget& target = *static_cast<ReadTarget*>(context);
    size_t n = std::min(static_cast<size_t>(size), sizeof(NetPacket));
    // An empty message may come without bytes: no packet is looked at
    // before there are enough for its header.
    const auto* received = static_cast<const NetPacket*>(data);
    bool taken = n >= kPacketOverhead && IsWholeMessage(*received, static_cast<int32_t>(n));
    if (taken && target.connection != kFromClientSocket) {
        if (target.allowedType == 0 || received->type != target.allowedType ||
            received->sender != target.allowedSender) {
            taken = SenderMayUse(*target.session, *received, target.connection);
            if (taken) {
                target.allowedType = received->type;
                target.allowedSender = received->sender;
            }
        }
        if (taken && RelayAtOnce(target, *received)) taken = false;
    }
    if (taken) {
        PassMessages& messages = target.state->messages;
        NetPacket& packet = messages.Append(data, n);
        packet.payload[packet.length] = 0;  // its text ends within what came
        messages.Keep(target.connection);
    }
    size_t used = static_cast<size_t>(size);
    target.budget = used < target.budget ? target.budget - used : 0;
    target.spent = target.budget == 0;
    return !target.spent;
}

// Reads a socket's messages, up to budget bytes, into the pass; the error of
// a socket that ended, else NL_NO_ERROR. moreWaiting is set when the budget
// ran out.
int32_t ReadBatch(NetSession& session, SessionThreadState& state, int32_t socket, int32_t connection,
                  size_t budget) {
    ReadTarget target{&session, &state, connection, budget};
    int32_t taken = nlReadMessages(socket, std::numeric_limits<int32_t>::max(), TakeInto, &target);
    state.moreWaiting = state.moreWaiting || target.spent;
    return taken < 0 ? nlGetError() : NL_NO_ERROR;
}

bool Ended(int32_t error) { return error == NL_SOCK_DISCONNECT || error == NL_MESSAGE_END || error == NL_INVALID_SOCKET; }

void DrainClientSocket(NetSession& session, SessionThreadState& state) {
    int32_t client = session.clientSocket;
    if (client == -1 || state.clientLost) return;
    if (Ended(ReadBatch(session, state, client, kFromClientSocket, kMaxClientBytesPerPass))) {
        // The host is gone: the commands find out by their time-outs, a
        // program at once through HostLost.
        state.clientLost = true;
        nlGroupDeleteSocket(state.group, client);
        SessionLock guard(session.lock);
        session.hostLost = 1;
    }
}

void DropConnection(NetSession& session, SessionThreadState& state, int32_t connection) {
    nlGroupDeleteSocket(state.group, connection);
    nlClose(connection);
    ForgetConnection(session, connection);
    std::erase(state.connections, connection);
    state.unregistered.erase(connection);
    if (connection == state.ownConnection) state.ownConnection = -1;
}

void CloseUnregistered(NetSession& session, SessionThreadState& state) {
    if (state.unregistered.empty()) return;
    for (int32_t connection :
         OverdueWithoutPlayers(session, state.unregistered, ConnectionClock::now(), state.unregisteredLimitMs)) {
        DropConnection(session, state, connection);
    }
}

// One accepted connection per pass. false when the listening socket broke.
bool AcceptOne(NetSession& session, SessionThreadState& state) {
    int32_t accepted = nlAcceptConnection(session.listenSocket);
    if (accepted < 0) {
        int32_t error = nlGetError();
        return error != NL_NOT_LISTEN && error != NL_SYSTEM_ERROR && error != NL_INVALID_SOCKET;
    }
    if (state.connections.size() >= kMaxConnections) {
        int32_t room = OldestWithoutPlayers(session, state.connections, state.ownConnection);
        if (room == -1) {
            nlClose(accepted);
            return true;
        }
        DropConnection(session, state, room);
    }
    nlSetNoDelay(accepted);
    state.connections.push_back(accepted);
    nlGroupAddSocket(state.group, accepted);
    if (state.ownConnection == -1 && IsOwnClientConnection(session, accepted)) {
        state.ownConnection = accepted;
    } else {
        state.unregistered[accepted] = ConnectionClock::now();
    }
    return true;
}

void ReadConnection(NetSession& session, SessionThreadState& state, int32_t connection, size_t share) {
    if (std::find(state.connections.begin(), state.connections.end(), connection) == state.connections.end()) return;
    if (Ended(ReadBatch(session, state, connection, connection, share)))
        DropConnection(session, state, connection);
}

}  // namespace

void BeginSessionThread(NetSession& session, SessionThreadState& state) {
    state.group = nlGroupCreate();
    if (session.clientSocket != -1) nlGroupAddSocket(state.group, session.clientSocket);
    if (session.listenSocket != -1) nlGroupAddSocket(state.group, session.listenSocket);
    session.wakeGroup = state.group;
}

PassResult SessionPass(NetSession& session, SessionThreadState& state) {
    SessionOutbox& out = state.outbox;
    // One look at every socket (the wait's, when one came just before): only
    // those with something to read are read. It comes before the looks at
    // what the program asked, as it takes back the program's wakes.
    if (!state.readyKnown) WaitForTraffic(state, 0);
    state.readyKnown = false;
    if (StopRequested(session)) {
        out.WriteAll(session.clientSocket);
        return PassResult::kEnd;
    }
    SendRegistrations(session, out);

    state.moreWaiting = false;
    int32_t* ready = state.ready;
    int32_t count = state.readyCount;
    int32_t* readyEnd = ready + count;
    int32_t client = session.clientSocket;
    if (client != -1 && std::find(ready, readyEnd, client) != readyEnd) DrainClientSocket(session, state);
    int32_t listener = session.listenSocket;
    if (listener != -1) {
        CloseUnregistered(session, state);
        // The listener is also tried when nothing is ready, so that one that
        // broke is found out.
        if (count == 0 || std::find(ready, readyEnd, listener) != readyEnd) {
            if (!AcceptOne(session, state)) {
                out.WriteAll(session.clientSocket);
                CloseSessionSocket(session.listenSocket);
                CloseSessionSocket(session.clientSocket);
                return PassResult::kEnd;
            }
        }
        size_t readyConnections = 0;
        for (int32_t* it = ready; it != readyEnd; ++it) readyConnections += *it != client && *it != listener ? 1 : 0;
        size_t share = ConnectionShareOfAPass(readyConnections);
        for (int32_t* it = ready; it != readyEnd; ++it) {
            if (*it != client && *it != listener) ReadConnection(session, state, *it, share);
        }
    }

    std::vector<IncomingMessage>& incoming = state.messages.FixPacketAddresses();
    {
        SessionLock guard(session.lock);
        HandleLocally(session, incoming, out);
    }
    DispatchAllAtHost(session, incoming, out, kMostPassOutputBytes);
    state.messages.Clear();
    if (!state.moreWaiting || ++state.passesHeld >= kMostPassesHeld || out.Bytes() >= kHeldOutputBytes) {
        out.WriteAll(session.clientSocket);
        state.passesHeld = 0;
    }
    return PassResult::kGoOn;
}

void WaitForTraffic(SessionThreadState& state, int ms) {
    int32_t count = nlPollGroup(state.group, NL_READ_STATUS, state.ready, kMaxConnections + 2, ms);
    state.readyCount = std::max(0, count);
    state.readyKnown = true;
}

void WaitBetweenPasses(SessionThreadState& state) {
    // The wait ends with the first traffic (at once when some is there
    // already) or the program's wake, and its look at the sockets serves the
    // pass. It needs no timer but for connections still without a player.
    // Output held for the next pass allows no wait: that pass writes it when
    // nothing more came. Output that found no room is tried again after a
    // while.
    int waitMs = 0;
    if (state.outbox.Empty() || state.outbox.OnlyWaitsForRoom()) {
        waitMs = MsUntilOverdue(state.unregistered, ConnectionClock::now(), state.unregisteredLimitMs);
        if (!state.outbox.Empty() && (waitMs < 0 || waitMs > kRoomRetryMs)) waitMs = kRoomRetryMs;
    }
    WaitForTraffic(state, waitMs);
}

void EndSessionThread(NetSession& session, SessionThreadState& state) {
    session.wakeGroup = -1;
    for (int32_t connection : state.connections) nlClose(connection);
    state.connections.clear();
    state.unregistered.clear();
    state.ownConnection = -1;
    nlGroupDestroy(state.group);
    state.group = -1;
    SessionLock guard(session.lock);
    session.stopRequest = 1;
    session.running = 0;
}

void* SessionThreadMain(void* data) {
    NetSession& session = *static_cast<NetSession*>(data);
    SessionThreadState state;
    BeginSessionThread(session, state);
    while (SessionPass(session, state) == PassResult::kGoOn) WaitBetweenPasses(state);
    EndSessionThread(session, state);
    return nullptr;
}
