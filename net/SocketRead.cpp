#include "net/SocketRead.h"

#include <algorithm>
#include <limits>

#include "hawknl/NetLibrary.h"
#include "net/SessionHandling.h"
#include "net/SessionMessage.h"

namespace {

// Host: relays a text message for one player straight from where it was
// received, when nothing of the pass waits before it and the player is not
// one of the host's own client connection (whose messages the pass delivers
// locally). Whether it did.
bool RelayAtOnce(SocketRead& read, const NetPacket& received) {
    if (received.type != kPacketText || received.target == -1 || !read.state.messages.Empty()) return false;
    const SessionPlayer* to = read.targets.Find(received.target);
    if (to == nullptr || to->socket == read.state.ownConnection) return false;
    SessionOutbox& out = read.state.outbox;
    RelayToOne(to, received, out);
    if (out.Bytes() >= read.state.outputWriteAt) out.WriteAll(read.session.clientSocket);
    return true;
}

}  // namespace

bool TakeReceivedMessage(void* context, const void* data, int32_t size) {
    SocketRead& read = *static_cast<SocketRead*>(context);
    size_t n = std::min(static_cast<size_t>(size), sizeof(NetPacket));
    // An empty message may come without bytes: no packet is looked at
    // before there are enough for its header.
    const auto* received = static_cast<const NetPacket*>(data);
    bool taken = n >= kPacketOverhead && IsWholeMessage(*received, static_cast<int32_t>(n));
    if (taken && read.connection != kFromClientSocket) {
        taken = SenderMayUse(read.senders, *received, read.connection) && !RelayAtOnce(read, *received);
    }
    if (taken) {
        PassMessages& messages = read.state.messages;
        NetPacket& packet = messages.Append(data, n);
        packet.payload[packet.length] = 0;  // its text ends within what came
        messages.Keep(read.connection);
    }
    size_t used = static_cast<size_t>(size);
    read.budget = used < read.budget ? read.budget - used : 0;
    if (read.budget > 0) return true;
    read.state.moreWaiting = true;
    return false;
}

int32_t ReadSocketIntoPass(NetSession& session, SessionThreadState& state, int32_t socket, int32_t connection,
                           size_t budget) {
    SocketRead read(session, state, connection, budget);
    int32_t taken = nlReadMessages(socket, std::numeric_limits<int32_t>::max(), TakeReceivedMessage, &read);
    return taken < 0 ? nlGetError() : NL_NO_ERROR;
}
