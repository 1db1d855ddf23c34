#include "net/SessionThread.h"

#include <algorithm>
#include <cstring>

#include "hawknl/LowLatencyWrites.h"
#include "hawknl/NetLibrary.h"
#include "net/SessionHandling.h"
#include "net/SessionLimits.h"
#include "net/SessionMessage.h"

namespace {

bool StopRequested(NetSession& session) {
    SessionLock guard(session.lock);
    return session.stopRequest != 0;
}

// Registrations of new local players, and given-up players that were never
// sent freed. Whether there were any.
bool SendRegistrations(NetSession& session, SessionOutbox& out) {
    bool any = false;
    {
        SessionLock guard(session.lock);
        for (auto it = session.localPlayers.begin(); it != session.localPlayers.end();) {
            if (it->registration == Registration::kCreated) {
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
    out.WriteAll(session.clientSocket);
    return any;
}

// Reads one message into a zeroed packet; false when nothing was taken. end
// gets the error of a socket that ended.
bool ReadMessage(int32_t socket, NetPacket& packet, int32_t& end) {
    int32_t n = nlRead(socket, &packet, sizeof packet);
    if (n < 0) {
        end = nlGetError();
        n = 0;
    }
    std::memset(reinterpret_cast<uint8_t*>(&packet) + n, 0, sizeof packet - static_cast<size_t>(n));
    return TakeMessage(packet, n);
}

// Reads the next message at the end of incoming; false (nothing added) when
// none was taken.
bool ReadInto(std::vector<IncomingMessage>& incoming, int32_t socket, int32_t connection, int32_t& end) {
    IncomingMessage& message = incoming.emplace_back();
    message.connection = connection;
    if (ReadMessage(socket, message.packet, end)) return true;
    incoming.pop_back();
    return false;
}

bool Ended(int32_t error) { return error == NL_SOCK_DISCONNECT || error == NL_MESSAGE_END || error == NL_INVALID_SOCKET; }

void DrainClientSocket(NetSession& session, SessionThreadState& state, std::vector<IncomingMessage>& incoming) {
    int32_t client = session.clientSocket;
    if (client == -1 || state.clientLost) return;
    for (int i = 0; i < kMaxClientMessagesPerPass; ++i) {
        int32_t end = NL_NO_ERROR;
        if (!ReadInto(incoming, client, kFromClientSocket, end)) {
            if (Ended(end)) {
                // The host is gone; the commands find out by their time-outs.
                state.clientLost = true;
                nlGroupDeleteSocket(state.group, client);
            }
            return;
        }
    }
}

void DropConnection(NetSession& session, SessionThreadState& state, int32_t connection) {
    nlGroupDeleteSocket(state.group, connection);
    nlClose(connection);
    ForgetConnection(session, connection);
    std::erase(state.connections, connection);
}

// One accepted connection per pass. false when the listening socket broke.
bool AcceptOne(NetSession& session, SessionThreadState& state) {
    int32_t accepted = nlAcceptConnection(session.listenSocket);
    if (accepted < 0) {
        int32_t error = nlGetError();
        return error != NL_NOT_LISTEN && error != NL_SYSTEM_ERROR && error != NL_INVALID_SOCKET;
    }
    state.busy = true;
    if (state.connections.size() >= kMaxConnections) {
        nlClose(accepted);
    } else {
        nlSetNoDelay(accepted);
        state.connections.push_back(accepted);
        nlGroupAddSocket(state.group, accepted);
    }
    return true;
}

void ReadConnections(NetSession& session, SessionThreadState& state, std::vector<IncomingMessage>& incoming) {
    int32_t ready[kMaxConnections + 2];
    int32_t count = nlPollGroup(state.group, NL_READ_STATUS, ready, kMaxConnections + 2, 0);
    for (int32_t i = 0; i < count; ++i) {
        int32_t connection = ready[i];
        if (std::find(state.connections.begin(), state.connections.end(), connection) == state.connections.end())
            continue;
        int32_t end = NL_NO_ERROR;
        for (int taken = 0; taken < kMaxConnectionMessagesPerPass; ++taken) {
            if (!ReadInto(incoming, connection, connection, end)) break;
            if (!SenderMayUse(session, incoming.back().packet, connection)) incoming.pop_back();
        }
        if (Ended(end)) DropConnection(session, state, connection);
    }
}

}  // namespace

void BeginSessionThread(NetSession& session, SessionThreadState& state) {
    state.group = nlGroupCreate();
    if (session.clientSocket != -1) nlGroupAddSocket(state.group, session.clientSocket);
    if (session.listenSocket != -1) nlGroupAddSocket(state.group, session.listenSocket);
}

PassResult SessionPass(NetSession& session, SessionThreadState& state) {
    if (StopRequested(session)) return PassResult::kEnd;
    SessionOutbox& out = state.outbox;
    state.busy = SendRegistrations(session, out);

    std::vector<IncomingMessage>& incoming = state.incoming;
    incoming.clear();
    DrainClientSocket(session, state, incoming);
    if (session.listenSocket != -1) {
        if (!AcceptOne(session, state)) {
            CloseSessionSocket(session.listenSocket);
            CloseSessionSocket(session.clientSocket);
            return PassResult::kEnd;
        }
        ReadConnections(session, state, incoming);
    }

    state.busy = state.busy || !incoming.empty();
    {
        SessionLock guard(session.lock);
        HandleLocally(session, incoming, out);
    }
    for (const IncomingMessage& message : incoming) {
        if (!message.consumed && message.connection != kFromClientSocket) DispatchAtHost(session, message, out);
    }
    incoming.clear();
    out.WriteAll(session.clientSocket);
    return PassResult::kGoOn;
}

void WaitForTraffic(const SessionThreadState& state, int ms) {
    int32_t ready[kMaxConnections + 2];
    nlPollGroup(state.group, NL_READ_STATUS, ready, kMaxConnections + 2, ms);
}

void WaitBetweenPasses(SessionThreadState& state) {
    if (state.busy) {
        // More may be waiting already: the next pass looks at once.
        state.idleWaitMs = kShortestIdleWaitMs;
        return;
    }
    WaitForTraffic(state, state.idleWaitMs);
    state.idleWaitMs = std::min(state.idleWaitMs * 2, kLongestIdleWaitMs);
}

void EndSessionThread(NetSession& session, SessionThreadState& state) {
    for (int32_t connection : state.connections) nlClose(connection);
    state.connections.clear();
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
