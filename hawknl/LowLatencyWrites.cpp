/*
 * Writes a batch of messages through WritePieces and turns off TCP's holding back of small writes.
 * Every message is checked before any is written. The messages then go in chunks of
 * kMessagesPerCall, each chunk an iovec list holding, per message, a four-byte header from the
 * thread's headers buffer (packet sockets only) and the message bytes.
 */
#include "hawknl/LowLatencyWrites.h"

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <vector>

#include "hawknl/NetLibrary.h"
#include "hawknl/SocketTable.h"

namespace {

// Messages handed to the system in one call: two pieces each (frame header
// and bytes) within the system's limit of 1024 pieces.
constexpr int32_t kMessagesPerCall = 512;

}  // namespace

int32_t nlWriteMessages(int32_t socket, const NLmessage* messages, int32_t count) {
    hawknl::SocketRef entry = hawknl::Acquire(socket);
    if (!entry) return -1;
    if (count < 0 || (count > 0 && messages == nullptr)) {
        hawknl::SetError(NL_SYSTEM_ERROR);
        return -1;
    }
    bool framed = entry->type == NL_RELIABLE_PACKETS;
    for (int32_t i = 0; i < count; ++i) {
        if (messages[i].size < 0 || (messages[i].size > 0 && messages[i].data == nullptr)) {
            hawknl::SetError(NL_SYSTEM_ERROR);
            return -1;
        }
        if (framed && messages[i].size > NL_MAX_PACKET_LENGTH) {
            hawknl::SetError(NL_PACKET_SIZE);
            return -1;
        }
    }
    // Kept per thread so their storage is reused from call to call; headers is resized before any
    // piece points into it, so those pointers stay valid for the whole chunk.
    thread_local std::vector<iovec> pieces;
    thread_local std::vector<unsigned char> headers;
    for (int32_t first = 0; first < count; first += kMessagesPerCall) {
        // For 1100 messages the chunks are 512, 512 and 76.
        int32_t n = count - first < kMessagesPerCall ? count - first : kMessagesPerCall;
        pieces.clear();
        headers.resize(static_cast<size_t>(n) * 4);
        for (int32_t i = 0; i < n; ++i) {
            const NLmessage& m = messages[first + i];
            if (framed) {
                unsigned char* header = headers.data() + static_cast<size_t>(i) * 4;
                header[0] = 'N';
                header[1] = 'L';
                // The length goes big-endian: a size of 300 gives the bytes 1 and 44.
                header[2] = static_cast<unsigned char>(m.size >> 8);
                header[3] = static_cast<unsigned char>(m.size & 0xFF);
                pieces.push_back({header, 4});
            }
            if (m.size > 0) pieces.push_back({const_cast<void*>(m.data), static_cast<size_t>(m.size)});
        }
        // Chunks handed over before a failing one stay written.
        if (!pieces.empty() && !hawknl::WritePieces(entry, pieces.data(), static_cast<int>(pieces.size())))
            return -1;
    }
    return count;
}

bool nlSetNoDelay(int32_t socket) {
    hawknl::SocketRef entry = hawknl::Acquire(socket);
    if (!entry) return false;
    int yes = 1;
    if (setsockopt(entry->fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes) != 0) {
        hawknl::SetError(NL_SYSTEM_ERROR);
        return false;
    }
    return true;
}
