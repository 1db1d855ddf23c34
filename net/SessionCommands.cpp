/*
 * Implements the language's session commands, all working on the process's one session,
 * g_netSession. Without one they return a neutral value: 0, -1, empty text or NO_DATA, and 1 for a
 * removal. Hosting and joining reset the session first. Hosting opens a listening socket and
 * connects its own client socket to it. Joining connects to a named or local address, then asks
 * the host to join. The other commands send one packet on the client socket, read a local player's
 * queue under the lock, or go through Request for the host's answer.
 */
#include "net/SessionCommands.h"

#include <cmath>
#include <cstring>
#include <string>

#include "core/NumberConversion.h"
#include "core/Services.h"
#include "hawknl/NetLibrary.h"
#include "net/NetSession.h"
#include "net/SessionLimits.h"
#include "net/SessionMessage.h"

namespace {

// Sender of the message last taken by ReceiveSessionMessage.
int32_t g_lastSenderId = 0;

int32_t IdOf(const StringValue& text) { return NumberToInt(text.ToNumber()); }

bool ConnectClient(NetSession& session, NLaddress& address, uint16_t port) {
    // On failure the client socket is closed and its field set to -1.
    if (!nlSetAddrPort(&address, port) || !nlConnect(session.clientSocket, &address)) {
        CloseSessionSocket(session.clientSocket);
        return false;
    }
    return true;
}

}  // namespace

uint16_t SessionPortOf(const StringValue& text) {
    // The text is truncated toward zero and then checked: "8080.9" gives 8080, while "0" or
    // "70000" gives the default port.
    double port = std::trunc(text.ToNumber());
    return (port >= 1 && port <= 65535) ? static_cast<uint16_t>(port) : kDefaultSessionPort;
}

double HostSession(const StringValue& portText) {
    NetSession* session = g_netSession;
    if (session == nullptr) return 0;
    uint16_t port = SessionPortOf(portText);
    // Reset stops any earlier thread and restarts the library before the new sockets open.
    session->Reset();
    int32_t listener = nlOpen(port, NL_RELIABLE_PACKETS);
    if (listener == -1) return 0;
    if (!nlListen(listener)) {
        nlClose(listener);
        return 0;
    }
    session->listenSocket = listener;
    session->clientSocket = nlOpen(0, NL_RELIABLE_PACKETS);
    if (session->clientSocket == -1) return 0;
    NLaddress address;
    // The host's own client connects to its own listener, using the client socket's local address
    // with the session port.
    if (!nlGetLocalAddr(session->clientSocket, &address) || !ConnectClient(*session, address, port)) return 0;
    // hosting is set before the thread starts, and RegisterLocalPlayer copies it into each new
    // player.
    session->hosting = 1;
    return session->StartThread() ? 1 : 0;
}

double JoinSession(const StringValue& addressText, const StringValue& portText) {
    NetSession* session = g_netSession;
    if (session == nullptr) return 0;
    uint16_t port = SessionPortOf(portText);
    session->Reset();
    session->clientSocket = nlOpen(0, NL_RELIABLE_PACKETS);
    if (session->clientSocket == -1) return 0;
    NLaddress address;
    // Empty address text joins at the client socket's own local address.
    bool found = addressText.Length() > 0 ? nlGetAddrFromName(addressText.CStr(), &address)
                                          : nlGetLocalAddr(session->clientSocket, &address);
    if (!found) {
        CloseSessionSocket(session->clientSocket);
        return 0;
    }
    if (!ConnectClient(*session, address, port)) return 0;
    session->hosting = 0;
    if (!session->StartThread()) return 0;
    NetPacket join = MakePacket(kPacketJoin, 0, 0);
    // When the join request gets no answer, the thread is stopped and the client socket closed,
    // leaving the session without a connection.
    if (session->Request(join)) return 1;
    session->StopThread();
    CloseSessionSocket(session->clientSocket);
    return 0;
}

StringValue CreateSessionPlayer(const StringValue& name) {
    if (g_netSession == nullptr) return StringValue("-1");
    return StringValue(static_cast<int>(g_netSession->RegisterLocalPlayer(false, name.CStr())));
}

double RemoveSessionPlayer(const StringValue& idText) {
    int32_t id = IdOf(idText);
    // A negative id sends nothing but still returns 1, and a failed send also returns 1.
    if (id < 0 || g_netSession == nullptr) return 1;
    NetPacket packet = MakePacket(kPacketRemovePlayer, 0, id);
    g_netSession->SendPacket(g_netSession->clientSocket, packet);
    return 1;
}

double SendSessionMessage(const StringValue& senderText, const StringValue& targetText, const StringValue& text) {
    if (g_netSession == nullptr) return 0;
    int32_t target = IdOf(targetText);
    // Target 0 stands for the host's handler in a packet, so the command's 0 is turned into -1,
    // which reaches every player.
    NetPacket packet = MakePacket(kPacketText, target == 0 ? -1 : target, IdOf(senderText));
    // When SetPayloadText refuses the text, nothing is sent and the result is 0.
    if (!SetPayloadText(packet, text.CStr(), text.Length())) return 0;
    return g_netSession->SendPacket(g_netSession->clientSocket, packet) ? 1 : 0;
}

StringValue ReceiveSessionMessage(const StringValue& idText) {
    NetSession* session = g_netSession;
    if (session == nullptr) return StringValue();
    int32_t id = IdOf(idText);
    NetPacket message;
    bool found = false;
    {
        SessionLock guard(session->lock);
        for (SessionPlayer& p : session->localPlayers) {
            // Only the first local player with a matching visible id is looked at, even when its
            // queue is empty.
            if (p.VisibleId() != id) continue;
            if (!p.messages.empty()) {
                // The message is copied under the lock, and its text is built after the lock is
                // released.
                message = p.messages.front();
                p.messages.pop_front();
                found = true;
            }
            break;
        }
    }
    if (!found) return StringValue();
    g_lastSenderId = message.sender;
    return StringValue(PayloadText(message));
}

StringValue GetLastSenderId() { return StringValue(static_cast<int>(g_lastSenderId)); }

double CountSessionPlayers() {
    if (g_netSession == nullptr) return 0;
    NetPacket request = MakePacket(kPacketCountPlayers, 0, 0);
    // A request with no answer counts as 0 players.
    return g_netSession->Request(request) ? PayloadInt(request) : 0;
}

StringValue GetSessionPlayerId(double index) {
    if (g_netSession == nullptr) return StringValue("0");
    NetPacket request = MakePacket(kPacketPlayerId, 0, 0);
    SetPayloadInt(request, NumberToInt(index));
    return StringValue(static_cast<int>(g_netSession->Request(request) ? PayloadInt(request) : 0));
}

StringValue GetSessionPlayerName(const StringValue& idText) {
    if (g_netSession == nullptr) return StringValue("NO_DATA");
    NetPacket request = MakePacket(kPacketPlayerName, 0, 0);
    SetPayloadInt(request, IdOf(idText));
    // NO_DATA is also returned when the host gives no answer.
    if (!g_netSession->Request(request)) return StringValue("NO_DATA");
    return StringValue(PayloadText(request));
}

StringValue ResetSessionAndListAddresses() {
    if (g_netSession == nullptr) return StringValue();
    g_netSession->Reset();
    // A socket on the default port stays open while the addresses are read and is closed
    // afterwards.
    int32_t socket = nlOpen(kDefaultSessionPort, NL_RELIABLE_PACKETS);
    if (socket == -1) return StringValue();
    int32_t count = 0;
    const NLaddress* addresses = nlGetAllLocalAddr(&count);
    std::string list;
    for (int32_t i = 0; i < count; ++i) {
        char text[NL_ADDRESS_TEXT_SIZE];
        list += nlAddrToString(&addresses[i], text);
        // The address just added always stays. For example, a list of 4070 characters gives 4102 >
        // 4096, so the loop stops there without adding a separator.
        if (list.size() + 32 > 4096) break;
        // The separator goes only between addresses, never after the last one.
        if (i + 1 < count) list += '|';
    }
    nlClose(socket);
    return StringValue(list.c_str());
}
