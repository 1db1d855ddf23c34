// Bytes as they come off a session connection: cut into messages by the
// network library's framing, taken or refused by the session's checks, and
// handled as the host's dispatch and the client side handle them. The first
// byte picks how the stream is cut into reads.
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "hawknl/FrameSplitter.h"
#include "net/NetSession.h"
#include "net/PassMessages.h"
#include "net/SessionHandling.h"
#include "net/SessionMessage.h"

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

// Takes a message as the session thread does: checked where it landed (a
// copy of exactly its bytes, so a read past them is caught), then kept in
// the pass.
void Take(NetSession& session, PassMessages& pass, std::string_view frame, int32_t connection) {
    std::vector<char> received(frame.begin(), frame.end());
    size_t n = frame.size() < sizeof(NetPacket) ? frame.size() : sizeof(NetPacket);
    const auto* packet = reinterpret_cast<const NetPacket*>(received.data());
    if (n < kPacketOverhead || !IsWholeMessage(*packet, static_cast<int32_t>(n))) return;
    if (connection != kFromClientSocket && !SenderMayUse(session, *packet, connection)) return;
    NetPacket& kept = pass.Append(received.data(), n);
    kept.payload[kept.length] = 0;
    pass.Keep(connection);
}

// Handles a pass as the session thread does; the outbox is written (to no
// network) whenever it holds a few messages.
void HandlePass(NetSession& session, PassMessages& pass) {
    std::vector<IncomingMessage>& incoming = pass.Settle();
    SessionOutbox out;
    {
        SessionLock guard(session.lock);
        HandleLocally(session, incoming, out);
    }
    DispatchAllAtHost(session, incoming, out, 4096);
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
    const int32_t sources[] = {kFromClientSocket, 11, 12};
    size_t count = 0;
    for (size_t at = 1; at < size; at += piece) {
        size_t take = size - at < piece ? size - at : piece;
        if (!hawknl::SplitFrames(state, data + at, take, frames)) break;
        // Each read's messages make a pass.
        while (!frames.empty()) {
            Take(session, pass, frames.front(), sources[count++ % 3]);
            frames.pop_front();
        }
        HandlePass(session, pass);
    }
    return 0;
}
