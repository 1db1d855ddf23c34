// Several messages of one socket in one call: a frame batch written in one
// piece, and the whole messages received taken together under one look-up
// and one lock.
#include "hawknl/FrameBatch.h"

#include <sys/uio.h>

#include <mutex>

#include "hawknl/NetLibrary.h"
#include "hawknl/SocketTable.h"

int32_t nlWriteFrameBatch(int32_t socket, const hawknl::FrameBatch& batch) {
    hawknl::SocketRef entry = hawknl::Acquire(socket);
    if (!entry) return -1;
    if (entry->type != NL_RELIABLE_PACKETS) {
        hawknl::SetError(NL_INVALID_ENUM);
        return -1;
    }
    if (batch.Count() == 0) return 0;
    iovec piece{const_cast<char*>(batch.Bytes()), batch.Size()};
    switch (hawknl::WritePieces(entry, &piece, 1)) {
    case hawknl::Sent::kAll:
        return static_cast<int32_t>(batch.Count());
    case hawknl::Sent::kNoRoom:
        return 0;
    default:
        return -1;
    }
}

int32_t nlReadMessages(int32_t socket, int32_t count, NLmessageSink sink, void* context) {
    hawknl::SocketRef entry = hawknl::Acquire(socket);
    if (!entry) return -1;
    if (entry->type != NL_RELIABLE_PACKETS) {
        hawknl::SetError(NL_INVALID_ENUM);
        return -1;
    }
    if (count < 0 || sink == nullptr) {
        hawknl::SetError(NL_SYSTEM_ERROR);
        return -1;
    }
    std::lock_guard<std::mutex> guard(entry->readMutex);
    int32_t taken = 0;
    while (taken < count) {
        if (entry->frames.empty()) {
            // Once messages were handed over, the system is read again only
            // when the last read filled the buffer: a read that took less
            // found it empty a moment ago.
            if (entry->endError != 0 || (taken > 0 && !entry->readFull)) break;
            // A blocking socket waits for its first message only.
            hawknl::FillFrames(*entry, entry->blocking && taken == 0);
            if (entry->frames.empty()) break;
        }
        bool more = true;
        taken += static_cast<int32_t>(
            entry->frames.TakeFront(static_cast<size_t>(count - taken), [&](const char* data, size_t size) {
                more = sink(context, data, static_cast<int32_t>(size));
                return more;
            }));
        if (!more) break;
    }
    if (taken == 0 && entry->endError != 0) {
        hawknl::SetError(entry->endError);
        return -1;
    }
    return taken;
}
