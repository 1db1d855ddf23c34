#include "hawknl/MessageBatches.h"

#include <sys/uio.h>

#include <mutex>
#include <string>
#include <vector>

#include "hawknl/NetLibrary.h"
#include "hawknl/SocketTable.h"

namespace {

// Messages up to this size are copied together into one run of bytes: the
// system takes one long piece faster than many short ones. Longer ones are
// handed over where they are.
constexpr int32_t kCopiedMessageBytes = 512;
// Pieces of one system call stay well within its limit of 1024.
constexpr size_t kPiecesPerCall = 1000;

// A piece of a batch: a run of the batch's own bytes, or a message's bytes.
struct Span {
    const char* data;   // null: bytes from offset in the own bytes
    size_t offset;
    size_t size;
};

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
    thread_local std::string own;
    thread_local std::vector<Span> spans;
    thread_local std::vector<iovec> pieces;
    // Hands the spans so far to the system; they always end with a whole
    // message, so messages of other writers never land inside one.
    auto flush = [&]() {
        pieces.clear();
        for (const Span& span : spans) {
            char* data = span.data != nullptr ? const_cast<char*>(span.data) : own.data() + span.offset;
            if (span.size > 0) pieces.push_back({data, span.size});
        }
        hawknl::Sent sent = hawknl::Sent::kAll;
        if (!pieces.empty()) sent = hawknl::WritePieces(entry, pieces.data(), static_cast<int>(pieces.size()));
        spans.clear();
        own.clear();
        return sent;
    };
    int32_t written = 0;  // messages of the calls so far
    size_t runStart = 0;
    for (int32_t i = 0; i < count; ++i) {
        int32_t size = messages[i].size;
        const char* data = static_cast<const char*>(messages[i].data);
        if (framed) own.append({'N', 'L', static_cast<char>(size >> 8), static_cast<char>(size & 0xFF)});
        if (size <= kCopiedMessageBytes) {
            own.append(data, static_cast<size_t>(size));
        } else {
            spans.push_back({nullptr, runStart, own.size() - runStart});
            spans.push_back({data, 0, static_cast<size_t>(size)});
            runStart = own.size();
        }
        if (spans.size() >= kPiecesPerCall || i + 1 == count) {
            spans.push_back({nullptr, runStart, own.size() - runStart});
            runStart = 0;
            const hawknl::Sent sent = flush();
            if (sent == hawknl::Sent::kFailed) return -1;
            if (sent == hawknl::Sent::kNoRoom) break;
            written = i + 1;
        }
    }
    // A burst's room is not kept for good.
    if (own.capacity() > (1u << 20)) std::string().swap(own);
    return written;
}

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
