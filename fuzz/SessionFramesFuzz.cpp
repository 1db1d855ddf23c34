// Bytes as they come off a session connection: cut into messages by the
// network library's framing, taken or refused by the session's checks, and
// handled as the host's dispatch and the client side handle them. The first
// byte picks how the stream is cut into reads.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "hawknl/FrameSplitter.h"
#include "hawknl/ReceiveBlocks.h"
#include "net/NetSession.h"
#include "net/PassMessages.h"
#include "net/SessionHandling.h"
#include "net/SessionMessage.h"
#include "net/SessionOutbox.h"

namespace {

// A host with a few players and local players waiting in each state.
void Prepare(NetSession& session) {
    for (int32_t id : {101, 102, 103}) {
        SessionPlayer& remote = session.remotePlayers.emplace_back();
        remote.id = id;
        remote.socket = 10 + id % 2;
        remote.registration = Registration::kNumbered;
        remote.hidden = id == 102;
        std::strcpy(remote.name, "Player");
    }
    for (Registration state : {Registration::kAbandoned, Registration::kSent, Registration::kNumbered,
                               Registration::kCreated}) {
        SessionPlayer& local = session.localPlayers.emplace_back();
        local.registration = state;
        local.id = state == Registration::kNumbered ? 101 : -1;
    }
}

// The host's own client connection among the sources: messages to its
// players wait for the pass.
constexpr int32_t kOwnConnection = 10;

// Takes a message as the session thread does: checked where it landed (a
// copy of exactly its bytes, so a read past them is caught), then relayed
// at once or kept in the pass.
void Take(NetSession& session, PassMessages& pass, SessionOutbox& out, const char* data, size_t size,
          int32_t connection) {
    size_t n = size < sizeof(NetPacket) ? size : sizeof(NetPacket);
    std::vector<char> received(data, data + n);
    const auto* packet = reinterpret_cast<const NetPacket*>(received.data());
    if (n < kPacketOverhead || !IsWholeMessage(*packet, static_cast<int32_t>(n))) return;
    if (connection != kFromClientSocket) {
        if (!SenderMayUse(session, *packet, connection)) return;
        if (pass.Empty() && packet->type == kPacketText && packet->target != -1) {
            int32_t to = DirectRelayConnection(session, packet->target, kOwnConnection);
            if (to != -1) {
                out.Add(to, *packet);
                if (out.Bytes() >= 4096) out.WriteAll(session.clientSocket);
                return;
            }
        }
    }
    NetPacket& kept = pass.Append(received.data(), n);
    kept.payload[kept.length] = 0;
    pass.Keep(connection);
}

// Handles a pass as the session thread does; the outbox is written (to no
// network) whenever it holds a few messages.
void HandlePass(NetSession& session, PassMessages& pass, SessionOutbox& out) {
    std::vector<IncomingMessage>& incoming = pass.Settle();
    {
        SessionLock guard(session.lock);
        HandleLocally(session, incoming, out);
    }
    DispatchAllAtHost(session, incoming, out, 4096);
    out.WriteAll(session.clientSocket);
    pass.Clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Initialise();
    if (size == 0) return 0;
    size_t piece = data[0] % 64 + 1;
    NetSession session;
    Prepare(session);
    hawknl::FrameState state;
    hawknl::FrameQueue frames;
    PassMessages pass;
    const int32_t sources[] = {kFromClientSocket, 11, 12, kOwnConnection};
    size_t count = 0;
    for (size_t at = 1; at < size; at += piece) {
        // Read as a socket reads: into its queue's room.
        size_t take = size - at < piece ? size - at : piece;
        auto* space = reinterpret_cast<uint8_t*>(frames.ReceiveSpace(hawknl::kReceiveBlockBytes));
        std::memcpy(space, data + at, take);
        frames.Received(take);
        if (!hawknl::SplitFrames(state, space, take, frames)) break;
        // Each read's messages make a pass.
        SessionOutbox out;
        frames.TakeFront(frames.size(), [&](const char* message, size_t n) {
            Take(session, pass, out, message, n, sources[count++ % 4]);
            return true;
        });
        HandlePass(session, pass, out);
    }
    return 0;
}
