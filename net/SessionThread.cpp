// The session thread's pass (SessionPass), step by step. Sockets are read in
// two places: nlPollGroup reads every packet socket with bytes while it
// looks at the group, into the library's queue of that socket's whole
// messages; nlReadMessages then hands those messages over (and reads the
// system again only when a read filled the library's buffer).
//
//  1. Look:      net/SessionThread.cpp:WaitForTraffic (or WaitBetweenPasses
//                before the pass) -> hawknl/SocketGroups.cpp:nlPollGroup,
//                which reads the ready packet sockets.
//  2. Commands:  net/SessionThread.cpp:StopRequested, SendRegistrations
//                (registrations into the outbox, in creation order).
//  3. Receive:   net/SessionThread.cpp:DrainClientSocket, ReadConnection ->
//                net/SocketRead.cpp:ReadSocketIntoPass ->
//                hawknl/MessageBatches.cpp:nlReadMessages ->
//                net/SocketRead.cpp:TakeReceivedMessage: checks
//                (net/SessionMessage.h:IsWholeMessage,
//                net/SessionHandling.h:SenderMayUse), then a text for one
//                player of another connection relayed at once
//                (net/SessionHandling.h:RelayToOne) or the message kept
//                (net/PassMessages.cpp:PassMessages::Append).
//     Between the reads, the host's connections: CloseUnregistered,
//     AcceptOne (one connection a pass).
//  4. Dispatch:  net/SessionThread.cpp:FinishPass ->
//                net/SessionHandling.cpp:HandleLocally (local players, ids,
//                answers; under the session lock), DispatchAllAtHost: text
//                through net/SessionHandling.h:RelayText (RelayToOne, or
//                net/SessionHandling.cpp:RelayToEverybody), the rest through
//                HandleAtHost (registrations, removals, requests).
//  5. Flush:     net/SessionThread.cpp:FinishPass ->
//                net/SessionOutbox.cpp:SessionOutbox::WriteAll ->
//                hawknl/MessageBatches.cpp:nlWriteFrameBatch, one batch a
//                connection (held for the next pass while reads left
//                messages, up to 4 passes and 64 KB; what finds no room
//                waits in order).
#include "net/SessionThread.h"

#include <algorithm>

#include "hawknl/NetLibrary.h"
#include "net/SessionHandling.h"
#include "net/SessionLimits.h"
#include "net/SessionMessage.h"
#include "net/SocketRead.h"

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

bool Ended(int32_t error) { return error == NL_SOCK_DISCONNECT || error == NL_MESSAGE_END || error == NL_INVALID_SOCKET; }

void DrainClientSocket(NetSession& session, SessionThreadState& state) {
    int32_t client = session.clientSocket;
    if (client == -1 || state.clientLost) return;
    if (Ended(ReadSocketIntoPass(session, state, client, kFromClientSocket, kMaxClientBytesPerPass))) {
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
    if (Ended(ReadSocketIntoPass(session, state, connection, connection, share)))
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

    FinishPass(session, state);
    return PassResult::kGoOn;
}

void FinishPass(NetSession& session, SessionThreadState& state) {
    SessionOutbox& out = state.outbox;
    std::vector<IncomingMessage>& incoming = state.messages.FixPacketAddresses();
    {
        SessionLock guard(session.lock);
        HandleLocally(session, incoming, out);
    }
    DispatchAllAtHost(session, incoming, out, state.outputWriteAt);
    state.messages.Clear();
    if (!state.moreWaiting || ++state.passesHeld >= kMostPassesHeld || out.Bytes() >= kHeldOutputBytes) {
        out.WriteAll(session.clientSocket);
        state.passesHeld = 0;
    }
    state.moreWaiting = false;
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
