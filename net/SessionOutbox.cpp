/*
 * Groups one pass's framed messages by socket and writes each group in one call. Batches that the
 * socket has no room for stay at the front for the next WriteAll, and the others are emptied but
 * keep their storage.
 */
#include "net/SessionOutbox.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <utility>

#include "hawknl/NetLibrary.h"

SessionOutbox::Batch& SessionOutbox::FindOrStartBatch(int32_t socket) {
    // The index maps a socket to its batch's position. A new socket gets position used_, reusing
    // an idle batch past used_ when one is left.
    auto [it, fresh] = index_.try_emplace(socket, used_);
    if (!fresh) return batches_[it->second];
    if (used_ == batches_.size()) batches_.emplace_back();
    Batch& batch = batches_[used_++];
    batch.socket = socket;
    return batch;
}

bool SessionOutbox::WaitsForRoom(int32_t socket) const {
    auto it = index_.find(socket);
    return it != index_.end() && batches_[it->second].waitsForRoom;
}

std::vector<OutgoingMessage> SessionOutbox::Messages() const {
    std::vector<OutgoingMessage> messages;
    for (size_t b = 0; b < used_; ++b) {
        const Batch& batch = batches_[b];
        const auto* bytes = reinterpret_cast<const uint8_t*>(batch.frames.Bytes());
        // Each frame is a header holding its size, followed by that many bytes. The walk stops at
        // the end or at a header that ReadFrameHeader rejects.
        for (size_t at = 0, size = 0; at < batch.frames.Size() && hawknl::ReadFrameHeader(bytes + at, size);) {
            OutgoingMessage& m = messages.emplace_back();
            m.socket = batch.socket;
            std::memset(&m.packet, 0, sizeof m.packet);
            std::memcpy(&m.packet, bytes + at + hawknl::kFrameHeaderBytes, std::min(size, sizeof m.packet));
            at += hawknl::kFrameHeaderBytes + size;
        }
    }
    return messages;
}

void SessionOutbox::WriteAll(int32_t clientSocket) {
    size_t waiting = 0;  // the batches kept for want of room, moved to the front
    bytes_ = 0;
    index_.clear();
    for (size_t b = 0; b < used_; ++b) {
        Batch& batch = batches_[b];
        int32_t socket = batch.socket == kFromClientSocket ? clientSocket : batch.socket;
        // A socket of -1 (clientSocket -1 for a client batch) is not written, and its batch is
        // emptied.
        batch.waitsForRoom = socket != -1 && nlWriteFrameBatch(socket, batch.frames) == 0;
        if (batch.waitsForRoom) {
            bytes_ += batch.frames.Size();
            index_[batch.socket] = waiting;
            // Swapping keeps the waiting batches in the first used_ slots, in their order, and the
            // index points at their new places.
            if (b != waiting) std::swap(batches_[b], batches_[waiting]);
            ++waiting;
            continue;
        }
        batch.frames.Clear(batch.room.GiveBack(batch.frames.Size(), batch.frames.Capacity()));
    }
    used_ = waiting;
    // Recording the kept bytes keeps OnlyWaitsForRoom true until the next Add.
    waitingBytes_ = bytes_;
}
