/*
 * Gathers the messages of one pass into one growing byte buffer. Their starts are kept as offsets,
 * since growing moves the bytes, and are turned into packet addresses once the pass has read
 * everything. Clear empties it and may give the buffer back.
 */
#include "net/PassMessages.h"

#include <algorithm>
#include <cstring>

#include "net/ShortCopy.h"

NetPacket& PassMessages::Append(const void* data, size_t n) {
    n = std::min(n, sizeof(NetPacket));
    // Room for this message and a whole packet after it: the next one's
    // packet is readable wherever it starts.
    if (capacity_ - used_ < n + sizeof(NetPacket)) {
        // For example, capacity 0, used 0 and n 30 give a new capacity of 30 + 1044 = 1074.
        size_t capacity = std::max(capacity_ * 2, used_ + n + sizeof(NetPacket));
        std::unique_ptr<char[]> bigger(new char[capacity]);
        // Packets returned earlier are left behind in the old buffer, so their references are no
        // longer valid.
        if (used_ > 0) std::memcpy(bigger.get(), bytes_.get(), used_);
        bytes_ = std::move(bigger);
        capacity_ = capacity;
    }
    last_ = used_;
    ShortCopy(bytes_.get() + used_, data, n);
    used_ += n;
    return *reinterpret_cast<NetPacket*>(bytes_.get() + last_);
}

void PassMessages::Keep(int32_t connection) {
    // last_ must come from the Append of this same message.
    starts_.push_back(last_);
    messages_.push_back({nullptr, connection});
}

std::vector<IncomingMessage>& PassMessages::FixPacketAddresses() {
    for (size_t i = 0; i < messages_.size(); ++i)
        messages_[i].packet = reinterpret_cast<const NetPacket*>(bytes_.get() + starts_[i]);
    return messages_;
}

void PassMessages::Clear() {
    // Asked before used_ is reset, so the room is judged by this pass's use.
    if (room_.GiveBack(used_, capacity_)) {
        bytes_.reset();
        capacity_ = 0;
    }
    used_ = 0;
    last_ = 0;
    starts_.clear();
    messages_.clear();
}
