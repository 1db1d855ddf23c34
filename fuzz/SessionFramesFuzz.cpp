// Bytes as they come off session connections: cut into messages by the
// network library's framing, then taken, relayed and handled by the session
// thread's own steps (TakeReceivedMessage for each message of a read,
// FinishPass at the end of a pass), as the host and its client side handle
// them. The first byte picks how the stream is cut into reads and how many
// bytes a read may take.
#include <cstdint>
#include <cstring>
#include <vector>

#include "fuzz/support/FuzzSupport.h"
#include "hawknl/FrameSplitter.h"
#include "hawknl/ReceiveBlocks.h"
#include "net/NetSession.h"
#include "net/SessionThread.h"
#include "net/SocketRead.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::Initialise();
    if (size == 0) return 0;
    size_t piece = data[0] % 64 + 1;
    size_t budget = 256 * (data[0] / 64 + 1);
    NetSession session;
    Prepare(session);
    SessionThreadState state;
    state.ownConnection = kOwnConnection;
    // The outbox is written (to no network) whenever it holds a few messages.
    state.outputWriteAt = 4096;
    hawknl::FrameState framing;
    hawknl::FrameQueue frames;
    const int32_t sources[] = {kFromClientSocket, 11, 12, kOwnConnection};
    size_t reads = 0;
    for (size_t at = 1; at < size; at += piece) {
        // Read as a socket reads: into its queue's room.
        size_t take = size - at < piece ? size - at : piece;
        auto* space = reinterpret_cast<uint8_t*>(frames.ReceiveSpace(hawknl::kReceiveBlockBytes));
        std::memcpy(space, data + at, take);
        frames.Received(take);
        if (!hawknl::SplitFrames(framing, space, take, frames)) break;
        // Each read is of the next source; what its budget leaves waits for
        // the next read. Each message is handed over in a buffer of exactly
        // its bytes, so a read past them is caught.
        SocketRead read(session, state, sources[reads % 4], budget);
        frames.TakeFront(frames.size(), [&](const char* message, size_t n) {
            std::vector<char> received(message, message + n);
            return TakeReceivedMessage(&read, received.data(), static_cast<int32_t>(n));
        });
        // A pass reads every source once.
        if (++reads % 4 == 0) FinishPass(session, state);
    }
    FinishPass(session, state);
    return 0;
}
