#include "net/SessionThread.h"

#include <algorithm>
#include <cstring>

#include "hawknl/NetLibrary.h"
#include "net/SessionHandling.h"
#include "net/SessionLimits.h"
#include "net/SessionMessage.h"

namespace {

bool StopRequested(NetSession& session) {
    SessionLock guard(session.lock);
    return session.stopRequest != 0;
}

void WriteAll(NetSession& session, std::vector<OutgoingMessage>& out) {
    for (OutgoingMessage& message : out) {
        int32_t socket = message.socket == kFromClientSocket ? session.clientSocket.load() : message.socket;
        session.SendPacket(socket, message.packet);
    }
    out.clear();
}

// Registrations of new local players, and given-up players that were never
// sent freed. Whether there were any.
bool SendRegistrations(NetSession& session, std::vector<OutgoingMessage>& out) {
    bool any = false;
    {
        SessionLock guard(session.lock);
        for (auto it = session.localPlayers.begin(); it != session.localPlayers.end();) {
            if (it->registration == Registration::kCreated) {
                out.push_back({kFromClientSocket, MakeRegistration(it->hidden != 0, it->hosting != 0, it->name)});
                it->registration = Registration::kSent;
                any = true;
            } else if (it->registration == Registration::kGivenUp) {
                it = session.localPlayers.erase(it);
                continue;
            }
            ++it;
        }
    }
    WriteAll(session, out);
    return any;
}

// Reads one message; false when nothing was taken. end gets the error of a
// socket that ended.
bool ReadMessage(int32_t socket, NetPacket& packet, int32_t& end) {
    std::memset(&packet, 0, sizeof packet);
    int32_t n = nlRead(socket, &packet, sizeof packet);
    if (n < 0) {
        end = nlGetError();
        return false;
    }
    return TakeMessage(packet, n);
}

bool Ended(int32_t error) { return error == NL_SOCK_DISCONNECT || error == NL_MESSAGE_END || error == NL_INVALID_SOCKET; }

void DrainClientSocket(NetSession& session, SessionThreadState& state, std::vector<IncomingMessage>& incoming) {
    int32_t client = session.clientSocket;
    if (client == -1 || state.clientLost) return;
    IncomingMessage message{};
    message.connection = kFromClientSocket;
    for (int i = 0; i < kMaxClientMessagesPerPass; ++i) {
        int32_t end = NL_NO_ERROR;
        if (!ReadMessage(client, message.packet, end)) {
            if (Ended(end)) {
                // The host is gone: the commands find out by their time-outs,
                // a program at once through HostLost.
                state.clientLost = true;
                nlGroupDeleteSocket(state.group, client);
                SessionLock guard(session.lock);
                session.hostLost = 1;
            }
            return;
        }
        incoming.push_back(message);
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
        state.busy = true;
    }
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
        int32_t room = OldestWithoutPlayers(session, state.connections, state.ownConnection);
        if (room == -1) {
            nlClose(accepted);
            return true;
        }
        DropConnection(session, state, room);
    }
    state.connections.push_back(accepted);
    nlGroupAddSocket(state.group, accepted);
    if (state.ownConnection == -1 && IsOwnClientConnection(session, accepted)) {
        state.ownConnection = accepted;
    } else {
        state.unregistered[accepted] = ConnectionClock::now();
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
        IncomingMessage message{};
        message.connection = connection;
        int32_t end = NL_NO_ERROR;
        for (int taken = 0; taken < kMaxConnectionMessagesPerPass; ++taken) {
            if (!ReadMessage(connection, message.packet, end)) break;
            if (SenderMayUse(session, message.packet, connection)) incoming.push_back(message);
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
    std::vector<OutgoingMessage> out;
    state.busy = SendRegistrations(session, out);

    std::vector<IncomingMessage> incoming;
    DrainClientSocket(session, state, incoming);
    if (session.listenSocket != -1) {
        CloseUnregistered(session, state);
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
    WriteAll(session, out);
    return PassResult::kGoOn;
}

void WaitForTraffic(const SessionThreadState& state, int ms) {
    int32_t ready[kMaxConnections + 2];
    nlPollGroup(state.group, NL_READ_STATUS, ready, kMaxConnections + 2, ms);
}

void WaitBetweenPasses(SessionThreadState& state) {
    state.idleWaitMs = state.busy ? kShortestIdleWaitMs : std::min(state.idleWaitMs * 2, kLongestIdleWaitMs);
    WaitForTraffic(state, state.idleWaitMs);
}

void EndSessionThread(NetSession& session, SessionThreadState& state) {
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
