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

void Handle(NetSession& session, std::string_view frame, int32_t connection) {
    NetPacket packet;
    std::memset(&packet, 0, sizeof packet);
    size_t n = frame.size() < sizeof packet ? frame.size() : sizeof packet;
    std::memcpy(&packet, frame.data(), n);
    if (!TakeMessage(packet, static_cast<int32_t>(n))) return;
    if (connection != kFromClientSocket && !SenderMayUse(session, packet, connection)) return;
    std::vector<IncomingMessage> incoming{IncomingMessage{&packet, connection}};
    SessionOutbox out;
    {
        SessionLock guard(session.lock);
        HandleLocally(session, incoming, out);
    }
    if (!incoming[0].consumed && connection != kFromClientSocket) DispatchAtHost(session, incoming[0], out);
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
    const int32_t sources[] = {kFromClientSocket, 11, 12};
    size_t count = 0;
    for (size_t at = 1; at < size; at += piece) {
        size_t take = size - at < piece ? size - at : piece;
        if (!hawknl::SplitFrames(state, data + at, take, frames)) break;
        while (!frames.empty()) {
            Handle(session, frames.front(), sources[count++ % 3]);
            frames.pop_front();
        }
    }
    return 0;
}
