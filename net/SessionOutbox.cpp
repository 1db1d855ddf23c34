#include "net/SessionOutbox.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

SessionOutbox::Batch& SessionOutbox::BatchFor(int32_t socket) {
    if (used_ > 0 && batches_[used_ - 1].socket == socket) return batches_[used_ - 1];
    auto [it, fresh] = index_.try_emplace(socket, used_);
    if (!fresh) return batches_[it->second];
    if (used_ == batches_.size()) batches_.emplace_back();
    Batch& batch = batches_[used_++];
    batch.socket = socket;
    return batch;
}

void SessionOutbox::Batch::Grow(size_t n) {
    size_t larger = std::max(size + n, capacity * 2);
    std::unique_ptr<char[]> moved(new char[larger]);
    if (size > 0) std::memcpy(moved.get(), bytes.get(), size);
    bytes = std::move(moved);
    capacity = larger;
}

void SessionOutbox::Add(int32_t socket, const NetPacket& packet, int32_t target) {
    if (packet.length > kPacketMaxPayload) return;
    Batch& batch = BatchFor(socket);
    size_t carried = 17 + packet.length;
    size_t size = carried + 3;
    char* frame = batch.Extend(4 + size);
    frame[0] = 'N';
    frame[1] = 'L';
    frame[2] = static_cast<char>(size >> 8);
    frame[3] = static_cast<char>(size & 0xFF);
    char* message = frame + 4;
    std::memcpy(message, &packet, carried);
    std::memcpy(message + offsetof(NetPacket, magic), kPacketMagic, sizeof kPacketMagic);
    std::memcpy(message + offsetof(NetPacket, target), &target, sizeof target);
    std::memset(message + carried, 0, 3);
    bytes_ += size;
}

std::vector<OutgoingMessage> SessionOutbox::Messages() const {
    std::vector<OutgoingMessage> messages;
    for (size_t b = 0; b < used_; ++b) {
        const Batch& batch = batches_[b];
        const auto* bytes = reinterpret_cast<const uint8_t*>(batch.bytes.get());
        for (size_t at = 0; at < batch.size;) {
            size_t size = (static_cast<size_t>(bytes[at + 2]) << 8) | bytes[at + 3];
            OutgoingMessage& m = messages.emplace_back();
            m.socket = batch.socket;
            std::memset(&m.packet, 0, sizeof m.packet);
            std::memcpy(&m.packet, bytes + at + 4, size);
            at += 4 + size;
        }
    }
    return messages;
}

void SessionOutbox::WriteAll(int32_t clientSocket) {
    for (size_t b = 0; b < used_; ++b) {
        Batch& batch = batches_[b];
        int32_t socket = batch.socket == kFromClientSocket ? clientSocket : batch.socket;
        if (socket != -1) nlWriteFramedMessages(socket, batch.bytes.get(), static_cast<int32_t>(batch.size));
        if (batch.room.GiveBack(batch.size, batch.capacity)) {
            batch.bytes.reset();
            batch.capacity = 0;
        }
        batch.size = 0;
    }
    used_ = 0;
    bytes_ = 0;
    index_.clear();
}
